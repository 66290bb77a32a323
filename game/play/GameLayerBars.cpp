/*
 * Holds GameLayer's hooks for the bars, score, target, stage-end bonus and box buttons. Every body
 * here is empty or returns a constant. scoreTargetInLayer, needsUnlockNotice and needsGuide answer
 * false, and countInRemainingBonus answers 2.0f whatever its argument.
 */
#include "game/play/GameLayer.h"

USING_NS_CC;

void GameLayer::disableBarButtons() {}

void GameLayer::enableBarButtons() {}

void GameLayer::disableTopButtons() {}

void GameLayer::enableTopButtonsAndCounting() {}

void GameLayer::blinkTarget() {}

void GameLayer::refreshScoreCounting() {}

void GameLayer::refreshScoreAtOnce() {}

void GameLayer::refreshStageAndTarget() {}

void GameLayer::showSelectionPoints(int) {}

void GameLayer::hideSelectionPoints() {}

// The given point is left as it was, so a caller must not read it after this false answer.
bool GameLayer::scoreTargetInLayer(Vec2&) const {
    return false;
}

void GameLayer::showStageClearBadge() {}

void GameLayer::showRemainingBonus(int) {}

void GameLayer::updateRemainingBonus(int) {}

float GameLayer::countInRemainingBonus(int) {
    return 2.0f;
}

void GameLayer::clearStageEndInfo() {}

void GameLayer::showGiftBoxButton() {}

void GameLayer::hideGiftBoxButton() {}

void GameLayer::showMysteryBoxButton() {}

void GameLayer::hideMysteryBoxButtons() {}

bool GameLayer::needsUnlockNotice(int) const {
    return false;
}

bool GameLayer::needsGuide(int) const {
    return false;
}
