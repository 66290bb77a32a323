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
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "renderer/SDLRenderDevice.h"
#include "services/localization/QVLanguage.h"
#include "support/picture_check.h"

// A phone of device class 7 drawn headless at half its pixels, the play screen's sheets loaded,
// a fresh player record and a game at stage 1; stepped at 60 frames per second.
class BarsTest : public TempDirTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        TempDirTest::SetUp();
        usePortraitFrame();
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources/");
        files->setSearchPaths({"768x1280", "Sound"});
        files->setWritablePath(root.string());
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        director = cocos2d::Director::getInstance();
        view = cocos2d::GLViewImpl::createHeadless("Kelvor", cocos2d::Size(384, 640));
        director->setOpenGLView(view);
        design = quoveras::QVResolutionHelper::getInstance()->getDesignResolutionSize();
        view->setDesignResolutionSize(design.width, design.height, cocos2d::ResolutionPolicy::SHOW_ALL);
        director->setContentScaleFactor(1.6f);
        director->setClock([] { return kStep; });
        for (const char* sheet : {"Game/GameLayer/Game.plist", "Game/GameLayer/GameText_En.plist",
                                  "Game/ScoreNumber.plist", "MainMenu/CommonResource.plist"})
            cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        DataSource::getInstance()->getAppSetting()->setEffectSoundOn(false);
        scene = cocos2d::Scene::create();
        director->runWithScene(scene);
        step();
        game = QVGameData::create();
        game->retain();
    }

    void TearDown() override {
        game->release();
        director->end();
        director->mainLoop();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        // The director was purged at the end; this makes a fresh one.
        cocos2d::Director::getInstance()->setContentScaleFactor(1.0f);
        DataSource::destroyInstance();
        TempDirTest::TearDown();
    }

    static QVGameUser* user() { return DataSource::getInstance()->getGameUser(); }
    static PropData* prop(int propType) { return user()->getPropData(propType); }
    static void unlockWithCount(int propType, int count) {
        prop(propType)->setPropState(PropData::kUnlocked);
        prop(propType)->setPropCount(count);
    }

    static int armatureUsers(int armatureId) {
        auto* loaded = GameAnimationHelper::getInstance()->getArmatures();
        auto* data = loaded ? dynamic_cast<GameArmatureData*>(loaded->objectForKey(armatureId)) : nullptr;
        return data ? data->getUseCount() : 0;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            director->mainLoop();
    }
    void runFor(double seconds) { step(static_cast<int>(std::ceil(seconds / kStep))); }

    // A tap (down and up) at a point in world space, through the view as the platform delivers it.
    void touchDown(const cocos2d::Vec2& world) { touch(&cocos2d::GLView::handleTouchesBegin, world); }
    void touchUp(const cocos2d::Vec2& world) { touch(&cocos2d::GLView::handleTouchesEnd, world); }
    void tap(const cocos2d::Vec2& world) {
        touchDown(world);
        touchUp(world);
    }

    // Saves the frame just drawn under the build folder and compares it with its golden.
    void screenshot(const std::string& name) const {
        std::vector<unsigned char> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(view->getDevice()->readPixels(&rgba, &width, &height));
        cocos2d::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height, 8));
        const std::string folder = KELVOR_BINARY_DIR "/screenshots/";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(image.saveToFile(folder + name + ".png", true));
        picture_check::expectMatchesGolden(folder + name + ".png", "screens", name);
    }

    cocos2d::Director* director = nullptr;
    cocos2d::GLViewImpl* view = nullptr;
    cocos2d::Scene* scene = nullptr;
    cocos2d::Size design;
    QVGameData* game = nullptr;

private:
    void touch(void (cocos2d::GLView::*phase)(int, intptr_t[], float[], float[]),
               const cocos2d::Vec2& world) {
        intptr_t id = 1;
        const float scale = 384.0f / design.width;
        float x = world.x * scale;
        float y = (design.height - world.y) * scale;
        (view->*phase)(1, &id, &x, &y);
    }
};
