/*
 * Opens the game screen's dialogs through _dialogs, each with a z order (rate-us also with a tag)
 * and a factory lambda that builds the layer and, where the dialog answers back, makes this screen
 * its delegate. The callbacks that come back find the open layer by its type with _dialogs.find,
 * dismiss it if it is there and carry the flow on. The gift-box guide leads to the box picker, the
 * picker to the opening box, the pause menu's home button to the menu, and a purchase to a
 * refreshed prop count on the bottom bar.
 */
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

// Seconds pauseLayerHomeAction waits after dismissing the pause dialog before it leaves to the
// menu.
constexpr float kPauseDismissTime = 0.3f;

} // namespace

void GameLayer::showPropUnlock(int propType) {
    // The lambda captures propType by value, so the layer it builds does not depend on the
    // caller's frame.
    _dialogs.open(kZPropUnlock, [propType] { return PropUnlockLayer::create(propType); });
}

void GameLayer::showGiftBoxGuide() {
    _dialogs.open(GuideLayer::kZOrder, [this] {
        GuideLayer* guide = GuideLayer::create(GuideLayer::kGuideGiftBox);
        if (guide) guide->setDelegate(this);
        return guide;
    });
}

void GameLayer::guideLayerGiftBoxAction() {
    // The guide is dismissed only if it is still open, but the picker opens either way.
    if (auto* guide = _dialogs.find<GuideLayer>()) guide->dismiss();
    showPickGiftBox();
}

void GameLayer::showRateUs() {
    _dialogs.open(kTagRateUs, kZPopup, [] {
        // The open count is bumped in the same step that builds the dialog.
        DataSource::getInstance()->getAppInfo()->countOpen();
        return RateUsLayer::create(__String::create(RateUsLayer::kSourceGame));
    });
}

void GameLayer::showGameOverAlert() {
    // The alert is built from the current _game, and its play-on and game-over answers come back
    // to this screen as delegate.
    _dialogs.open(kZAlert, [this] {
        AlertLayer* alert = AlertLayer::create(_game);
        if (alert) alert->setDelegate(this);
        return alert;
    });
}

void GameLayer::showStageClearDialog() {
    _dialogs.open(kZPopup, [this] {
        // By now starLayerNoMoreMoves has already moved _game to the next stage, so the stage and
        // target passed here belong to the stage about to start. The cleared stage's score
        // survives only in _lastStageScore.
        GameSuccessLayer* success =
            GameSuccessLayer::create(_lastStageScore, _game->getStage(), _game->getCurrentTargetScore());
        if (success) success->setDelegate(this);
        return success;
    });
}

void GameLayer::bottomPauseAction() {
    _dialogs.open(kZPause, [this] {
        PauseLayer* pause = PauseLayer::create();
        if (pause) pause->setDelegate(this);
        return pause;
    });
}

void GameLayer::pauseLayerHomeAction() {
    if (auto* pause = _dialogs.find<PauseLayer>()) pause->dismiss();
    // leaveToMenu runs on this layer's own action, kPauseDismissTime after the dismissal starts.
    runAfter(this, kPauseDismissTime, [this] { leaveToMenu(); });
}

void GameLayer::showBuyTools(int propType) {
    _dialogs.open(kZPopup, [this, propType] {
        BuyToolsLayer* buy = BuyToolsLayer::create(propType);
        if (buy) buy->setDelegate(this);
        return buy;
    });
}

void GameLayer::buyToolsLayerDidBuyProp(int propType) {
    if (auto* buy = _dialogs.find<BuyToolsLayer>()) buy->dismiss(true);
    // The bottom bar's count for the bought prop is refreshed once the purchase dialog has been
    // told to go.
    if (_bottomLayer) _bottomLayer->refreshPropCount(propType, true);
}

void GameLayer::buyToolsLayerGetGoldAction() {
    _dialogs.open(StoreAlertLayer::kZOrder,
                  [] { return StoreAlertLayer::create(__String::create(StoreAlertLayer::kSourcePlay)); });
}

void GameLayer::showPickGiftBox() {
    _dialogs.open(kZPickGiftBox, [this] {
        PickGiftBoxLayer* pick = PickGiftBoxLayer::create();
        if (pick) pick->setDelegate(this);
        return pick;
    });
}

void GameLayer::pickGiftBoxLayerDidPickBox(int boxIndex, int amount) {
    // The opening box is opened before the picker is dismissed.
    showOpenGiftBox(boxIndex, amount);
    if (auto* pick = _dialogs.find<PickGiftBoxLayer>()) pick->dismiss();
    EventLog::logEventLabel("GiftBox", "Pick");
}

void GameLayer::showOpenGiftBox(int boxIndex, int amount) {
    _dialogs.open(kZOpenGiftBox, [boxIndex, amount] { return OpenGiftBoxLayer::create(boxIndex, amount); });
}

void GameLayer::showMysteryBox() {
    _dialogs.open(kZMysteryBox, [] { return MysteryBoxLayer::create(__String::create("GameLayer")); });
}

void GameLayer::showMysteryBoxLock() {
    _dialogs.open(kZMysteryBox, [] { return MysteryBoxLockLayer::create(__String::create("GameLayer")); });
}

void GameLayer::dismissGameOverAlert() {
    // Does nothing when no alert is open. Otherwise the alert is told that gold changed before it
    // goes.
    auto* alert = _dialogs.find<AlertLayer>();
    if (!alert) return;
    alert->goldChanged();
    alert->dismiss(true);
}
