/*
 * Lays out, animates and routes the main menu. Positions come from the window size less the banner
 * height and the top inset, and layoutForBanner moves the items when the banner shows or hides.
 * playEnterAnimation fades the items in and schedules onEnterAnimationFinished; leaveWith disables
 * the menu and runs the next step once the exit fade ends, and both scene changes pass through
 * unloadResources. The buttons open their dialogs through _dialogs, and tick keeps the lucky spin
 * red point current and frees unused textures.
 */
#include "dialogs/guide/GuideLayer.h"
#include "dialogs/language/LanguageLayer.h"
#include "dialogs/mystery/MysteryBoxLayer.h"
#include "dialogs/mystery/MysteryBoxLockLayer.h"
#include "dialogs/rate/RateUsLayer.h"
#include "dialogs/spin/LuckySpinLayer.h"
#include "dialogs/store/StoreAlertLayer.h"
#include "game/actions/RunAfter.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/layout/MenuParts.h"
#include "game/layout/ScreenGoldBars.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/PlayOn.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "game/text/GameText.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "screens/history/HistoryRecordLayer.h"
#include "screens/mainmenu/MainMenuLayer.h"
#include "screens/mainmenu/MainMenuLayout.h"
#include "screens/play/GameLayer.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguageFitSprite.h"

USING_NS_CC;
using MainMenuLayout::art;
using MainMenuLayout::perDevice;

namespace {

using animation_ids::kMysteryBoxArmature;
constexpr int kLuckySpinZ = 5;
constexpr int kSettingZ = 4;
constexpr int kMysteryBoxZ = 7;
constexpr int kMysteryBoxLockZ = 8;
// Items wait 1 s, then fade in over 1 s, finishing 2 s after entry, which matches the longer wait
// in playEnterAnimation.
constexpr float kEnterFadeDelay = 1.0f;
constexpr float kEnterFadeTime = 1.0f;

__String* menuSource() {
    return __String::create("MainMenu");
}

} // namespace

// Layout.

float MainMenuLayer::bannerHeight() {
    // Zero while no banner shows, so positions fall back to the full window.
    return NativeBridge::isBannerDisplayed() ? NativeBridge::getBannerHeight() : 0;
}

Vec2 MainMenuLayer::highScoreBoardPosition() const {
    const float height = Director::getInstance()->getWinSize().height;
    // 4 art px from the left and 16 art px below the window top, further lowered by the banner and
    // the top inset.
    return Vec2(art(4), height - art(16) - bannerHeight() - NativeBridge::getTopInset());
}

Vec2 MainMenuLayer::goldItemPosition() const {
    return screenGoldBarCentre(GoldScreen::MainMenu);
}

Vec2 MainMenuLayer::logoPosition() const {
    const Size win = Director::getInstance()->getWinSize();
    // The logo drops by only half the banner height: a 100 px banner lowers it by 50.
    return Vec2(win.width / 2,
                win.height - perDevice(300, 300, 360) - bannerHeight() / 2 - NativeBridge::getTopInset());
}

float MainMenuLayer::moonY() const {
    return Director::getInstance()->getWinSize().height - art(120) - bannerHeight() / 2;
}

// The three values are art-pixel offsets from the window top for device classes 6, 7 and 8,
// lowered by half the banner height.
float MainMenuLayer::mainButtonY(float class6, float class7, float class8) const {
    return Director::getInstance()->getWinSize().height - perDevice(class6, class7, class8) -
           bannerHeight() / 2;
}

void MainMenuLayer::layoutForBanner() {
    // Null nodes are skipped; every move takes kBannerMoveTime.
    auto moveTo = [](Node* node, const Vec2& to) {
        if (node) node->runAction(MoveTo::create(kBannerMoveTime, to));
    };
    moveTo(_highScoreBoard, highScoreBoardPosition());
    moveTo(_goldItem, Vec2(_goldItem->getPositionX(), goldItemPosition().y));
    // The moon's target also subtracts the top inset, which moonY leaves out.
    moveTo(_moon, Vec2(_moon->getPositionX(), moonY() - NativeBridge::getTopInset()));
    moveTo(_logo, logoPosition());
    moveTo(_newGameItem, Vec2(_newGameItem->getPositionX(), mainButtonY(585, 615, 738)));
    moveTo(_continueItem, Vec2(_continueItem->getPositionX(), mainButtonY(739, 769, 895)));
    moveTo(_historyItem, Vec2(_historyItem->getPositionX(), mainButtonY(893, 928, 1052)));
    // Lets open dialogs follow the banner too.
    _dialogs.bannerMoved();
}

void MainMenuLayer::bannerAdWillShow() {
    layoutForBanner();
}

void MainMenuLayer::bannerAdWillDismiss() {
    layoutForBanner();
}

// Arrival and leaving.

std::vector<Node*> MainMenuLayer::fadingElements() const {
    // May hold null entries; callers skip them.
    return {_logo,        _highScoreBoard, _highScoreTitle,     _highScoreLabel,
            _mainLight,   _goldItem,       _newGameItem,        _continueItem,
            _historyItem, _storeItem,      _mysteryBoxOpenItem, _mysteryBoxLockItem,
            _settingItem, _luckySpinItem};
}

void MainMenuLayer::playEnterAnimation() {
    _isEntering = true;
    // The moon glides from its starting place to moonY over 1 s.
    _moon->runAction(MoveTo::create(1.0f, Vec2(_moon->getPositionX(), moonY())));
    for (Sprite* star : {_star1, _star2, _star3})
        star->runAction(FadeTo::create(1.0f, 255));
    if (_house) {
        _house->runAction(Sequence::create(
            DelayTime::create(0.5f),
            EaseExponentialOut::create(MoveTo::create(1.0f, Vec2(_house->getPositionX(), -art(4)))),
            nullptr));
    }
    for (Node* node : fadingElements()) {
        if (node)
            node->runAction(Sequence::create(DelayTime::create(kEnterFadeDelay),
                                             FadeTo::create(kEnterFadeTime, 255), nullptr));
    }
    // With a history or roulette guide pending, the guide arrives after 1 s, before the items
    // finish fading in; otherwise after the full 2 s.
    const bool earlyGuide = needsHistoryRecordGuide() || !gameUser()->getDidGuideRoulette();
    runAfter(this, earlyGuide ? 1.0f : 2.0f, [this] { onEnterAnimationFinished(); });
}

float MainMenuLayer::playExitAnimation() {
    // A second call returns 0, so leaveWith runs its next step at once without another fade.
    if (_isLeaving) return 0;
    _isLeaving = true;
    std::vector<Node*> elements = fadingElements();
    // Stars, moon, house and clouds fade out as well, though they are not part of the enter fade.
    elements.insert(elements.end(),
                    {_star1, _star2, _star3, _moon, _house, _clouds[0], _clouds[1], _clouds[2]});
    for (Node* node : elements) {
        if (node) node->runAction(FadeTo::create(kExitFadeTime, 0));
    }
    return kExitFadeTime;
}

void MainMenuLayer::leaveWith(const std::function<void()>& next) {
    _menu->setEnabled(false);
    // The next step waits exactly the exit fade time.
    runAfter(this, playExitAnimation(), next);
}

void MainMenuLayer::unloadResources() {
    // Runs once: gotoGame and gotoHistoryRecords both call it, and tick stops before the sheet and
    // textures it may use are dropped.
    if (_resourcesUnloaded) return;
    _resourcesUnloaded = true;
    unschedule(CC_SCHEDULE_SELECTOR(MainMenuLayer::tick));
    MenuParts::unloadSheet(sheets::kMainMenu.plist, sheets::kMainMenu.texture);
    Director::getInstance()->getTextureCache()->removeTextureForKey(MainMenuLayout::kLight);
    GameAnimationHelper::getInstance()->unloadArmature(kMysteryBoxArmature);
}

void MainMenuLayer::gotoGame() {
    unloadResources();
    Director::getInstance()->replaceScene(GameLayer::scene());
}

void MainMenuLayer::gotoHistoryRecords() {
    // Without history the button does nothing.
    if (!gameUser()->hasHistory()) return;
    _isLeaving = true;
    unloadResources();
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, HistoryRecordLayer::scene()));
}

void MainMenuLayer::startNewGame() {
    QVGameUser* player = gameUser();
    QVGameData* game = QVGameData::create();
    // Difficulty is reset and the next play-on made free before the board is generated from the
    // player's tier and the new game's stage.
    player->resetDifficultyState();
    PlayOn::makeNextFree(*player);
    game->generateBoard(player->getDdaTier(), game->getStage(), 0);
    player->setCurrentGame(game);
    gotoGame();
}

// Buttons.

void MainMenuLayer::onNewGame(Ref*) {
    playButtonClick();
    // With no saved game the menu leaves straight into a new game; otherwise a confirmation alert
    // tagged kTagNewGameQuestion asks first, answered in alertLayerClickedButton.
    if (!hasSavedGameInProgress()) {
        leaveWith([this] { startNewGame(); });
        return;
    }
    _dialogs.open(kTagNewGameQuestion, QVAlertLayer::kZOrder, [this] {
        QVAlertLayer* alert = QVAlertLayer::create(gameText("StartNewGame").c_str());
        if (alert) alert->setDelegate(this);
        return alert;
    });
}

void MainMenuLayer::onContinue(Ref*) {
    playButtonClick();
    // Continue does nothing without a saved game.
    if (!hasSavedGameInProgress()) return;
    leaveWith([this] { gotoGame(); });
}

void MainMenuLayer::onHistory(Ref*) {
    playButtonClick();
    gotoHistoryRecords();
}

void MainMenuLayer::onStore(Ref*) {
    playButtonClick();
    _dialogs.open(StoreAlertLayer::kZOrder, [] { return StoreAlertLayer::create(menuSource()); });
}

void MainMenuLayer::onSetting(Ref*) {
    playButtonClick();
    _dialogs.open(kSettingZ, [this] {
        SettingLayer* setting = SettingLayer::create();
        if (setting) setting->setDelegate(this);
        return setting;
    });
}

void MainMenuLayer::onLuckySpin(Ref*) {
    playButtonClick();
    openLuckySpin();
}

void MainMenuLayer::openLuckySpin() {
    _dialogs.open(kLuckySpinZ, [] { return LuckySpinLayer::create(); });
    // Any opening of the lucky spin counts as the roulette guide being done.
    gameUser()->setDidGuideRoulette(true);
}

void MainMenuLayer::onMysteryBox(Ref*) {
    playButtonClick();
    openMysteryBox();
}

void MainMenuLayer::openMysteryBox() {
    _dialogs.open(kMysteryBoxZ, [] { return MysteryBoxLayer::create(menuSource()); });
}

void MainMenuLayer::onMysteryBoxLock(Ref*) {
    playButtonClick();
    _dialogs.open(kMysteryBoxLockZ, [] { return MysteryBoxLockLayer::create(menuSource()); });
}

// The once-a-second update.

void MainMenuLayer::tick(float) {
    updateLuckySpinRedPoint();
    quoveras::QVResourcesManager::getInstance()->removeUnusedTextures();
}

void MainMenuLayer::updateLuckySpinRedPoint() {
    // The red point is left alone during the enter and exit animations.
    if (_isEntering || _isLeaving) return;
    const bool shown = _luckySpinRedPoint && _luckySpinRedPoint->isVisible();
    // When the roulette video cannot be played the point is hidden, whatever the ad state.
    if (!gameUser()->canPlayRouletteVideo()) {
        if (shown) _luckySpinRedPoint->setVisible(false);
        return;
    }
    // Once checked, the point stays as it is until onVideoAdsDidDismiss clears the flag.
    if (_luckySpinRedPointChecked) return;
    if (!NativeBridge::isVideoAdAvailable()) {
        if (shown) _luckySpinRedPoint->setVisible(false);
        return;
    }
    // A fresh point replaces any hidden one, at 80% of the button's width and 70% of its height: a
    // 100 by 80 button puts it at (80, 56).
    if (!shown) {
        if (_luckySpinRedPoint) _luckySpinRedPoint->removeFromParent();
        _luckySpinRedPoint = MenuParts::frameSprite("MainMenu/luckySpinRedPoint.png");
        const Size size = _luckySpinItem->getContentSize();
        _luckySpinRedPoint->setPosition(Vec2(0.8f * size.width, 0.7f * size.height));
        _luckySpinItem->addChild(_luckySpinRedPoint, 2);
    }
    _luckySpinRedPointChecked = true;
}

// The back key.

void MainMenuLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    // The back key is ignored while animating; open dialogs answer it first, and only when none
    // does is shared data saved.
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK || _isEntering || _isLeaving) return;
    if (!_dialogs.answerBackKey()) DataSource::saveShared();
}
