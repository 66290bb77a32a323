/*
 * Runs a stage from its start to its end. showStageStart slides the stage and target banners in
 * and starts the board's entrance, and onStageReady then ends at once a stage with no move left,
 * or shows at most one opening notice. When the board has no moves, starLayerNoMoreMoves adds the
 * end bonus and decides between game over and a cleared stage. For a cleared stage it moves _game
 * on, saves, and updates the records and the mystery-box level. After the remaining bonus has
 * settled, a game-over alert or the stage-clear dialog follows, and from there the next stage
 * rebuilds the board, or the game over spins its image, removes the board and slides out the HUD.
 * Gift-box offers and the mystery-box button are timed by actions tagged on this layer, so the
 * hide paths can stop them.
 */
#include <string>

#include "dialogs/success/GameSuccessLayer.h"
#include "game/actions/RunAfter.h"
#include "game/board/StarLayer.h"
#include "game/difficulty/Difficulty.h"
#include "game/layout/PhoneValue.h"
#include "game/model/QVGameData.h"
#include "game/records/DailyVideos.h"
#include "game/records/DataSource.h"
#include "game/records/PlayOn.h"
#include "game/records/QVAppInfo.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "game/text/GameText.h"
#include "screens/play/GameLayer.h"
#include "services/analytics/EventLog.h"
#include "services/bridge/NativeBridge.h"

USING_NS_CC;

namespace {

constexpr const char* kBannerFont = "FZCuYuan-M03S";
// Sizes and offsets in art units, scaled for the screen by phoneValue.
constexpr float kStageFontInArt = 60.0f;
constexpr float kTargetFontInArt = 40.0f;
constexpr float kStageOffsetInArt = 20.0f;
constexpr float kTargetOffsetInArt = 32.0f;
constexpr float kGameOverOffsetInArt = 40.0f;
// The stage banner takes 0.8 s in, stays 1.5 s and takes 0.8 s out, 3.1 s in all. The target
// banner waits 0.8 s, takes 0.5 s in, stays 1.0 s and takes 0.8 s out, also 3.1 s.
constexpr float kBannerInTime = 0.8f;
constexpr float kBannerOutTime = 0.8f;
constexpr float kStageLabelStay = 1.5f;
constexpr float kTargetLabelDelay = 0.8f;
constexpr float kTargetLabelInTime = 0.5f;
constexpr float kTargetLabelStay = 1.0f;
// Seconds to wait before the stage end goes on when there is no remaining bonus to count in.
constexpr float kNoBonusSettleTime = 2.0f;
constexpr float kGameOverAlertDelay = 0.3f;
constexpr float kNextStageDelay = 0.1f;
constexpr float kGameOverTurnTime = 1.0f;
constexpr float kGameOverStay = 3.0f;
constexpr float kGameOverFadeTime = 0.7f;
// An offer appears 15 s after it is scheduled and is hidden 7 s later, at 22 s.
constexpr float kGiftBoxOfferDelay = 15.0f;
constexpr float kGiftBoxOfferShown = 7.0f;
constexpr float kMysteryBoxShown = 7.0f;
// Gift boxes are offered from stage 3, up to 25 opened a day. Mystery-box checks start at stage 5
// and recur every 5 levels.
constexpr int kGiftBoxFromStage = 3;
constexpr int kGiftBoxesPerDay = 25;
constexpr int kMysteryBoxFromStage = 5;
constexpr int kMysteryBoxEvery = 5;
// Highest level from which clearing a stage may show an interstitial ad.
constexpr int kInterstitialAfterClearFromLevel = 4;

// "%s %d %s" of two texts around a number.
std::string bannerText(const char* before, int number, const char* after) {
    return gameText(before) + " " + std::to_string(number) + " " + gameText(after);
}

} // namespace

void GameLayer::showStageStart() {
    // Everything below uses _game.
    if (!_game) return;
    const Size window = Director::getInstance()->getWinSize();
    auto* stageLabel = LabelTTF::create(bannerText("StageStart1", _game->getStage(), "StageStart2"),
                                        kBannerFont, phoneValue(kStageFontInArt));
    auto* targetLabel =
        LabelTTF::create(bannerText("TargetScore1", _game->getCurrentTargetScore(), "TargetScore2"),
                         kBannerFont, phoneValue(kTargetFontInArt));
    // Both labels leave to this x, the negative width of the target label.
    const float leaveX = -targetLabel->getContentSize().width;
    const Size stageSize = stageLabel->getContentSize();
    const Size targetSize = targetLabel->getContentSize();
    const float stageY = window.height / 2 + stageSize.height / 2 - phoneValue(kStageOffsetInArt);
    const float targetY = window.height / 2 - targetSize.height / 2 - phoneValue(kTargetOffsetInArt);
    // Each label starts with its centre at window.width plus half its width, just past the right
    // edge.
    for (LabelTTF* label : {stageLabel, targetLabel}) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(
            Vec2(window.width + label->getContentSize().width / 2, label == stageLabel ? stageY : targetY));
        addChild(label, kZBackground);
    }
    stageLabel->runAction(Sequence::create(
        EaseExponentialOut::create(MoveTo::create(kBannerInTime, Vec2(window.width / 2, stageY))),
        DelayTime::create(kStageLabelStay),
        EaseExponentialIn::create(MoveTo::create(kBannerOutTime, Vec2(leaveX, stageY))), RemoveSelf::create(),
        nullptr));
    targetLabel->runAction(Sequence::create(
        DelayTime::create(kTargetLabelDelay),
        EaseExponentialOut::create(MoveTo::create(kTargetLabelInTime, Vec2(window.width / 2, targetY))),
        CallFunc::create([this] { blinkTarget(); }), DelayTime::create(kTargetLabelStay),
        EaseExponentialIn::create(MoveTo::create(kBannerOutTime, Vec2(leaveX, targetY))),
        RemoveSelf::create(), nullptr));
    // The board entrance starts after kBannerTime, apart from the label actions.
    runAfter(this, kBannerTime, [this] { startBoardEntrance(); });
}

void GameLayer::startBoardEntrance() {
    disableTopButtons();
    // Without a board, onStageReady runs after no delay.
    const float landing = _starLayer ? _starLayer->playEnterAnimation() : 0.0f;
    runAfter(this, landing, [this] { onStageReady(); });
    // An interstitial is prepared during the entrance if none is ready.
    if (!NativeBridge::isInterstitialAvailable()) NativeBridge::prepareInterstitialAd();
}

void GameLayer::onStageReady() {
    // A game saved after its last move and before its stage end (a kill, a close) comes back with
    // no move left: the board's end test ends its stage now as it ends a live one, the board busy
    // and both bars refusing taps, as at any stage end.
    const bool endsAtOnce = _starLayer && _game->hasNoMoveLeft();
    // The end test runs for every stage; endsAtOnce was read before it.
    if (_starLayer) _starLayer->checkStageEnd();
    // For a stage that ends at once, the top buttons stay disabled.
    if (!endsAtOnce) enableTopButtons();
    startScoreCounting();
    QVGameUser* player = gameUser();
    // The daily reset is scheduled only while the video cool time is non-zero.
    if (player->getVideoAdCoolTimeOfDay() != 0) player->scheduleNextDailyReset();
    EventLog::logStageStart(_game->getStage());
    // A stage that ends at once gets no opening notice, though its start is still logged.
    if (endsAtOnce) return;
    QVAppInfo* info = DataSource::getInstance()->getAppInfo();
    const bool rateUsDue = info->isRateUsDue();
    // The rate-us counter moves on when due even if a notice that comes first takes its place, so
    // that rate-us is skipped.
    if (rateUsDue) info->advanceNextRateUsNum();
    showStageOpeningNotice(rateUsDue);
}

// Only the first matching notice is shown, in this order: unlock of prop 1, the gift-box guide,
// unlock of props 2 to 4, rate-us, then the mystery box.
void GameLayer::showStageOpeningNotice(bool rateUsDue) {
    QVGameUser* player = gameUser();
    if (needsUnlockNotice(1)) {
        // _unlockPending keeps scheduleGiftBoxOffer from offering while the unlock is shown.
        _unlockPending = true;
        showPropUnlock(1);
        return;
    }
    if (!player->getDidGuideGiftBox() && canOfferGiftBox()) {
        player->setDidGuideGiftBox(true);
        // Marking the box as shown keeps scheduleGiftBoxOffer from offering it again on this
        // stage.
        _game->setDidShowGiftBox(true);
        showGiftBoxGuide();
        return;
    }
    for (int prop : {2, 3, 4}) {
        if (needsUnlockNotice(prop)) {
            showPropUnlock(prop);
            return;
        }
    }
    if (rateUsDue) {
        showRateUs();
        return;
    }
    offerMysteryBox();
}

void GameLayer::reachTargetIfCleared() {
    // Acts once per stage: the cleared flag stops a second badge and sound.
    if (_game->isStageCleared() || _game->getScore() < _game->getCurrentTargetScore()) return;
    _game->setStageCleared(true);
    GameSound::getInstance()->playEffect(kSoundLevelCleared);
    showStageClearBadge();
}

void GameLayer::starLayerNoMoreMoves() {
    if (!_game) return;
    // Stars left on the board before the end bonus is added.
    const int remaining = static_cast<int>(_game->getStars()->count());
    const int stage = _game->getStage();
    QVGameUser* player = gameUser();
    _game->addScore(QVGameData::getStageEndBonus(remaining));
    const int target = _game->getCurrentTargetScore();
    // The shortfall is measured after the end bonus: with a target of 1000 and a score of 940 it
    // is 60; at or above the target it is 0.
    _shortfall = target >= _game->getScore() ? target - _game->getScore() : 0;
    _nearMiss = ::isNearMiss(_shortfall);
    if (_game->getScore() < target) {
        _game->setGameOver(true);
        // After a game over the stage does not advance.
        updateSkillScore(*player, false, stage, _shortfall, _maxGroupSize, remaining);
    } else {
        updateSkillScore(*player, true, stage, 0, _maxGroupSize, remaining);
        EventLog::logStageEnd(stage, true);
        DataSource::getInstance()->getAppInfo()->addPlayGameNum(1);
        _lastStageScore = _game->getScore();
        // The stage moves on before the records are updated, so clearing stage 4 raises the high
        // level to at least 5.
        _game->nextStage(getDifficultyTier());
        player->setCurLevel(_game->getStage());
        PlayOn::makeNextFree(*player);
        if (needsGuide(1)) {
            _unlockPending = true;
            _game->createGuideBoard();
        }
        // On disk at once, with what else this frame changes (the high score, the mystery box).
        DataSource::requestSave();
    }
    // The high-score check runs for both outcomes.
    if (_game->getScore() > player->getHighScore()) {
        player->setHighScore(_game->getScore());
        player->setNewHighScore(true);
    }
    if (_game->getStage() > player->getHighLevel()) player->setHighLevel(_game->getStage());
    updateMysteryBoxLevel();
    showRemainingBonus(remaining);
}

// Example: with the stored level 5, stage 6 and no game over, both branches store 6 and set the
// check flag. level becomes 6, and since 5 % 5 == 0 the flag and the gained flag are reset.
void GameLayer::updateMysteryBoxLevel() {
    QVGameUser* player = gameUser();
    const int stage = _game->getStage();
    const int before = player->getLevelForMysteryBox();
    if (before < stage) {
        player->setLevelForMysteryBox(stage);
        player->setNeedCheckMysteryBox(true);
    }
    int level = before;
    if (!_game->isGameOver() && before <= stage) {
        player->setLevelForMysteryBox(stage);
        level = stage;
    }
    if (level - 1 > 0 && (level - 1) % kMysteryBoxEvery == 0 && player->getNeedCheckMysteryBox()) {
        player->setNeedCheckMysteryBox(false);
        player->setDidGainMysteryBox(false);
    }
}

void GameLayer::starLayerDidFinishRemainingBonus(int bonus) {
    // A bonus of 0 waits kNoBonusSettleTime, 2 s.
    const float settle = bonus >= 1 ? countInRemainingBonus(bonus) : kNoBonusSettleTime;
    runAfter(this, settle, [this] { onStageEndSettled(); });
}

void GameLayer::onStageEndSettled() {
    clearStageEndInfo();
    if (_game->isGameOver()) {
        // The alert appears 0.3 s after the end has settled.
        runAfter(this, kGameOverAlertDelay, [this] { showGameOverAlert(); });
        return;
    }
    // The gift-box offer is cancelled and hidden before the clear dialog.
    hideGiftBox();
    showStageClearDialog();
}

void GameLayer::alertLayerGotoNextGameAction() {
    _dialogs.remove<GameSuccessLayer>();
    runAfter(this, kNextStageDelay, [this] {
        QVGameUser* player = gameUser();
        // From high level 4 up, the level-success ad is tried first, and a plain interstitial is
        // shown only if it returns false.
        if (player->getHighLevel() >= kInterstitialAfterClearFromLevel &&
            !NativeBridge::showInterstitialAdLevelSuccess())
            NativeBridge::showInterstitialAd();
        startNextStage();
    });
}

void GameLayer::startNextStage() {
    zeroStageStatistics();
    // The new board takes the old board's position, or boardPosition when there is none.
    const Vec2 position = _starLayer ? _starLayer->getPosition() : boardPosition();
    removeBoard();
    addBoard(position);
    refreshStageAndTarget();
    showStageStart();
}

void GameLayer::replayStageWithNewBoard() {
    if (!_game) return;
    zeroStageStatistics();
    showReplayedStage();
}

void GameLayer::showReplayedStage() {
    const Vec2 position = _starLayer ? _starLayer->getPosition() : boardPosition();
    removeBoard();
    addBoard(position);
    // The score is shown at once, with no counting.
    refreshScoreAtOnce();
    refreshStageAndTarget();
    // During a gold play-on no banner is shown here; addPlayOnBonus shows it after the bonus.
    if (!_game->isPlayingOn()) showStageStart();
}

void GameLayer::alertLayerGameOverAction() {
    hideGiftBox();
    // The board is locked while the game-over plays.
    if (_starLayer) _starLayer->beginAction();
    showGameOver();
}

void GameLayer::showGameOver() {
    // The game goes to history and is saved before the image shows.
    saveGameToHistory();
    EventLog::logStageEnd(_game->getStage(), false);
    GameSound::getInstance()->playEffect(kSoundGameOver);
    Sprite* image = Sprite::createWithSpriteFrameName("GameText/GameOver.png");
    // Without the image, the board and HUD go at once.
    if (!image) {
        onGameOverShown(nullptr);
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    image->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(Vec2(window.width / 2, window.height / 2 - phoneValue(kGameOverOffsetInArt)));
    image->setOpacity(0);
    image->setScale(0.0f);
    addChild(image, kZPopup);
    // The image turns 720 degrees (two turns) while it fades and scales in over 1 s, then stays 3
    // s, so onGameOverShown runs at 4 s.
    image->runAction(Sequence::create(Spawn::create(RotateBy::create(kGameOverTurnTime, 720.0f),
                                                    FadeIn::create(kGameOverTurnTime),
                                                    ScaleTo::create(kGameOverTurnTime, 1.0f), nullptr),
                                      DelayTime::create(kGameOverStay),
                                      CallFunc::create([this, image] { onGameOverShown(image); }), nullptr));
}

void GameLayer::saveGameToHistory() {
    gameUser()->saveCurrentGameToHistory();
    DataSource::saveShared();
}

void GameLayer::onGameOverShown(Sprite* gameOverImage) {
    removeBoard();
    if (gameOverImage)
        gameOverImage->runAction(
            Sequence::create(FadeTo::create(kGameOverFadeTime, 0), RemoveSelf::create(), nullptr));
    // The HUD slides out while the image fades for 0.7 s.
    slideOutHud();
}

bool GameLayer::canOfferGiftBox() const {
    if (!_game || _game->getStage() < kGiftBoxFromStage) return false;
    // startNewDayIfDue runs before today's open count is read.
    DailyVideos::startNewDayIfDue();
    return gameUser()->getOpenGiftBoxCount() < kGiftBoxesPerDay;
}

void GameLayer::scheduleGiftBoxOffer() {
    // No offer while an unlock is pending, while one is already scheduled, or once the box was
    // shown this stage.
    if (_unlockPending || _giftBoxOfferPending || !_game || _game->getDidShowGiftBox() || !canOfferGiftBox())
        return;
    _giftBoxOfferPending = true;
    Action* offer = runAction(Sequence::create(
        DelayTime::create(kGiftBoxOfferDelay), CallFunc::create([this] { showGiftBoxOffer(); }),
        DelayTime::create(kGiftBoxOfferShown), CallFunc::create([this] { hideGiftBox(); }), nullptr));
    // The tag lets hideGiftBox stop the offer before it fires.
    offer->setTag(kActionGiftBoxOffer);
}

void GameLayer::showGiftBoxOffer() {
    // An offer that fires after a game over shows nothing, and the hide at 22 s still clears the
    // pending flag.
    if (_game->isGameOver()) return;
    _game->setDidShowGiftBox(true);
    showGiftBoxButton();
}

void GameLayer::hideGiftBox() {
    if (_giftBoxOfferPending) {
        stopActionByTag(kActionGiftBoxOffer);
        _giftBoxOfferPending = false;
    }
    hideGiftBoxButton();
}

void GameLayer::offerMysteryBox() {
    QVGameUser* player = gameUser();
    // The box is offered once per stage, from stage 5, and only at or above the stored mystery-box
    // level.
    if (!_game || _game->getDidShowMysteryBox() || _game->getStage() < kMysteryBoxFromStage ||
        _game->getStage() < player->getLevelForMysteryBox())
        return;
    _game->setDidShowMysteryBox(true);
    showMysteryBoxButton();
    Action* hiding = runAfter(this, kMysteryBoxShown, [this] { hideMysteryBox(); });
    // The tag lets hideMysteryBox and the top-bar actions stop the timed hide.
    hiding->setTag(kActionMysteryBoxHide);
}

void GameLayer::hideMysteryBox() {
    stopActionByTag(kActionMysteryBoxHide);
    hideMysteryBoxButtons();
}
