#include "game/play/GameLayer.h"

USING_NS_CC;

void GameLayer::showPropUnlock(int) {}

void GameLayer::showGiftBoxGuide() {}

void GameLayer::showRateUs() {}

void GameLayer::showGameOverAlert() {}

void GameLayer::showStageClearDialog() {}
