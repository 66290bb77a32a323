#include "game/play/GameLayer.h"
#include "menus/store/StoreAlertLayer.h"

USING_NS_CC;

void GameLayer::showPropUnlock(int) {}

void GameLayer::showGiftBoxGuide() {}

void GameLayer::showRateUs() {}

void GameLayer::showGameOverAlert() {}

void GameLayer::showStageClearDialog() {}

void GameLayer::bottomPauseAction() {}

void GameLayer::showBuyTools(int) {}

void GameLayer::showStore() {
    if (StoreAlertLayer::findOn(this)) return;
    if (StoreAlertLayer* store = StoreAlertLayer::create(__String::create("GameLayer"))) store->show(this);
}

void GameLayer::showPickGiftBox() {}

void GameLayer::showMysteryBox() {}

void GameLayer::showMysteryBoxLock() {}

void GameLayer::dismissGameOverAlert() {}
