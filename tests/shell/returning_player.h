#pragma once

#include <string>
#include <vector>

#include "game/BoardFixture.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "game/records/QVGameUser.h"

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
