#include <algorithm>
#include <string>

#include "game/actions/RunAfter.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/play/GameLayer.h"
#include "services/analytics/EventLog.h"

USING_NS_CC;

namespace {

constexpr int kLastCountedPlayOn = 11;
constexpr float kNoTopBarBonusTime = 1.0f;
constexpr float kVideoPlayOnShownAfter = 0.5f;

} // namespace

// A play-on answers a lost stage once: a second answer to the same dialog finds the stage
// already playing again and charges nothing.
void GameLayer::alertLayerPlayOnWithGoldAction(Vec2 from) {
    QVGameUser* player = gameUser();
    if (!_game || !player || !_game->isGameOver()) return;
    const int price = _game->getPlayOnPrice();
    if (player->getGold() < price && player->getDidPlayOnGame()) {
        buyToolsLayerGetGoldAction();
        return;
    }
    if (player->getDidPlayOnGame()) {
        _game->addPlayOnNum(1);
        const int counted = std::min(_game->getPlayOnNum(), kLastCountedPlayOn);
        EventLog::logEvent(("PlayOn" + std::to_string(counted)).c_str());
        EventLog::logEventLabel("PlayOn", "Gold_Success");
    }
    _game->setPlayingOn(true);
    replayStageWithNewBoard(price, true);
    player->setDidPlayOnGame(true);
    dismissGameOverAlert();
    if (_topInfoLayer) _topInfoLayer->refreshGold();
    addPlayOnBonus(from);
    _game->setPlayingOn(false);
}

void GameLayer::addPlayOnBonus(const Vec2& from) {
    const int bonus = _game->getPlayOnBonusScore();
    // A later replay of this stage starts from the score with the bonus.
    _game->addScore(bonus);
    _game->saveStageBeginScore();
    float settle = kNoTopBarBonusTime;
    if (_topInfoLayer) {
        _topInfoLayer->refreshHighScore();
        _topInfoLayer->showPlayOnBonus(bonus, from);
        settle = _topInfoLayer->countInPlayOnBonus(bonus);
    }
    runAfter(this, settle, [this] {
        if (_topInfoLayer) {
            _topInfoLayer->removeBonusText();
            _topInfoLayer->removePlayOnBonus();
        }
        showStageStart();
    });
}

// The play-on is the player's the moment the video ends: the game is the stage played again from
// then on, also for a run that ends while the dialog still stands. The dialog and the new board
// follow half a second later.
void GameLayer::alertLayerPlayOnWithVideoAction() {
    if (!_game) return;
    replayStageInRecords(0, false);
    runAfter(this, kVideoPlayOnShownAfter, [this] {
        dismissGameOverAlert();
        showReplayedStage();
    });
}
