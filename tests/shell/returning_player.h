#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/BoardFixture.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "game/records/QVGameUser.h"
#include "services/localization/QVLanguage.h"

// A returning player in the records of the data folder set as writable: welcome gift taken,
// tutorials seen.
inline void preparePlayer(int gold) {
    QVGameUser* user = DataSource::getInstance()->getGameUser();
    user->setDidRewardsGoldOfNewUser(true);
    user->setDidGuideRoulette(true);
    user->setDidGuideMysteryBox(true);
    user->setDidGuideHistoryRecord(true);
    user->setDidGuideGiftBox(true);
    user->addGold(gold);
    DataSource::getInstance()->getAppInfo()->setFirstLaunch(false);
}

// A returning player with a game in progress on this board.
inline QVGameData* prepareGame(const std::vector<std::string>& board, int gold) {
    preparePlayer(gold);
    QVGameData* game = QVGameData::create();
    setBoardPicture(game, board);
    DataSource::getInstance()->getGameUser()->setCurrentGame(game);
    return game;
}

// A fresh data folder for the real program, with the records read from it in this process.
class ProgramFolderTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Records left by an earlier test of the program would save into that test's folder.
        DataSource::destroyInstance();
        std::filesystem::create_directories(path("data"));
        cocos2d::FileUtils::getInstance()->setWritablePath(path("data/"));
        // The records save the process's language, which an earlier test may have changed; the
        // touches are English places.
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
    }
    void TearDown() override {
        DataSource::destroyInstance();
        TempDirTest::TearDown();
    }

    static QVGameUser* player() { return DataSource::getInstance()->getGameUser(); }
};
