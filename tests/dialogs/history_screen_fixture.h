#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "game/BoardFixture.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/localization/QVLanguage.h"
#include "support/screen_test.h"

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
    bool isBannerDisplayed() override { return bannerDisplayed; }
    std::string getAppVersion() override { return "3.1.4"; }

    bool privacyOptionsRequired = false;
    bool bannerDisplayed = false;
    std::vector<std::string> calls;
};

// A running scene on a headless 768 x 1280 phone (device class 7, 1.6 pixels per design unit) with
// the generated resources and fresh records; one frame is 1/60 s.
class HistoryScreensTest : public ScreenTest {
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

    static QVAppSetting* settings() { return DataSource::getInstance()->getAppSetting(); }
    static QVGameUser* user() { return DataSource::getInstance()->getGameUser(); }

    // That much game time and one frame more, in which what ended at that time has its effect.
    void runFor(double seconds) {
        ScreenTest::runFor(seconds);
        step();
    }

    cocos2d::Scene* scene = nullptr;
};
