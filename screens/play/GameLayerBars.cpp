/*
 * Forwards what the stage flow asks of the top and bottom bars, so callers need no null checks.
 * Each wrapper does nothing while its bar is missing; the queries then answer with a fallback:
 * false for the score target and the prop checks, and a fixed settle time for the bonus count.
 */
#include "screens/bars/BottomLayer.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/play/GameLayer.h"

USING_NS_CC;

namespace {

// Seconds the stage end waits for the bonus when there is no top bar to count it in.
constexpr float kNoTopBarSettleTime = 2.0f;

} // namespace

void GameLayer::disableBarButtons() {
    if (_topInfoLayer) _topInfoLayer->disableButtons();
    if (_bottomLayer) _bottomLayer->disableButtons();
}

void GameLayer::enableBarButtons() {
    if (_topInfoLayer) _topInfoLayer->enableButtons();
    if (_bottomLayer) _bottomLayer->enableButtons();
}

void GameLayer::disableTopButtons() {
    if (_topInfoLayer) _topInfoLayer->disableButtons();
}

void GameLayer::enableTopButtons() {
    if (_topInfoLayer) _topInfoLayer->enableButtons();
}

void GameLayer::startScoreCounting() {
    if (_topInfoLayer) _topInfoLayer->startScoreCounting();
}

void GameLayer::blinkTarget() {
    if (_topInfoLayer) _topInfoLayer->blinkTarget();
}

void GameLayer::refreshScoreCounting() {
    if (_topInfoLayer) _topInfoLayer->refreshScore(true);
}

void GameLayer::refreshScoreAtOnce() {
    if (_topInfoLayer) _topInfoLayer->refreshScore(false);
}

void GameLayer::refreshStageAndTarget() {
    if (!_topInfoLayer) return;
    _topInfoLayer->refreshStage();
    _topInfoLayer->refreshTarget();
}

void GameLayer::showSelectionPoints(int count) {
    if (_topInfoLayer) _topInfoLayer->showSelectionPoints(count);
}

void GameLayer::hideSelectionPoints() {
    if (_topInfoLayer) _topInfoLayer->hideSelectionPoints();
}

// target is left untouched when false is returned; otherwise it holds the bar's score label, taken
// from world space into this layer's space.
bool GameLayer::scoreTargetInLayer(Vec2& target) const {
    if (!_topInfoLayer) return false;
    target = convertToNodeSpace(_topInfoLayer->getScoreWorldPosition());
    return true;
}

void GameLayer::showStageClearBadge() {
    if (_topInfoLayer) _topInfoLayer->showStageClear();
}

void GameLayer::showRemainingBonus(int remaining) {
    if (!_topInfoLayer) return;
    // The high score is refreshed before the bonus appears.
    _topInfoLayer->refreshHighScore();
    _topInfoLayer->showRemainingBonus(remaining);
}

void GameLayer::updateRemainingBonus(int bonus) {
    if (_topInfoLayer) _topInfoLayer->updateRemainingBonus(bonus);
}

float GameLayer::countInRemainingBonus(int bonus) {
    // The bar reports how long its count takes; the caller uses this to time the next step.
    return _topInfoLayer ? _topInfoLayer->countInRemainingBonus(bonus) : kNoTopBarSettleTime;
}

void GameLayer::clearStageEndInfo() {
    if (_topInfoLayer) _topInfoLayer->clearStageEndInfo();
}

void GameLayer::showGiftBoxButton() {
    if (_topInfoLayer) _topInfoLayer->showGiftBox();
}

void GameLayer::hideGiftBoxButton() {
    if (_topInfoLayer) _topInfoLayer->hideGiftBox();
}

void GameLayer::showMysteryBoxButton() {
    if (_topInfoLayer) _topInfoLayer->showMysteryBox();
}

void GameLayer::hideMysteryBoxButtons() {
    if (_topInfoLayer) _topInfoLayer->hideMysteryBox();
}

bool GameLayer::needsUnlockNotice(int propType) const {
    // False without a bottom bar, so no unlock notice or lesson is offered then.
    return _bottomLayer && _bottomLayer->needsUnlockNotice(propType);
}

bool GameLayer::needsGuide(int propType) const {
    return _bottomLayer && _bottomLayer->needsGuide(propType);
}
