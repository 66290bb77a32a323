#include "game/play/GameLayer.h"

USING_NS_CC;

void GameLayer::showPropUnlock(int) {}

void GameLayer::showGiftBoxGuide() {}

void GameLayer::showRateUs() {}

void GameLayer::showGameOverAlert() {}

void GameLayer::showStageClearDialog() {}

void GameLayer::bottomPauseAction() {}

void GameLayer::showBuyTools(int) {}

void GameLayer::showStore() {}

void GameLayer::showPickGiftBox() {}

void GameLayer::showMysteryBox() {}

void GameLayer::showMysteryBoxLock() {}
