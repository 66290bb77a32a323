#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/BoardFixture.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "support/picture_check.h"

// A running scene on a 768 x 1280 phone frame showing the 480 x 800 design (device class 7, art at
// 1.6), with the generated resources and a fine fixed step, so dialogs can be timed frame by
// frame and touched through the real event dispatcher.
class AlertDialogTest : public TempDirTest {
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
        if (drawing) stepSeconds = 1.0f / 30.0f;
        director->setClock([this] { return stepSeconds; });
        settings()->setEffectSoundOn(false);
        scene = cocos2d::Scene::create();
        screen = cocos2d::Layer::create();
        scene->addChild(screen);
        director->runWithScene(scene);
        step();
    }

    void TearDown() override {
        director->end();
        director->mainLoop();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        director->setContentScaleFactor(1.0f);
        DataSource::destroyInstance();
        TempDirTest::TearDown();
    }

    static QVAppSetting* settings() { return DataSource::getInstance()->getAppSetting(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            director->mainLoop();
    }
    void runFor(double seconds) { step(static_cast<int>(std::ceil(seconds / stepSeconds))); }

    // A touch at a design point, through the view as the window would send it.
    void touch(void (cocos2d::GLView::*phase)(int, intptr_t[], float[], float[]), const cocos2d::Vec2& at) {
        intptr_t id = 1;
        float x = at.x * kFrameScale;
        float y = (kDesignHeight - at.y) * kFrameScale;
        (view->*phase)(1, &id, &x, &y);
    }
    void tap(const cocos2d::Vec2& at) {
        touch(&cocos2d::GLView::handleTouchesBegin, at);
        touch(&cocos2d::GLView::handleTouchesEnd, at);
    }
    // The centre of a node in design (world) points.
    static cocos2d::Vec2 centreOf(const cocos2d::Node* node) {
        const cocos2d::Size size = node->getContentSize();
        return node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
    }

    // Saves the next frame drawn as <build>/test-output/dialogs/<name>.png (drawing fixtures only)
    // and compares it with its golden.
    void saveScreenshot(const std::string& name) {
        const std::string folder = KELVOR_BINARY_DIR "/test-output/dialogs/";
        std::filesystem::create_directories(folder);
        bool saved = false;
        cocos2d::utils::captureScreen([&saved](bool succeeded, const std::string&) { saved = succeeded; },
                                      folder + name + ".png");
        step();
        ASSERT_TRUE(saved) << name;
        picture_check::expectMatchesGolden(folder + name + ".png", "dialogs", name);
    }

    // Set by screenshot fixtures before SetUp: a view that really draws (slower).
    bool drawing = false;
    float stepSeconds = kStep;
    cocos2d::Director* director = nullptr;
    cocos2d::GLView* view = nullptr;
    cocos2d::Scene* scene = nullptr;
    // The screen that opens the dialogs.
    cocos2d::Layer* screen = nullptr;
};
