#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "desktop/ScriptPlayer.h"
#include "engine/temp_dir.h"
#include "game/BoardFixture.h"
#include "game/board/StarLayer.h"
#include "game/model/Random.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "screens/app/AppDelegate.h"
#include "screens/play/GameLayer.h"
#include "support/game_ending.h"
#include "support/picture_check.h"

// The program's start scene (the play screen) on the real engine: the headless drawing view at
// the default window size, the generated resources, a fixed 1/60 s step, input from a script as
// --script gives it, a fixed seed, and screenshots into <build>/test-output/e2e/, each compared
// with its golden.
class BoardFlow : public TempDirTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    // The particles and the board draw from rand(): one seed makes every shot repeat.
    static constexpr unsigned int kSeed = 1;

    void SetUp() override {
        TempDirTest::SetUp();
        seedRandom(kSeed);
        cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources");
        cocos2d::FileUtils::getInstance()->setWritablePath(root.string());
        quoveras::QVResolutionHelper::setFrameSizeSource(nullptr);
        quoveras::QVResolutionHelper::destroyInstance();
        director = cocos2d::Director::getInstance();
        view = cocos2d::GLViewImpl::createHeadless("Kelvor", cocos2d::Size(540, 960));
        director->setOpenGLView(view);
        AppDelegate::setupResolution();
        director->setClock([] { return kStep; });
        outputDir = std::filesystem::path(KELVOR_BINARY_DIR) / "test-output" / "e2e";
        std::filesystem::create_directories(outputDir);
        game = QVGameData::create();
        game->retain();
    }

    void TearDown() override {
        game->release();
        endGameForNextTest();
        quoveras::QVResolutionHelper::destroyInstance();
        TempDirTest::TearDown();
    }

    // Starts the play screen on the board of a picture (top row first), made the player's game;
    // the stage banner runs, then the cats drop in.
    void start(const std::vector<std::string>& picture) {
        setBoardPicture(game, picture);
        DataSource::getInstance()->getGameUser()->setCurrentGame(game);
        stage = GameLayer::create();
        auto* scene = cocos2d::Scene::create();
        scene->addChild(stage);
        director->runWithScene(scene);
    }

    // The window pixel of a cell's centre, as a script names it.
    std::string cell(int column, int row) const {
        StarLayer* board = stage->getStarLayer();
        const cocos2d::Vec2 design = board->convertToWorldSpace(board->getCellCenter(column, row));
        const cocos2d::Rect& port = view->getViewPortRect();
        const float x = design.x * view->getScaleX() + port.origin.x;
        const float y =
            (view->getDesignResolutionSize().height - design.y) * view->getScaleY() + port.origin.y;
        char text[64];
        std::snprintf(text, sizeof(text), "%.2f %.2f", x, y);
        return text;
    }

    // Plays until `seconds` of game time after the stage banner: the script's input, calls at given
    // times (what the play screen's buttons would do) and screenshots named by the times they are
    // taken at, all counted from the end of the banner.
    void play(double seconds, const std::string& script, std::map<double, std::function<void()>> calls = {},
              std::map<double, std::string> screenshots = {}) {
        ScriptParseResult parsed = parseScript(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        for (ScriptEvent& event : parsed.events)
            event.seconds += kBanner;
        calls = shifted(std::move(calls));
        screenshots = shifted(std::move(screenshots));
        seconds += kBanner;
        ScriptPlayer player(std::move(parsed.events));
        while (gameTime < seconds - 1e-6) {
            player.deliverUntil(gameTime, view, nullptr);
            while (!calls.empty() && calls.begin()->first <= gameTime + 1e-6) {
                calls.begin()->second();
                calls.erase(calls.begin());
            }
            while (!screenshots.empty() && screenshots.begin()->first <= gameTime + 1e-6) {
                capture(screenshots.begin()->second);
                screenshots.erase(screenshots.begin());
            }
            director->mainLoop();
            gameTime += kStep;
        }
    }

    // The next frame, saved and compared with its golden once drawn.
    void capture(const std::string& name) {
        const std::string path = (outputDir / (name + ".png")).string();
        view->captureNextFrame(path, [path, name](bool saved, const std::string&) {
            ASSERT_TRUE(saved) << path;
            picture_check::expectMatchesGolden(path, "e2e", name);
        });
    }

    template <typename T> static std::map<double, T> shifted(std::map<double, T> byTime) {
        std::map<double, T> later;
        for (auto& [time, value] : byTime)
            later.emplace(time + kBanner, std::move(value));
        return later;
    }

    static constexpr double kBanner = GameLayer::kBannerTime;

    cocos2d::Director* director = nullptr;
    cocos2d::GLViewImpl* view = nullptr;
    std::filesystem::path outputDir;
    QVGameData* game = nullptr;
    GameLayer* stage = nullptr;
    double gameTime = 0.0;
};
