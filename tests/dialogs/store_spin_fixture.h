#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "game/BoardFixture.h"
#include "game/RecordsSupport.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge_fakes.h"
#include "services/localization/QVLanguage.h"
#include "support/screen_test.h"

// A phone's screen, headless (device class 7: 480 x 800 design units, art for 768 x 1280 pixels),
// with the generated resources, fresh records in a temporary folder, a platform that records the
// bridge's calls and a game clock the test moves. Stepped at 60 frames a second. Frames are drawn
// (at half size, to keep the software renderer quick) only for fixtures that set drawFrames.
class StoreSpinScreenTest : public ScreenTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kArtScale = 1.6f;
    static constexpr double kNoon = 1'800'000'000.0 + 12 * 3600;

    void SetUp() override {
        TempDirTest::SetUp();
        ScopedTimeZone::set("UTC0");
        usePortraitFrame();
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources");
        files->setSearchPaths({"768x1280", "Sound"});
        files->setWritablePath(root.string());
        director = cocos2d::Director::getInstance();
        if (drawFrames)
            view = cocos2d::GLViewImpl::createHeadless("Kelvor", cocos2d::Size(384, 640));
        else
            view = cocos2d::GLViewHeadless::create(cocos2d::Size(768, 1280));
        director->setOpenGLView(view);
        view->setDesignResolutionSize(480, 800, cocos2d::ResolutionPolicy::SHOW_ALL);
        director->setContentScaleFactor(kArtScale);
        director->setClock([] { return kStep; });
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/CommonResource.plist");
        DataSource::getInstance()->getAppSetting()->setEffectSoundOn(false);
        // The day's counters start fresh and stay so until the next midnight.
        user()->scheduleNextDailyReset();
        scene = cocos2d::Scene::create();
        screen = cocos2d::Layer::create();
        scene->addChild(screen);
        director->runWithScene(scene);
        step();
    }

    void TearDown() override {
        ScreenTest::TearDown();
        unsetenv("TZ");
        tzset();
    }

    static QVGameUser* user() { return DataSource::getInstance()->getGameUser(); }

    // A tap, then the frame that answers it.
    void tap(const cocos2d::Node* node) {
        ScreenTest::tap(node);
        step();
    }
    void tap(const cocos2d::Vec2& design) {
        ScreenTest::tap(design);
        step();
    }
    // Game time and the record clock move together.
    void runAndAdvanceClock(double seconds) {
        for (int i = 0; i < static_cast<int>(std::ceil(seconds / kStep)); ++i) {
            clock.advance(kStep);
            step();
        }
    }

    // The video events as the platform half of the bridge reports them.
    static void videoDidShow() { NativeBridge::onVideoAdDidShow(0); }
    static void videoCompleted() { NativeBridge::onVideoAdCompleted(0); }
    static void videoDidDismiss() { NativeBridge::onVideoAdDidDismiss(0); }
    static void videoDidCache() { NativeBridge::onVideoAdDidCache(0); }

    static int countCalls(const std::vector<std::string>& calls, const std::string& name) {
        int count = 0;
        for (const std::string& call : calls)
            count += call == name;
        return count;
    }

    static bool frameLoaded(const char* name) {
        return cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }

    // Before the director: the player's record reads this clock from the start.
    FixedClock clock{kNoon};
    RecordingPlatform platform;
    bool drawFrames = false;
    cocos2d::Scene* scene = nullptr;
    cocos2d::Layer* screen = nullptr;
};
