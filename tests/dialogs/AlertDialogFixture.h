#pragma once

#include <gtest/gtest.h>

#include "cocos2d.h"
#include "game/BoardFixture.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "services/localization/QVLanguage.h"
#include "support/screen_test.h"

// A running scene on a 768 x 1280 phone frame showing the 480 x 800 design (device class 7, art at
// 1.6), with the generated resources and a fine fixed step, so dialogs can be timed frame by
// frame and touched through the real event dispatcher.
class AlertDialogTest : public ScreenTest {
protected:
    static constexpr float kStep = 1.0f / 256.0f;
    static constexpr float kFrameScale = 1.6f;
    static constexpr float kDesignHeight = 800.0f;

    void SetUp() override {
        TempDirTest::SetUp();
        usePortraitFrame();
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources");
        files->setSearchPaths({"768x1280", "Sound"});
        files->setWritablePath(root.string());
        director = cocos2d::Director::getInstance();
        const cocos2d::Size frame(768, 1280);
        view = drawing ? static_cast<cocos2d::GLView*>(cocos2d::GLViewImpl::createHeadless("Kelvor", frame))
                       : cocos2d::GLViewHeadless::create(frame);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(480, kDesignHeight, cocos2d::ResolutionPolicy::SHOW_ALL);
        director->setContentScaleFactor(kFrameScale);
        // Drawing every frame is slow: screenshot fixtures step coarsely.
        stepSeconds = drawing ? 1.0f / 30.0f : kStep;
        director->setClock([this] { return stepSeconds; });
        settings()->setEffectSoundOn(false);
        // The language is the process's: an earlier test may have left another.
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        scene = cocos2d::Scene::create();
        screen = cocos2d::Layer::create();
        scene->addChild(screen);
        director->runWithScene(scene);
        step();
    }

    static QVAppSetting* settings() { return DataSource::getInstance()->getAppSetting(); }

    // Set by screenshot fixtures before SetUp: a view that really draws (slower).
    bool drawing = false;
    cocos2d::Scene* scene = nullptr;
    // The screen that opens the dialogs.
    cocos2d::Layer* screen = nullptr;
};
