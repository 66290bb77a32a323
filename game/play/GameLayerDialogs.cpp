/*
 * Opens GameLayer's popups: rate-us, the store, gift box picking and opening, the mystery box and
 * its lock. Each show method with a body first looks for an existing copy, by tag or with
 * StoreAlertLayer::findOn, so a repeated call opens nothing new. It then creates the layer, most
 * of them with a source name, and shows it at its own z-order.
 */
#include "dialogs/gifts/OpenGiftBoxLayer.h"
#include "dialogs/gifts/PickGiftBoxLayer.h"
#include "game/play/GameLayer.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "menus/mystery/MysteryBoxLayer.h"
#include "menus/mystery/MysteryBoxLockLayer.h"
#include "menus/rate/RateUsLayer.h"
#include "menus/store/StoreAlertLayer.h"
#include "services/analytics/EventLog.h"

USING_NS_CC;

void GameLayer::showPropUnlock(int) {}

void GameLayer::showGiftBoxGuide() {}

void GameLayer::showRateUs() {
    if (getChildByTag(kTagRateUs)) return;
    if (QVAppInfo* info = DataSource::getInstance()->getAppInfo()) info->countOpen();
    RateUsLayer* rate = RateUsLayer::create(__String::create("Game"));
    if (!rate) return;
    rate->setTag(kTagRateUs);
    rate->show(this, kZPopup);
}

void GameLayer::showGameOverAlert() {}

void GameLayer::showStageClearDialog() {}

void GameLayer::bottomPauseAction() {}

void GameLayer::showBuyTools(int) {}

void GameLayer::showStore() {
    if (StoreAlertLayer::findOn(this)) return;
    if (StoreAlertLayer* store = StoreAlertLayer::create(__String::create("GameLayer"))) store->show(this);
}

void GameLayer::showPickGiftBox() {
    if (getChildByTag(kTagPickGiftBox)) return;
    PickGiftBoxLayer* pick = PickGiftBoxLayer::create();
    if (!pick) return;
    pick->setDelegate(this);
    pick->setTag(kTagPickGiftBox);
    pick->show(this, kZPickGiftBox);
}

// The pick layer's delegate call lands here. The open layer is shown first, then the pick layer,
// found by its tag, is dismissed, and a GiftBox Pick event is logged. The open layer's own tag
// check keeps a second pick from opening another.
void GameLayer::pickGiftBoxLayerDidPickBox(int boxIndex, int amount) {
    showOpenGiftBox(boxIndex, amount);
    if (auto* pick = dynamic_cast<PickGiftBoxLayer*>(getChildByTag(kTagPickGiftBox))) pick->dismiss();
    EventLog::logEventLabel("GiftBox", "Pick");
}

void GameLayer::showOpenGiftBox(int boxIndex, int amount) {
    if (getChildByTag(kTagOpenGiftBox)) return;
    OpenGiftBoxLayer* gift = OpenGiftBoxLayer::create(boxIndex, amount);
    if (!gift) return;
    gift->setTag(kTagOpenGiftBox);
    gift->show(this, kZOpenGiftBox);
}

void GameLayer::showMysteryBox() {
    if (getChildByTag(kTagMysteryBox)) return;
    if (MysteryBoxLayer* box = MysteryBoxLayer::create(__String::create("GameLayer")))
        box->show(this, kZMysteryBox);
}

void GameLayer::showMysteryBoxLock() {
    if (getChildByTag(kTagMysteryBoxLock)) return;
    MysteryBoxLockLayer* lock = MysteryBoxLockLayer::create(__String::create("GameLayer"));
    if (!lock) return;
    lock->setTag(kTagMysteryBoxLock);
    // The lock uses the mystery box's z-order.
    lock->show(this, kZMysteryBox);
}

void GameLayer::dismissGameOverAlert() {}
