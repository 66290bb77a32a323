/*
 * Fixture shared by the bars tests. SetUp sets the search and writable paths and the view before
 * the data source, the design size and the game are used. It then steps one frame so the scene is
 * running before the game is made. The helpers reach the player's prop records and count the users
 * of a loaded armature, so tests can check that selecting and leaving a prop takes and returns its
 * animations.
 */
#pragma once

#include <gtest/gtest.h>

#include "cocos2d.h"
#include "game/BoardFixture.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "services/localization/QVLanguage.h"
#include "support/screen_test.h"

// A phone of device class 7 drawn headless at half its pixels, the play screen's sheets loaded,
// a fresh player record and a game at stage 1; stepped at 60 frames per second.
class BarsTest : public ScreenTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        TempDirTest::SetUp();
        usePortraitFrame();
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources/");
        files->setSearchPaths({"768x1280", "Sound"});
        // This is set before the data source is first used here, so the player record lives in the
        // temporary root.
        files->setWritablePath(root.string());
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        director = cocos2d::Director::getInstance();
        // 384x640 is 768x1280 halved.
        view = cocos2d::GLViewImpl::createHeadless("Kelvor", cocos2d::Size(384, 640));
        director->setOpenGLView(view);
        // The design size is the one the resolution helper chose for this frame; it is applied to
        // the view so layouts work in design units.
        design = quoveras::QVResolutionHelper::getInstance()->getDesignResolutionSize();
        view->setDesignResolutionSize(design.width, design.height, cocos2d::ResolutionPolicy::SHOW_ALL);
        // Content scale 1.6 matches the class-7 art, so one design unit is 1.6 art pixels.
        director->setContentScaleFactor(1.6f);
        director->setClock([] { return kStep; });
        for (const char* sheet : {"Game/GameLayer/Game.plist", "Game/GameLayer/GameText_En.plist",
                                  "Game/ScoreNumber.plist", "MainMenu/CommonResource.plist"})
            cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        DataSource::getInstance()->getAppSetting()->setEffectSoundOn(false);
        scene = cocos2d::Scene::create();
        director->runWithScene(scene);
        // One frame so the scene is running before the game and the bars are built.
        step();
        game = QVGameData::create();
        // Retained because create returns an autoreleased object that the pool would otherwise
        // free; TearDown releases it.
        game->retain();
    }

    void TearDown() override {
        game->release();
        ScreenTest::TearDown();
    }

    static QVGameUser* user() { return DataSource::getInstance()->getGameUser(); }
    static PropData* prop(int propType) { return user()->getPropData(propType); }
    static void unlockWithCount(int propType, int count) {
        prop(propType)->setPropState(PropData::kUnlocked);
        prop(propType)->setPropCount(count);
    }

    static int armatureUsers(int armatureId) {
        auto* loaded = GameAnimationHelper::getInstance()->getArmatures();
        // Gives 0 when no armatures are loaded or when this id is not among them.
        auto* data = loaded ? dynamic_cast<GameArmatureData*>(loaded->objectForKey(armatureId)) : nullptr;
        return data ? data->getUseCount() : 0;
    }

    cocos2d::Scene* scene = nullptr;
    cocos2d::Size design;
    QVGameData* game = nullptr;
};
