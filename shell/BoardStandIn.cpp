/*
 * Start-up helpers: the resolution setup goes to the application delegate, and the player's
 * current game is kept or replaced by a fresh one.
 */
#include "shell/BoardStandIn.h"

#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "menus/app/AppDelegate.h"

USING_NS_CC;

void setupStandInResolution() {
    AppDelegate::setupResolution();
}

QVGameData* currentOrNewGame() {
    QVGameUser* player = DataSource::getInstance()->getGameUser();
    QVGameData* game = player->getCurrentGame();
    // No game, a finished game or one with no move left is replaced by a new board.
    if (game && !game->isGameOver() && !game->hasNoMoveLeft()) return game;
    game = QVGameData::create();
    game->generateBoard(player->getDdaTier(), game->getStage(), 0);
    player->setCurrentGame(game);
    return game;
}
