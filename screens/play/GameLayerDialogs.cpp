#include "dialogs/alert/AlertLayer.h"
#include "dialogs/gifts/OpenGiftBoxLayer.h"
#include "dialogs/gifts/PickGiftBoxLayer.h"
#include "dialogs/guide/GuideLayer.h"
#include "dialogs/mystery/MysteryBoxLayer.h"
#include "dialogs/mystery/MysteryBoxLockLayer.h"
#include "dialogs/pause/PauseLayer.h"
#include "dialogs/rate/RateUsLayer.h"
#include "dialogs/store/StoreAlertLayer.h"
#include "dialogs/success/GameSuccessLayer.h"
#include "dialogs/unlock/PropUnlockLayer.h"
#include "game/actions/RunAfter.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "screens/bars/BottomLayer.h"
#include "screens/play/GameLayer.h"
#include "services/analytics/EventLog.h"

USING_NS_CC;

namespace {

constexpr float kPauseDismissTime = 0.3f;

} // namespace

void GameLayer::showPropUnlock(int propType) {
    if (getChildByTag(kTagPropUnlock)) return;
    PropUnlockLayer* unlock = PropUnlockLayer::create(propType);
    if (!unlock) return;
    unlock->setTag(kTagPropUnlock);
    unlock->show(this, kZPropUnlock);
}

void GameLayer::showGiftBoxGuide() {
    if (getChildByTag(kTagGuide)) return;
    GuideLayer* guide = GuideLayer::create(GuideLayer::kGuideGiftBox);
    if (!guide) return;
    guide->setDelegate(this);
    guide->showImmediately(this);
}

void GameLayer::guideLayerGiftBoxAction() {
    if (auto* guide = dynamic_cast<GuideLayer*>(getChildByTag(kTagGuide))) guide->dismiss();
    showPickGiftBox();
}

void GameLayer::showRateUs() {
    if (getChildByTag(kTagRateUs)) return;
    if (QVAppInfo* info = DataSource::getInstance()->getAppInfo()) info->countOpen();
    RateUsLayer* rate = RateUsLayer::create(__String::create("Game"));
    if (!rate) return;
    rate->setTag(kTagRateUs);
    rate->show(this, kZPopup);
}

void GameLayer::showGameOverAlert() {
    if (dynamic_cast<AlertLayer*>(getChildByTag(kTagAlert))) return;
    AlertLayer* alert = AlertLayer::create(_game);
    if (!alert) return;
    alert->setAnchorPoint(Vec2::ZERO);
    alert->setPosition(Vec2::ZERO);
    alert->setDelegate(this);
    addChild(alert, kZAlert, kTagAlert);
}

void GameLayer::showStageClearDialog() {
    if (getChildByTag(kTagGameSuccess)) return;
    GameSuccessLayer* success =
        GameSuccessLayer::create(_lastStageScore, _game->getStage(), _game->getCurrentTargetScore());
    if (!success) return;
    success->setDelegate(this);
    success->show(this, kZPopup, kTagGameSuccess);
}

void GameLayer::bottomPauseAction() {
    if (getChildByTag(kTagPause)) return;
    PauseLayer* pause = PauseLayer::create();
    if (!pause) return;
    pause->setDelegate(this);
    pause->setTag(kTagPause);
    pause->show(this, kZPause);
}

void GameLayer::pauseLayerHomeAction() {
    if (auto* pause = dynamic_cast<PauseLayer*>(getChildByTag(kTagPause))) pause->dismiss();
    runAfter(this, kPauseDismissTime, [this] { leaveToMenu(); });
}

void GameLayer::showBuyTools(int propType) {
    if (getChildByTag(kTagBuyTools)) return;
    BuyToolsLayer* buy = BuyToolsLayer::create(propType);
    if (!buy) return;
    buy->setDelegate(this);
    buy->setTag(kTagBuyTools);
    buy->show(this, kZPopup);
}

void GameLayer::buyToolsLayerDidBuyProp(int propType) {
    if (auto* buy = dynamic_cast<BuyToolsLayer*>(getChildByTag(kTagBuyTools))) buy->dismiss(true);
    if (_bottomLayer) _bottomLayer->refreshPropCount(propType, true);
}

void GameLayer::buyToolsLayerGetGoldAction() {
    if (StoreAlertLayer::findOn(this)) return;
    if (StoreAlertLayer* store = StoreAlertLayer::create(__String::create(StoreAlertLayer::kSourcePlay)))
        store->show(this);
}

void GameLayer::showPickGiftBox() {
    if (getChildByTag(kTagPickGiftBox)) return;
    PickGiftBoxLayer* pick = PickGiftBoxLayer::create();
    if (!pick) return;
    pick->setDelegate(this);
    pick->setTag(kTagPickGiftBox);
    pick->show(this, kZPickGiftBox);
}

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
    lock->show(this, kZMysteryBox);
}

void GameLayer::dismissGameOverAlert() {
    auto* alert = dynamic_cast<AlertLayer*>(getChildByTag(kTagAlert));
    if (!alert) return;
    alert->updateGoldLabel();
    alert->dismiss(true);
}
