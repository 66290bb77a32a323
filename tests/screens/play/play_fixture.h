#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "game/BoardFixture.h"
#include "game/board/StarLayer.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "screens/mainmenu/MainMenuLayer.h"
#include "screens/play/GameLayer.h"
#include "support/screen_test.h"

// The play screen on the headless engine with the generated resources and a fixed step, for the
// player's game of a given board.
class PlayTest : public ScreenTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        TempDirTest::SetUp();
        usePortraitFrame();
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources");
        files->setSearchPaths({"768x1280", "Sound", "Font"});
        files->setWritablePath(root.string());
        director = cocos2d::Director::getInstance();
        view = cocos2d::GLViewHeadless::create(cocos2d::Size(768, 1280));
        director->setOpenGLView(view);
        view->setDesignResolutionSize(480, 800, cocos2d::ResolutionPolicy::SHOW_ALL);
        director->setContentScaleFactor(1.6f);
        director->setClock([] { return kStep; });
        DataSource::getInstance()->getAppSetting()->setEffectSoundOn(false);
        game = QVGameData::create();
        player()->setCurrentGame(game);
    }

    static QVGameUser* player() { return DataSource::getInstance()->getGameUser(); }

    // Opens the play screen on the board of a picture (top row first).
    GameLayer* open(const std::vector<std::string>& picture) {
        setBoardPicture(game, picture);
        layer = GameLayer::create();
        auto* scene = cocos2d::Scene::create();
        scene->addChild(layer);
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        step();
        return layer;
    }

    // Plays until the board takes touches (banner and entrance).
    void untilReady() {
        for (int i = 0; i < 20 * 60 && layer->getStarLayer()->isBusy(); ++i)
            step();
        ASSERT_FALSE(layer->getStarLayer()->isBusy());
    }

    // A finger down and up on a cell, through the window.
    void tapCell(int column, int row) {
        StarLayer* board = layer->getStarLayer();
        tap(board->convertToWorldSpace(board->getCellCenter(column, row)));
    }

    // The play screen has given way to the main menu.
    bool mainMenuShowing() const {
        cocos2d::Scene* scene = director->getRunningScene();
        if (!scene) return false;
        for (cocos2d::Node* child : scene->getChildren())
            if (dynamic_cast<MainMenuLayer*>(child)) return true;
        return false;
    }

    // Children of the layer showing a frame of the given name.
    int spritesShowing(const char* frameName) const {
        cocos2d::SpriteFrame* frame =
            cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        int found = 0;
        for (cocos2d::Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<cocos2d::Sprite*>(child);
            if (sprite && frame && sprite->getTexture() == frame->getTexture() &&
                sprite->getTextureRect().equals(frame->getRect()))
                ++found;
        }
        return found;
    }

    // The texts of the banner labels on the layer.
    std::vector<std::string> labelTexts() const {
        std::vector<std::string> texts;
        for (cocos2d::Node* child : layer->getChildren()) {
            if (auto* label = dynamic_cast<cocos2d::LabelTTF*>(child)) texts.push_back(label->getString());
        }
        return texts;
    }

    QVGameData* game = nullptr;
    GameLayer* layer = nullptr;
};

// A full board whose only group is eleven cats of colour 1 in the lower middle.
inline const std::vector<std::string> kOneBigGroup = {
    "5241352413", "4135241352", "3524135241", "2413524135", "1352413524",
    "5241352413", "4131111352", "3524135241", "2411114135", "1352413524",
};
