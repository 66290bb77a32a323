// The texts of the play on the top bar: the points of a selected group, the stage-clear badge, and
// the remaining-cat and play-on bonuses counted onto the score.
#include <algorithm>
#include <string>

#include "dialogs/widgets/ScoreLabel.h"
#include "game/actions/CCLabelAction.h"
#include "game/actions/CCStageClearMove.h"
#include "game/actions/CCStageClearScale.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/sound/GameSound.h"
#include "game/text/GameText.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/bars/TopInfoLayerLayout.h"

USING_NS_CC;
using namespace top_info_layout;

namespace {

// The last bonus shown while remaining cats explode; one bar exists at a time.
int lastRemainingBonus = 0;

// For a count of 3, the text is CatPoints1 + "3" + CatPoints2 + getScoreForStars(3) + CatPoints3.
std::string selectionPointsText(int count) {
    return gameText("CatPoints1") + std::to_string(count) + gameText("CatPoints2") +
           std::to_string(QVGameData::getScoreForStars(count)) + gameText("CatPoints3");
}

std::string bonusText(int bonus) {
    return gameText("BonusScore1") + std::to_string(bonus) + gameText("BonusScore2");
}

std::string remainText(int remaining) {
    // RemainCats2 is used for two or more, and RemainCats3 for one, zero or less.
    return gameText("RemainCats1") + std::to_string(remaining) +
           gameText(remaining >= 2 ? "RemainCats2" : "RemainCats3");
}

// The dark rim of the bars' art, so the white texts read on the pale play area too.
constexpr Color3B kPlayTextRim{58, 31, 77};
// This stroke width is in art units; playText scales it by phoneValue.
constexpr float kPlayTextRimInArt = 5;

LabelTTF* playText(const std::string& string, float fontSize) {
    LabelTTF* label = LabelTTF::create(string, kFontName, fontSize);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->enableStroke(kPlayTextRim, phoneValue(kPlayTextRimInArt));
    return label;
}

// The node fades out and leaves; the field no longer refers to it.
template <class NodeType> void fadeAway(NodeType*& node, float seconds, bool stopFirst = false) {
    // A null field does nothing. stopFirst ends the node's running actions first, so an earlier
    // sequence cannot remove it or touch the field while it fades.
    if (!node) return;
    if (stopFirst) node->stopAllActions();
    node->runAction(Sequence::create(FadeOut::create(seconds), RemoveSelf::create(), nullptr));
    // The field is cleared before the fade ends, so a new show can create a fresh node while the
    // old one is still fading.
    node = nullptr;
}

template <class NodeType> void removeNow(NodeType*& node) {
    // Removes the node at once, with no fade, and clears the field even when it was already null.
    if (node) node->removeFromParent();
    node = nullptr;
}

} // namespace

void TopInfoLayer::showSelectionPoints(int count) {
    // Any earlier text is removed at once, so only one selection text is shown.
    removeNow(_selectionText);
    _selectionText = playText(selectionPointsText(count), phoneValue(40));
    // _selectionPointsFloor is in world space. It is converted into this layer's space and raised
    // by half the font size, so the text's lower half stays above it.
    const float lowest =
        convertToNodeSpace(Vec2(0, _selectionPointsFloor)).y + _selectionText->getFontSize() / 2;
    // The text sits selectionPreviewBelowBar under the layer unless the floor is higher. With a
    // below-bar value of 30 and a font of 40, a converted floor of -80 gives -60, and -30 wins. A
    // floor of -30 gives -10, and -10 wins.
    _selectionText->setPosition(
        Vec2(getContentSize().width / 2, std::max(-selectionPreviewBelowBar(), lowest)));
    _selectionText->setScale(0);
    addChild(_selectionText, 0);
    // The text grows faster (0.1 s instead of 0.2 s) when the one-click setting is on.
    const float growTime = DataSource::getInstance()->getAppSetting()->isOneClicked() ? 0.1f : 0.2f;
    // The callback compares the field with the captured label. A newer text shown in the meantime
    // keeps its field, and the captured label is removed either way.
    LabelTTF* shown = _selectionText;
    _selectionText->runAction(Sequence::create(ScaleTo::create(growTime, 1.0f), DelayTime::create(3.0f),
                                               FadeOut::create(1.0f), CallFunc::create([this, shown] {
                                                   if (_selectionText == shown) _selectionText = nullptr;
                                                   shown->removeFromParent();
                                               }),
                                               nullptr));
}

void TopInfoLayer::hideSelectionPoints() {
    // Stops the grow, hold and fade sequence first, so its callback does not also run on this
    // label.
    fadeAway(_selectionText, 1.0f, true);
}

void TopInfoLayer::showStageClear() {
    removeNow(_stageClearBadge);
    const Size window = Director::getInstance()->getWinSize();
    _stageClearBadge = frameSprite("GameText/StageClear.png");
    _stageClearBadge->setAnchorPoint(Vec2(0.5f, 0.5f));
    _stageClearBadge->setPosition(
        fromWindow(window.width / 2, window.height / 2 - stageClearStartBelowCentre()));
    // The badge starts invisible at three times its size. It then lands: CCStageClearScale runs
    // with a 0.4 s fade to full opacity, eased in at rate 3. It holds for one second, then shrinks
    // to 0.3 while moving to stageClearCorner() over 0.3 s.
    _stageClearBadge->setScale(3.0f);
    _stageClearBadge->setOpacity(0);
    addChild(_stageClearBadge, 0);
    auto* land = EaseIn::create(
        Spawn::create(CCStageClearScale::create(0.4f, 0.8f), FadeTo::create(0.4f, 255), nullptr), 3.0f);
    auto* toCorner =
        Spawn::create(EaseSineInOut::create(ScaleTo::create(0.3f, 0.3f)),
                      EaseSineInOut::create(CCStageClearMove::create(0.3f, stageClearCorner())), nullptr);
    _stageClearBadge->runAction(Sequence::create(land, DelayTime::create(1.0f), toCorner, nullptr));
}

void TopInfoLayer::showRemainingBonus(int remaining) {
    removeNow(_bonusText);
    removeNow(_remainText);
    const Size window = Director::getInstance()->getWinSize();
    // The bonus text starts from getStageEndBonus(0). updateRemainingBonus later writes the
    // current bonus into it.
    _bonusText = playText(bonusText(QVGameData::getStageEndBonus(0)), phoneValue(60));
    // The text rests at 0.8 so that the pulse in updateRemainingBonus, up to 1.0 and back to 0.8,
    // returns to this size.
    _bonusText->setScale(0.8f);
    _bonusText->setPosition(fromWindow(window.width / 2, window.height / 2 - bonusTextBelowCentre()));
    addChild(_bonusText, 0);
    _remainText = playText(remainText(remaining), remainTextFontSize());
    _remainText->setPosition(fromWindow(window.width / 2, window.height / 2 - remainTextBelowCentre()));
    addChild(_remainText, 0);
    _remainText->runAction(Blink::create(0.7f, 5));
}

void TopInfoLayer::updateRemainingBonus(int bonus) {
    // The pulse and sound run only when the bonus is or was above zero and the text exists.
    // Repeated updates of 0 stay silent, but a drop from 200 to 0 still pulses once.
    if ((bonus > 0 || lastRemainingBonus > 0) && _bonusText) {
        _bonusText->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.1f, 1.0f)),
                                               EaseSineIn::create(ScaleTo::create(0.12f, 0.8f)), nullptr));
        _bonusText->setString(bonusText(bonus));
        GameSound::getInstance()->playEliminateEffect(1);
    }
    // The bonus is recorded even when no text exists, so the next update compares against it.
    lastRemainingBonus = bonus;
}

// The score counts up while the bonus counts down onto it. The count writes only the label's
// text, so the label then takes the score as its value: the next count starts from there, not
// from the value it had before the bonus.
void TopInfoLayer::countScoreAfterBonus(float seconds) {
    // Without a score label nothing counts. Callers still get their duration back.
    if (!_scoreLabel) return;
    // Ends any earlier count before the new one starts from the shown value.
    _scoreLabel->stopCounting();
    _scoreLabel->runAction(Sequence::create(
        DelayTime::create(1.0f),
        CCLabelAction::create(_scoreLabel->getShownValue(), _game->getScore(), true, seconds),
        CallFunc::create([this] { _scoreLabel->setValue(_game->getScore(), false); }), nullptr));
}

float TopInfoLayer::countInRemainingBonus(int bonus) {
    // seconds is bonus / 500, but at least 0.5. A bonus of 2000 gives 4 s, and a bonus of 100
    // gives 0.5 s.
    const float seconds = std::max(static_cast<float>(bonus) / 500.0f, 0.5f);
    if (_bonusText) {
        auto* count = CCLabelAction::create(bonus, 0, false, seconds);
        count->setBonusFormat(true);
        // The target is the layer's horizontal centre, countInBelowBar below its bottom edge,
        // where the score is counted into.
        const Vec2 scorePoint(getContentSize().width / 2, -countInBelowBar());
        _bonusText->runAction(Sequence::create(DelayTime::create(0.5f),
                                               EaseSineInOut::create(MoveTo::create(0.5f, scorePoint)), count,
                                               nullptr));
    }
    countScoreAfterBonus(seconds);
    // Both the text and the score finish 1 + seconds after this call, and the return adds one more
    // second. A bonus of 2000 returns 6.
    return seconds + 2.0f;
}

void TopInfoLayer::showPlayOnBonus(int bonus, Vec2 from) {
    removeNow(_playOnBonusLabel);
    // Creation can fail. The field is then null, so countInPlayOnBonus skips the label but still
    // counts the score.
    _playOnBonusLabel = quoveras::QVLabelSpriteFrame::create(std::to_string(bonus).c_str(), "ScoreNumber/",
                                                             sheets::kScoreDigits.texture);
    if (!_playOnBonusLabel) return;
    _playOnBonusLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    _playOnBonusLabel->setScale(1.5f);
    // from is taken in world space.
    _playOnBonusLabel->setPosition(convertToNodeSpace(from));
    addChild(_playOnBonusLabel, 0);
}

float TopInfoLayer::countInPlayOnBonus(int bonus) {
    // Over 9999 the count time is capped at 1 s. A bonus of 20000 gives 1 s instead of 40, and a
    // bonus of 300 gives 0.6 s.
    const float seconds = std::max(bonus > 9999 ? 1.0f : static_cast<float>(bonus) / 500.0f, 0.5f);
    if (_playOnBonusLabel) {
        auto* count = CCLabelAction::create(bonus, 0, true, seconds);
        count->setBonusFormat(true);
        const Vec2 scorePoint(getContentSize().width / 2, -countInBelowBar());
        _playOnBonusLabel->runAction(Sequence::create(DelayTime::create(0.5f),
                                                      EaseSineInOut::create(MoveTo::create(0.5f, scorePoint)),
                                                      count, nullptr));
    }
    countScoreAfterBonus(seconds);
    return seconds + 2.0f;
}

void TopInfoLayer::removeBonusText() {
    fadeAway(_bonusText, 0.2f);
}

void TopInfoLayer::removePlayOnBonus() {
    fadeAway(_playOnBonusLabel, 0.2f);
}

// Refreshes the score and target, then fades the bonus text, the remaining-cat text and the badge
// over 0.2 s each. fadeAway clears each field.
void TopInfoLayer::clearStageEndInfo() {
    refreshScore(false);
    startScoreCounting();
    refreshTarget();
    removeBonusText();
    fadeAway(_remainText, 0.2f);
    fadeAway(_stageClearBadge, 0.2f);
}
