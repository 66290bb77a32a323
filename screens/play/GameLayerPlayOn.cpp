#include "game/actions/RunAfter.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/PlayOn.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/play/GameLayer.h"

USING_NS_CC;

namespace {

constexpr float kNoTopBarBonusTime = 1.0f;
constexpr float kVideoPlayOnShownAfter = 0.5f;

} // namespace

// A play-on answers a lost stage once: a second answer to the same dialog finds the stage
// already playing again and charges nothing.
void GameLayer::alertLayerPlayOnWithGoldAction(Vec2 from) {
    if (!_game || !_game->isGameOver()) return;
    const int price = _game->getPlayOnPrice();
    if (!PlayOn::canPayWithGold(price)) {
        buyToolsLayerGetGoldAction();
        return;
    }
    PlayOn::withGold(*_game, price);
    _game->setPlayingOn(true);
    replayStageWithNewBoard();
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

// The dialog has played the stage on the moment the video ended, also for a run that ends while
// it still stands. It goes and the new board follows half a second later.
void GameLayer::alertLayerPlayOnWithVideoAction() {
    if (!_game) return;
    zeroStageStatistics();
    runAfter(this, kVideoPlayOnShownAfter, [this] {
        dismissGameOverAlert();
        showReplayedStage();
    });
}
