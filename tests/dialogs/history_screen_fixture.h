#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/BoardFixture.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "renderer/SDLRenderDevice.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/localization/QVLanguage.h"
#include "support/picture_check.h"

// The platform half of the bridge as the settings and history screens use it: writes down the
// services asked for and answers the privacy-options question as told.
class HistoryServicesPlatform : public NativeBridgeIOS::Platform {
public:
    HistoryServicesPlatform() { NativeBridgeIOS::setPlatform(this); }
    ~HistoryServicesPlatform() override { NativeBridgeIOS::setPlatform(nullptr); }

    void setAppMuted(bool muted) override { calls.push_back(muted ? "muted" : "unmuted"); }
    bool isPrivacyOptionsRequired() override { return privacyOptionsRequired; }
    void showPrivacyOptionsForm() override { calls.push_back("privacy options"); }
    void showGameSupport() override { calls.push_back("support"); }
    void openTermsOfServiceUrl() override { calls.push_back("terms"); }
    void openPrivacyPolicyUrl() override { calls.push_back("privacy"); }
    void showBannerAd(bool, double) override { calls.push_back("banner"); }
    std::string getAppVersion() override { return "3.1.4"; }

    bool privacyOptionsRequired = false;
    std::vector<std::string> calls;
};

// A running scene on a headless 768 x 1280 phone (device class 7, 1.6 pixels per design unit) with
// the generated resources and fresh records; one frame is 1/60 s.
class HistoryScreensTest : public TempDirTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kScale = 1.6f;

    void SetUp() override {
        TempDirTest::SetUp();
        usePortraitFrame();
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources/");
        files->setSearchPaths({"768x1280", "Sound", "Font"});
        files->setWritablePath(root.string() + "/");
        director = cocos2d::Director::getInstance();
        view = cocos2d::GLViewImpl::createHeadless("Kelvor", cocos2d::Size(768, 1280));
        director->setOpenGLView(view);
        view->setDesignResolutionSize(480, 800, cocos2d::ResolutionPolicy::SHOW_ALL);
        director->setContentScaleFactor(kScale);
        director->setClock([] { return kStep; });
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        for (const char* sheet : {"MainMenu/CommonResource.plist", "MainMenu/Store/PriceNumber.plist"})
            cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        settings()->setEffectSoundOn(false);
        settings()->setBackgroundSoundOn(false);
        scene = cocos2d::Scene::create();
        director->runWithScene(scene);
        step();
    }

    void TearDown() override {
        director->end();
        director->mainLoop();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        cocos2d::SpriteFrameCache::destroyInstance();
        director->setContentScaleFactor(1.0f);
        DataSource::destroyInstance();
        TempDirTest::TearDown();
    }

    static QVAppSetting* settings() { return DataSource::getInstance()->getAppSetting(); }
    static QVGameUser* user() { return DataSource::getInstance()->getGameUser(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            director->mainLoop();
    }
    void runFor(float seconds) { step(static_cast<int>(std::ceil(seconds / kStep)) + 1); }

    // A tap at a point of the design space (origin bottom left), through the window's touch events.
    void touch(void (cocos2d::GLView::*phase)(int, intptr_t[], float[], float[]), const cocos2d::Vec2& at) {
        intptr_t id = 1;
        float x = at.x * kScale, y = (800.0f - at.y) * kScale;
        (view->*phase)(1, &id, &x, &y);
    }
    void tap(const cocos2d::Vec2& at) {
        touch(&cocos2d::GLView::handleTouchesBegin, at);
        touch(&cocos2d::GLView::handleTouchesEnd, at);
    }
    // A tap on the middle of a node.
    void tap(cocos2d::Node* node) {
        const cocos2d::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)));
    }

    // Draws a frame, writes it to screenshots/<name>.png in the build folder and compares it with
    // its golden.
    void screenshot(const std::string& name) {
        step();
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(view->getDevice()->readPixels(&rgba, &w, &h));
        cocos2d::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), w, h, 8));
        const std::string folder = std::string(KELVOR_BINARY_DIR) + "/screenshots/";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(image.saveToFile(folder + name + ".png", true));
        picture_check::expectMatchesGolden(folder + name + ".png", KELVOR_TEST_PROGRAM, name);
    }

    cocos2d::Director* director = nullptr;
    cocos2d::GLViewImpl* view = nullptr;
    cocos2d::Scene* scene = nullptr;
};
