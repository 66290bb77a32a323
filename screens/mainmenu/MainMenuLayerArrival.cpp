/*
 * Runs the main menu's arrival and answers its dialogs and notifications. onEnter shows the
 * banner, starts the menu music and subscribes this layer to gold, rating, language, video-ad and
 * mystery-box notifications, which onExit removes together. After the transition,
 * onEnterTransitionDidFinish starts the enter animation and chooses among the new-user gift, a
 * pending guide and an interstitial ad. When the animation ends, onEnterAnimationFinished opens at
 * most one guide and enables the menu. Dialogs opened through _dialogs call back into the delegate
 * methods here for alert answers, settings, claimed gold and guide buttons.
 */
#include "dialogs/guide/GuideLayer.h"
#include "dialogs/language/LanguageLayer.h"
#include "dialogs/mystery/MysteryBoxLayer.h"
#include "dialogs/rate/RateUsLayer.h"
#include "game/actions/RunAfter.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/events/GameNotifications.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "game/records/QVGameUser.h"
#include "game/records/Wallet.h"
#include "game/sound/GameSound.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/bars/GoldBarSprite.h"
#include "screens/mainmenu/MainMenuLayer.h"
#include "screens/mainmenu/MainMenuLayout.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguageFitSprite.h"

USING_NS_CC;
using MainMenuLayout::art;

namespace {

// Menu track, played at 0.7 on entry and at 0.5 after the mystery box check notification.
constexpr int kMenuMusic = 1;
constexpr float kMenuMusicVolume = 0.7f;
constexpr float kMenuMusicVolumeAfterBox = 0.5f;
// The banner sits at 79% of the top inset, so an inset of 40 places it 31.6 down.
constexpr float kBannerInsetShare = 0.79f;
// The platform whose players rate inside the game instead of on the store page.
constexpr int kInGameRatePlatform = 21;
constexpr int kRateUsZ = 300;
constexpr int kLanguageZ = 5;
constexpr int kNewUserZ = 6;
// Fourteen coins, each launched 0.02 s after the one before, so the last starts 0.26 s after the
// first.
constexpr int kGoldCoins = 14;
constexpr float kGoldCoinInterval = 0.02f;
constexpr int kGoldFlyZ = 7;
using animation_ids::kMysteryBoxArmature;

QVAppInfo* appInfo() {
    return DataSource::getInstance()->getAppInfo();
}

void showMenuBanner() {
    NativeBridge::showBannerAd(true, NativeBridge::getTopInset() * kBannerInsetShare);
}

// True when the player has already rated or runs on another platform, so only an unrated player on
// platform 21 gets RateUsLayer.
bool rateOnStorePage() {
    return appInfo()->isRated() || NativeBridge::getPlatformCode() != kInGameRatePlatform;
}

} // namespace

// Wanted only while the player has history and has not yet seen the history-record guide.
bool MainMenuLayer::needsHistoryRecordGuide() {
    QVGameUser* player = gameUser();
    return !player->getDidGuideHistoryRecord() && player->hasHistory();
}

// Every observer added here targets this layer and is removed at once in onExit.
void MainMenuLayer::onEnter() {
    QVAdLayer::onEnter();
    showMenuBanner();
    GameSound::getInstance()->playBackgroundMusic(kMenuMusic, kMenuMusicVolume);
    __NotificationCenter* center = __NotificationCenter::getInstance();
    // Both the magic fish and purchase notifications lead to the same gold refresh.
    center->addObserver(this, callfuncO_selector(MainMenuLayer::onGoldChanged), kNotificationDidGetMagicFish,
                        nullptr);
    center->addObserver(this, callfuncO_selector(MainMenuLayer::onGoldChanged),
                        kNotificationDidPurchaseProduct, nullptr);
    center->addObserver(this, callfuncO_selector(MainMenuLayer::onRatedUs), kNotificationDidRateUs, nullptr);
    center->addObserver(this, callfuncO_selector(MainMenuLayer::onLanguageLayerDidDismiss),
                        kNotificationLanguageLayerDidDismiss, nullptr);
    center->addObserver(this, callfuncO_selector(MainMenuLayer::onVideoAdsDidDismiss),
                        NativeBridge::kNotificationVideoAdsDidDismiss, nullptr);
    center->addObserver(this, callfuncO_selector(MainMenuLayer::onCheckMysteryBox),
                        kNotificationCheckMysteryBox, nullptr);
}

void MainMenuLayer::onExit() {
    QVAdLayer::onExit();
    __NotificationCenter::getInstance()->removeAllObservers(this);
}

void MainMenuLayer::onEnterTransitionDidFinish() {
    QVAdLayer::onEnterTransitionDidFinish();
    playEnterAnimation();
    QVGameUser* player = gameUser();
    // Outside the EU region the privacy policy counts as accepted without asking.
    if (!NativeBridge::isEuropeanUnionRegion()) player->setDidPrivacyPolicyAccept(true);
    // A player who has not had the new-user gold gets the gift layer, and both the interstitial
    // and the guides are turned off for this visit so neither covers it.
    if (!player->getDidRewardsGoldOfNewUser()) {
        _showInterstitialOnEnter = false;
        _guidesEnabled = false;
        showNewUserLayer();
    } else if (needsHistoryRecordGuide() || !player->getDidGuideRoulette() ||
               (!player->getDidGuideMysteryBox() && !player->getDidGainMysteryBox())) {
        // These are the same three conditions onEnterAnimationFinished checks, so an arrival that
        // will show a guide shows no interstitial.
        _showInterstitialOnEnter = false;
    }
    if (_showInterstitialOnEnter) NativeBridge::showInterstitialAd();
    appInfo()->setFirstLaunch(false);
    // Preloads a video ad when none is ready.
    if (!NativeBridge::isVideoAdAvailable()) NativeBridge::prepareVideoAd();
}

void MainMenuLayer::onEnterAnimationFinished() {
    QVGameUser* player = gameUser();
    // Guides are checked in priority order, history record, lucky spin, then mystery box, and only
    // the first pending one opens on this arrival.
    if (_guidesEnabled) {
        if (needsHistoryRecordGuide())
            showGuide(GuideLayer::kGuideHistoryRecord);
        else if (!player->getDidGuideRoulette())
            showGuide(GuideLayer::kGuideLuckySpin);
        else if (!player->getDidGuideMysteryBox() && !player->getDidGainMysteryBox())
            showGuide(GuideLayer::kGuideMysteryBox);
    }
    // The menu is enabled only here, so taps during the enter animation do nothing; clearing
    // _isEntering also lets tick and the back key act again.
    _menu->setEnabled(true);
    _isEntering = false;
}

void MainMenuLayer::showGuide(int guideType) {
    // No guide opens over the new-user gift.
    if (_dialogs.isOpen<NewUserLayer>()) return;
    _dialogs.open(GuideLayer::kZOrder, [this, guideType] {
        if (guideType == GuideLayer::kGuideMysteryBox) {
            // Both mystery box items are hidden while the mystery box guide is up.
            if (_mysteryBoxOpenItem) _mysteryBoxOpenItem->setVisible(false);
            if (_mysteryBoxLockItem) _mysteryBoxLockItem->setVisible(false);
        }
        GuideLayer* guide = GuideLayer::create(guideType);
        // The factory may return null; the delegate is set only on a created layer.
        if (guide) guide->setDelegate(this);
        return guide;
    });
}

void MainMenuLayer::showNewUserLayer() {
    _dialogs.open(kNewUserZ, [this] {
        NewUserLayer* gift = NewUserLayer::create();
        if (gift) gift->setDelegate(this);
        return gift;
    });
}

void MainMenuLayer::showRateUsLayer() {
    // Registered under kTagRateUs at z 300, above the other menu dialogs.
    _dialogs.open(kTagRateUs, kRateUsZ, [] { return RateUsLayer::create(__String::create("MainMenu")); });
}

// Dialog answers.

void MainMenuLayer::alertLayerClickedButton(QVAlertLayer* alert, int buttonTag) {
    const bool yes = buttonTag == QVAlertLayerDelegate::kButtonYes;
    // On yes, a game in progress is saved to history first, and the new game starts through
    // runAfter with no delay instead of inside this alert callback.
    if (alert->getTag() == kTagNewGameQuestion) {
        if (!yes) return;
        // Marks the menu as leaving so the red-point update and back key stop while the new game
        // is built.
        _isLeaving = true;
        if (gameUser()->getCurrentGame()) gameUser()->saveCurrentGameToHistory();
        runAfter(this, 0, [this] { startNewGame(); });
    } else if (alert->getTag() == kTagRateUs) {
        // No shows the interstitial if this arrival allowed one; yes either opens the store page
        // and records the rating or opens the in-game rate layer.
        if (!yes) {
            if (_showInterstitialOnEnter) NativeBridge::showInterstitialAd();
        } else if (rateOnStorePage()) {
            appInfo()->setRated(true);
            NativeBridge::openRateUrl();
        } else {
            showRateUsLayer();
        }
    }
}

void MainMenuLayer::settingLayerRateUsAction() {
    // Same choice as the alert's yes branch, without the interstitial on refusal.
    if (!rateOnStorePage()) return showRateUsLayer();
    NativeBridge::openRateUrl();
    appInfo()->setRated(true);
}

void MainMenuLayer::settingLayerLanguageAction() {
    _dialogs.open(kLanguageZ, [] { return LanguageLayer::create(); });
}

void MainMenuLayer::newUserLayerDidClaimGold(Vec2 worldPoint) {
    // The gold item's left edge plus 37 art px, in menu space, converted to world space as the
    // coins' target.
    const Vec2 coinInMenu(_goldItem->getPositionX() - _goldItem->getContentSize().width / 2 + art(37),
                          _goldItem->getPositionY());
    const Vec2 target = _menu->convertToWorldSpace(coinInMenu);
    // Coins start 50 art px below the point where the gift was claimed.
    const Vec2 start(worldPoint.x, worldPoint.y - art(50));
    float duration = 0;
    for (int coin = 0; coin < kGoldCoins; ++coin)
        duration = GoldBarSprite::showGoldFlyAction(coin * kGoldCoinInterval, this, start, target, kGoldFlyZ);
    runAfter(this, duration + 0.2f, [this] { onGoldFlyFinished(); });
}

void MainMenuLayer::onGoldFlyFinished() {
    // The reward is announced only after the coins have landed, then the gift layer closes.
    Wallet::announceReward();
    if (auto* gift = _dialogs.find<NewUserLayer>()) gift->dismiss(true);
}

void MainMenuLayer::guideLayerHistoryRecordAction() {
    gotoHistoryRecords();
}

void MainMenuLayer::guideLayerLuckySpinAction() {
    if (auto* guide = _dialogs.find<GuideLayer>()) guide->dismiss();
    openLuckySpin();
}

void MainMenuLayer::guideLayerMysteryBoxAction() {
    if (auto* guide = _dialogs.find<GuideLayer>()) {
        guide->dismiss();
        // The armature is unloaded only when the guide was actually open.
        GameAnimationHelper::getInstance()->unloadArmature(kMysteryBoxArmature);
    }
    openMysteryBox();
}

// Notifications.

void MainMenuLayer::onGoldChanged(Ref*) {
    refreshGold();
}

void MainMenuLayer::onRatedUs(Ref*) {
    // The store item is rebuilt by addStoreItem at its old position and set opaque straight away
    // instead of waiting for the enter fade.
    const Vec2 position = _storeItem->getPosition();
    _storeItem->removeFromParent();
    addStoreItem();
    _storeItem->setPosition(position);
    _storeItem->setOpacity(255);
}

void MainMenuLayer::onLanguageLayerDidDismiss(Ref*) {
    // After a language change the high-score digits are re-placed and the lock item is rebuilt for
    // the current mystery box level, keeping its visibility.
    if (_highScoreLabel) placeHighScoreDigits();
    if (!_mysteryBoxLockItem) return;
    const bool visible = _mysteryBoxLockItem->isVisible();
    _mysteryBoxLockItem->removeFromParent();
    _mysteryBoxLockItem = nullptr;
    _mysteryBoxLockItem = createMysteryBoxLockItem(gameUser()->getLevelForMysteryBox());
    _mysteryBoxLockItem->setOpacity(255);
    _mysteryBoxLockItem->setVisible(visible);
}

void MainMenuLayer::onVideoAdsDidDismiss(Ref*) {
    // Clearing the flag makes the next tick check for a video ad again before showing the lucky
    // spin red point.
    _luckySpinRedPointChecked = false;
}

void MainMenuLayer::onCheckMysteryBox(Ref*) {
    // Returns the music at the lower volume, rechecks the mystery box and brings the banner back.
    GameSound::getInstance()->playBackgroundMusic(kMenuMusic, kMenuMusicVolumeAfterBox);
    checkMysteryBox(true);
    showMenuBanner();
}
