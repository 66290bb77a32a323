/*
 * Answers the board's callbacks during play. While the board animates, the bars' buttons are
 * disabled, and they are enabled again when it finishes; selections show their points in the top
 * bar, and each popped group adds its score, refreshes the count and checks the stage target.
 * Groups popped by touch also feed the stage statistics, the praise and the gift-box offer; prop
 * groups do not. Score labels are added to this layer: one rises from a group's last star, and
 * another flies from each star to the top bar's score. starLayerDidSettle closes the board's
 * action and clears the pending unlock that blocks the back key.
 */
#include <algorithm>
#include <string>

#include "game/board/RemovalRecords.h"
#include "game/board/StarLayer.h"
#include "game/board/StarSprite.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/play/GameLayer.h"

USING_NS_CC;

namespace {

constexpr const char* kScoreDigits = "ScoreNumber/";
// Touch groups under 4 count as small and over 7 as big; groups of 4 to 7 count as neither.
constexpr int kSmallGroupBelow = 4;
constexpr int kBigGroupAbove = 7;
constexpr float kPopupRiseInArt = 150.0f;
constexpr float kPopupScaleInArt = 2.5f;
constexpr float kPopupRiseTime = 0.5f;
constexpr float kPopupShrinkTime = 0.7f;
constexpr float kPopupShrinkScale = 0.3f;
constexpr float kPopupFadeTime = 0.5f;
constexpr float kFlyingScaleInArt = 2.0f;
constexpr float kFlyingSpeedInArt = 800.0f;
constexpr float kFlyingEaseRate = 2.0f;
constexpr float kFlyingEndShare = 0.3f;
constexpr float kFlyingVanishTime = 1.0f;
constexpr float kFlyingVanishShare = 0.001f;
constexpr int kPraiseFrom = 8;
constexpr float kPraiseStartScale = 3.0f;
constexpr float kPraiseRiseInDesign = 50.0f;
constexpr float kPraiseInTime = 0.3f;
constexpr float kPraiseEaseRate = 5.0f;
constexpr float kPraiseBlinkTime = 0.5f;
constexpr int kPraiseBlinks = 5;
constexpr float kPraiseStay = 1.0f;
constexpr float kPraiseFadeTime = 0.7f;

// The praise image for a group popped by touch; null below the first praise.
const char* praiseImage(int count) {
    // Checked from the largest down, so 17 gives Excellent and 7 gives no praise.
    if (count >= 20) return "GameText/Fantastic.png";
    if (count >= 16) return "GameText/Excellent.png";
    if (count >= 12) return "GameText/Cool.png";
    if (count >= kPraiseFrom) return "GameText/Good.png";
    return nullptr;
}

} // namespace

void GameLayer::starLayerActionBegan() {
    disableBarButtons();
}

void GameLayer::starLayerActionEnded() {
    enableBarButtons();
}

void GameLayer::starLayerDidSelectStars(int count) {
    showSelectionPoints(count);
}

void GameLayer::starLayerDidEliminateStars(int count, bool byProp) {
    if (!_game) return;
    // The prop score is the default; a touch group replaces it with the touch score and updates
    // the statistics.
    int points = QVGameData::getScoreForPropStars(count);
    if (!byProp) {
        _maxGroupSize = std::max(_maxGroupSize, count);
        if (count < kSmallGroupBelow)
            ++_smallGroupCount;
        else if (count > kBigGroupAbove)
            ++_bigGroupCount;
        points = QVGameData::getScoreForStars(count);
    }
    // The score is raised before the count refresh and the target check, so both see the new
    // total.
    _game->setScore(_game->getScore() + points);
    refreshScoreCounting();
    reachTargetIfCleared();
}

void GameLayer::starLayerShowEliminateScore(int count, Node* lastStar, bool byProp) {
    hideSelectionPoints();
    // The popup's points use the same formula as the score just added; prop groups get neither
    // praise nor a gift-box offer.
    if (lastStar)
        showScorePopup(byProp ? QVGameData::getScoreForPropStars(count) : QVGameData::getScoreForStars(count),
                       lastStar);
    if (byProp) return;
    showPraise(count);
    scheduleGiftBoxOffer();
}

void GameLayer::showScorePopup(int points, Node* lastStar) {
    auto* label = quoveras::QVLabelSpriteFrame::create(std::to_string(points).c_str(), kScoreDigits,
                                                       sheets::kScoreDigits.texture);
    // Without a parent the last star has no world position, so no label is added.
    if (!label || !lastStar->getParent()) return;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(
        convertToNodeSpace(lastStar->getParent()->convertToWorldSpace(lastStar->getPosition())));
    addChild(label, kZPopup);
    // Rises 150 art units while growing to 2.5 with an exponential ease-out, shrinks to 0.3, then
    // fades and scales to nothing, and removes itself.
    label->runAction(Sequence::create(
        EaseExponentialOut::create(
            Spawn::create(MoveBy::create(kPopupRiseTime, Vec2(0, phoneValue(kPopupRiseInArt))),
                          ScaleTo::create(kPopupRiseTime, phoneValue(kPopupScaleInArt)), nullptr)),
        ScaleTo::create(kPopupShrinkTime, kPopupShrinkScale),
        Spawn::create(FadeTo::create(kPopupFadeTime, 0), ScaleTo::create(kPopupFadeTime, 0.0f), nullptr),
        RemoveSelf::create(), nullptr));
}

void GameLayer::showPraise(int count) {
    const char* image = praiseImage(count);
    // No sound or image for groups below 8.
    if (!image) return;
    GameSound::getInstance()->playEffect(kSoundGood);
    Sprite* praise = Sprite::createWithSpriteFrameName(image);
    if (!praise) return;
    const Size window = Director::getInstance()->getWinSize();
    praise->setScale(kPraiseStartScale);
    praise->setOpacity(0);
    praise->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Starts 50 design units above the window's centre, three times too big and clear, then
    // settles to full size.
    praise->setPosition(Vec2(window.width / 2, window.height / 2 + kPraiseRiseInDesign));
    addChild(praise, kZPraise);
    praise->runAction(
        Sequence::create(EaseIn::create(Spawn::create(ScaleTo::create(kPraiseInTime, 1.0f),
                                                      FadeTo::create(kPraiseInTime, 255), nullptr),
                                        kPraiseEaseRate),
                         Blink::create(kPraiseBlinkTime, kPraiseBlinks), DelayTime::create(kPraiseStay),
                         FadeOut::create(kPraiseFadeTime), RemoveSelf::create(), nullptr));
}

void GameLayer::starLayerDidEliminateStar(StarEliminateParam* param) {
    // A star without a sprite or parent has no position to fly from, and there is nothing to fly
    // to without a top bar.
    if (!param || !param->getStarSprite() || !param->getStarSprite()->getParent()) return;
    Vec2 target;
    if (!scoreTargetInLayer(target)) return;
    StarSprite* star = param->getStarSprite();
    auto* label = quoveras::QVLabelSpriteFrame::create(std::to_string(param->getScore()).c_str(),
                                                       kScoreDigits, sheets::kScoreDigits.texture);
    if (!label) return;
    const float scale = phoneValue(kFlyingScaleInArt);
    const Vec2 from = convertToNodeSpace(star->getParent()->convertToWorldSpace(star->getPosition()));
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(from);
    label->setScale(scale);
    // Added to this layer rather than to the clip, so the flight is drawn over the top bar's
    // region too.
    addChild(label, kZBoard);
    // The time grows with the distance, so every label flies at the same speed: 400 phone units at
    // 800 per second takes 0.5 s.
    const float time = from.distance(target) / phoneValue(kFlyingSpeedInArt);
    label->runAction(Sequence::create(
        Spawn::create(EaseOut::create(MoveTo::create(time, target), kFlyingEaseRate),
                      EaseOut::create(ScaleTo::create(time, scale * kFlyingEndShare), kFlyingEaseRate),
                      nullptr),
        ScaleTo::create(kFlyingVanishTime, scale * kFlyingVanishShare), RemoveSelf::create(), nullptr));
}

void GameLayer::starLayerDidRemoveRemainingStar(int bonus) {
    updateRemainingBonus(bonus);
}

void GameLayer::starLayerDidSettle() {
    // The board's action ends before the pending unlock is cleared, which lets the back key work
    // again.
    if (_starLayer) _starLayer->endAction();
    _unlockPending = false;
}
