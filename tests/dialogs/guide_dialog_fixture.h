#pragma once

#include <gtest/gtest.h>

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"
#include "game/BoardFixture.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/localization/QVLanguage.h"
#include "support/screen_test.h"

// The phone's side of the banner: shown or not, 80 pixels high at the bottom of the window.
class BannerPlatform : public NativeBridgeIOS::Platform {
public:
    static constexpr float kHeightInPixels = 80;
    bool isBannerDisplayed() override { return shown; }
    bool shown = false;
};

// A phone-sized headless window (768 x 1280 pixels showing 480 x 800 design units, the art at
// 1.6) on the generated resources, with the sheets the screens keep loaded, a running scene and a
// fixed frame step. Touches go through the view, as the platform delivers them.
class GuideDialogTest : public ScreenTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        TempDirTest::SetUp();
        usePortraitFrame();
        auto* files = cocos2d::FileUtils::getInstance();
        files->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources");
        files->setSearchPaths({"768x1280", "Sound"});
        files->setWritablePath(root.string());
        director = cocos2d::Director::getInstance();
        view = cocos2d::GLViewImpl::createHeadless("Kelvor", cocos2d::Size(768, 1280));
        director->setOpenGLView(view);
        view->setDesignResolutionSize(480, 800, cocos2d::ResolutionPolicy::SHOW_ALL);
        director->setContentScaleFactor(1.6f);
        director->setClock([] { return kStep; });
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        auto* frames = cocos2d::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile("MainMenu/CommonResource.plist");
        frames->addSpriteFramesWithFile("Game/GameLayer/Game.plist");
        DataSource::getInstance()->getAppSetting()->setEffectSoundOn(false);
        NativeBridgeIOS::setPlatform(&banner);
        scene = cocos2d::Scene::create();
        director->runWithScene(scene);
        step();
    }

    void TearDown() override {
        ScreenTest::TearDown();
        NativeBridgeIOS::setPlatform(nullptr);
    }

    static QVGameUser* user() { return DataSource::getInstance()->getGameUser(); }
    static cocos2d::Size win() { return cocos2d::Director::getInstance()->getWinSize(); }

    // Shows or removes the banner and tells the screens; returns its height in design units.
    float setBanner(bool shown) {
        banner.shown = shown;
        NativeBridge::updateBannerOverlap(1280 - BannerPlatform::kHeightInPixels,
                                          BannerPlatform::kHeightInPixels);
        shown ? NativeBridge::postWillShowBannerAd() : NativeBridge::postWillDismissBannerAd();
        return NativeBridge::getBannerHeight();
    }

    // A listener under the dialogs that counts the touches reaching the screen beneath.
    int* countTouchesBelow() {
        auto* listener = cocos2d::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](cocos2d::Touch*, cocos2d::Event*) {
            ++touchesBelow;
            return true;
        };
        auto* below = cocos2d::Layer::create();
        scene->addChild(below, -1);
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        return &touchesBelow;
    }

    cocos2d::Scene* scene = nullptr;
    int touchesBelow = 0;
    BannerPlatform banner;
};
