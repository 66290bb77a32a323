#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "desktop/overlay/PlatformOverlay.h"
#include "screens/app/AppDelegate.h"
#include "services/localization/QVLanguage.h"
#include "shell/MainThread.h"
#include "shell/QVImageCache.h"
#include "support/screen_test.h"

// The shell's pages and displays over a running scene on a 768 x 1280 frame showing the 480 x 800
// design, with the generated resources; opened addresses are written down instead of opened.
class ShellPageTest : public ScreenTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        MainThread::remember();
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources");
        files->setSearchPaths({"768x1280"});
        files->setWritablePath(root.string());
        director = cocos2d::Director::getInstance();
        const cocos2d::Size frame(768, 1280);
        view = drawing ? static_cast<cocos2d::GLView*>(cocos2d::GLViewImpl::createHeadless("Kelvor", frame))
                       : cocos2d::GLViewHeadless::create(frame);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(480, 800, cocos2d::ResolutionPolicy::SHOW_ALL);
        director->setContentScaleFactor(1.6f);
        stepSeconds = 1.0f / 30.0f;
        director->setClock([this] { return stepSeconds; });
        application.setOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        director->runWithScene(cocos2d::Scene::create());
        step();
    }

    void TearDown() override {
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        // The pages cache images (the tick of a saved picture) in the program-wide cache.
        QVImageCache::purgeSharedImageCache();
        ScreenTest::TearDown();
    }

    static PlatformOverlay* overlay() { return PlatformOverlay::getInstance(); }

    // Set by screenshot fixtures before SetUp: a view that really draws (slower).
    bool drawing = false;
    AppDelegate application;
    std::vector<std::string> opened;
};
