/*
 * Builds a prop button from the player's prop record and keeps what it shows in step with that
 * record. initWithPropType reads the record once, builds the normal and pressed looks (or two
 * locks) and calls refreshCount. refreshCount shows either the count badge or the gold "+", going
 * by countToShow, which is the record's count less the pending uses. startCountIncrease instead
 * schedules propCountIncreaseAction, which steps _shownCount up to _targetCount and blocks taps
 * until kReenableDelay after the last step. showSelected and hideSelected pair each load of the
 * selected armature with one unload, and onExit calls hideSelected.
 */
#include "dialogs/widgets/PropSprite.h"

#include <algorithm>
#include <new>
#include <string>

#include "cocostudio/CocoStudio.h"
#include "game/actions/RunAfter.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/props/PropTable.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;

namespace {

using animation_ids::kPropIncreaseArmature;
using animation_ids::kPropSelectedArmature;
constexpr const char* kBadgeFrames = "BottomLayer/number/prop";

} // namespace

PropSprite* PropSprite::create(int propType, Ref* target, SEL_MenuHandler selector) {
    return createAutoreleased<PropSprite>(&PropSprite::initWithPropType, propType, target, selector);
}

const char* PropSprite::getIconFrameName(int propType) {
    const PropLook* look = propLookOf(propType);
    // A type that propLookOf does not know gives an empty name, not null.
    return look ? look->iconFrame : "";
}

void PropSprite::onExit() {
    hideSelected();
    MenuItemSprite::onExit();
}

bool PropSprite::initWithPropType(int propType, Ref* target, SEL_MenuHandler selector) {
    _propData = DataSource::getInstance()->getGameUser()->getPropData(propType);
    // Without a record there is no button, so create returns null, as the header states.
    if (!_propData) return false;
    // Later look-ups (the icon and its drop) use the record's ID, not the propType passed in.
    _propID = _propData->getPropID();

    // Normal and pressed need two separate sprite trees because a node has only one parent. The
    // pressed one is the same look scaled to kPressedScale.
    Sprite* normal = isLocked() ? frameSprite("BottomLayer/lock.png") : createIconSprite();
    Sprite* pressed = isLocked() ? frameSprite("BottomLayer/lock.png") : createIconSprite();
    pressed->setScale(kPressedScale);
    ccMenuCallback callback;
    // The target and selector pair is wrapped in a lambda. With either one missing, the callback
    // stays empty.
    if (target && selector) callback = [target, selector](Ref* sender) { (target->*selector)(sender); };
    if (!initWithNormalSprite(normal, pressed, nullptr, callback)) return false;
    // Locked props take no taps. refreshCount also returns early for them, so they never get a
    // badge or a "+".
    if (isLocked()) setEnabled(false);

    // The socket sits at z -2 behind the item's look, centred on it, so it shows under the icon
    // and the lock alike.
    Sprite* socket = frameSprite("BottomLayer/propLockBg.png");
    socket->setAnchorPoint(Vec2(0.5f, 0.5f));
    socket->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(socket, -2);
    refreshCount();
    return true;
}

Sprite* PropSprite::createIconSprite() const {
    Sprite* background = frameSprite("BottomLayer/propNormalBg.png");
    Sprite* icon = frameSprite(getIconFrameName(_propID));
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    const PropLook* look = propLookOf(_propID);
    // Each prop's icon is lowered by its own iconDrop, passed through phoneValue. With no look
    // entry the icon stays centred.
    const float drop = look ? phoneValue(look->iconDrop) : 0.0f;
    const Size size = background->getContentSize();
    icon->setPosition(Vec2(size.width / 2, size.height / 2 - drop));
    background->addChild(icon, 0);
    return background;
}

bool PropSprite::isLocked() const {
    return _propData && _propData->getPropState() == PropData::kLocked;
}

int PropSprite::getPropCount() const {
    return _propData ? _propData->getPropCount() : 0;
}

Node* PropSprite::getSelectedArmature() const {
    return _selectedArmature;
}

int PropSprite::countToShow() const {
    // The value is clamped at zero. With 1 owned and 2 pending uses, 1 - 2 = -1 shows as 0, which
    // brings up the gold "+".
    return std::max(getPropCount() - _pendingUses, 0);
}

void PropSprite::addPendingUse() {
    ++_pendingUses;
    refreshCount();
}

void PropSprite::settlePendingUse() {
    // A settle without a matching add is ignored, so the pending count never goes below zero.
    if (_pendingUses > 0) --_pendingUses;
    refreshCount();
}

void PropSprite::refreshCount() {
    if (isLocked()) return;
    // Both counts are set to the same value. A running increase therefore ends on its next tick:
    // ++ puts _shownCount past _targetCount, the clamp pulls it back and the schedule stops.
    _shownCount = _targetCount = countToShow();
    if (_shownCount < 1)
        showGoldAdd();
    else
        showCountBadge();
    updateCountText();
}

void PropSprite::showGoldAdd() {
    // The "+" is made on first need and kept. Later calls only toggle it against the badge.
    if (!_goldAdd) {
        _goldAdd = frameSprite("CommonResource/goldAdd.png");
        _goldAdd->setAnchorPoint(Vec2(0.73f, 0.22f));
        _goldAdd->setPosition(Vec2(getContentSize().width, 0));
        addChild(_goldAdd, 3);
    }
    _goldAdd->setVisible(true);
    if (_countBadge) _countBadge->setVisible(false);
}

void PropSprite::showCountBadge() {
    if (!_countBadge) {
        // The badge is first made with the current _shownCount, so that count has to be set before
        // this call.
        _countBadge = quoveras::QVLabelSpriteFrame::create(std::to_string(_shownCount).c_str(), kBadgeFrames,
                                                           sheets::kBottomBar.texture);
        if (!_countBadge) return;
        _countBadge->setCascadeOpacityEnabled(true);
        _countBadge->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Spacing of -1 draws the digits slightly closer together.
        _countBadge->setSpacing(-1.0f, _countBadge->getLineSpacing());
        _countBadge->setPositionY(phoneValue(13));
        alignCountBadge();
        addChild(_countBadge, 4);
    }
    _countBadge->setVisible(true);
    if (_goldAdd) _goldAdd->setVisible(false);
}

void PropSprite::updateCountText() {
    if (!_countBadge) return;
    _countBadge->setString(std::to_string(_shownCount).c_str());
    alignCountBadge();
}

// Right-aligned a little inside the button's edge, whatever the number of digits.
void PropSprite::alignCountBadge() {
    // For a 100-wide button and a 20-wide badge, the centre goes at 90 less phoneValue(2). The
    // badge's right edge stays that margin inside the button as digits are added.
    _countBadge->setPositionX(getContentSize().width - _countBadge->getContentSize().width / 2 -
                              phoneValue(2));
}

void PropSprite::startCountIncrease() {
    // The target is refreshed even while an increase runs. A second call during counting only
    // moves the goal that the running schedule heads for.
    _targetCount = countToShow();
    if (_increasing) return;
    _increasing = true;
    // Starting from zero, the "+" gives way to the badge first. The badge still shows the old
    // number until the first tick.
    if (_targetCount >= 1) showCountBadge();
    setEnabled(false);
    schedule(CC_SCHEDULE_SELECTOR(PropSprite::propCountIncreaseAction), kIncreaseStep);
}

void PropSprite::propCountIncreaseAction(float) {
    // Each tick adds one. From 2 to a target of 5 takes three ticks (0.6 s), and taps return
    // kReenableDelay after that.
    ++_shownCount;
    if (_shownCount >= _targetCount) {
        // The clamp makes a target already reached, or lowered in the meantime, end the run
        // exactly at the target.
        _shownCount = _targetCount;
        unschedule(CC_SCHEDULE_SELECTOR(PropSprite::propCountIncreaseAction));
        _increasing = false;
        runAfter(this, kReenableDelay, [this] { setEnabled(true); });
    }
    // The pop and sparkle play only when a badge exists.
    if (_countBadge) playIncreaseEffect();
}

void PropSprite::playIncreaseEffect() {
    updateCountText();
    // The badge pops to 1.6 and shrinks back over 0.2 s, the same as one step, so one pop ends as
    // the next tick starts.
    _countBadge->setScale(1.6f);
    _countBadge->runAction(ScaleTo::create(0.2f, 1.0f));

    GameAnimationHelper* animations = GameAnimationHelper::getInstance();
    // Each load here has exactly one unload in the delayed cleanup below, even when createArmature
    // returns null.
    animations->loadArmature(kPropIncreaseArmature);
    cocostudio::Armature* sparkle = GameAnimationHelper::createArmature(kPropIncreaseArmature);
    if (sparkle) {
        sparkle->setAnchorPoint(Vec2(0.5f, 0.5f));
        sparkle->setPosition(_countBadge->getPosition());
        addChild(sparkle, 3);
        sparkle->getAnimation()->play("PropIncrease", -1, 0);
    }
    GameSound::getInstance()->playEffect(kSoundPropIncrease);
    // Half a second later the sparkle, if one was made, is removed and the armature's load is
    // undone.
    runAfter(this, 0.5f, [sparkle] {
        if (sparkle) sparkle->removeFromParent();
        GameAnimationHelper::getInstance()->unloadArmature(kPropIncreaseArmature);
    });
}

// Loading and unloading stay paired, also when the look is shown twice.
void PropSprite::showSelected() {
    // Clearing first undoes any earlier load before this one, so a second showSelected does not
    // stack loads.
    hideSelected();
    GameAnimationHelper::getInstance()->loadArmature(kPropSelectedArmature);
    _selectedArmature = GameAnimationHelper::createArmature(kPropSelectedArmature);
    if (_selectedArmature) {
        _selectedArmature->setScale(1.3f);
        _selectedArmature->setAnchorPoint(Vec2(0.5f, 0.5f));
        _selectedArmature->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
        addChild(_selectedArmature, 3);
        _selectedArmature->getAnimation()->play("PropSelected", -1, 1);
    } else {
        // With no armature, hideSelected would return early and never unload, so the load is
        // undone here.
        GameAnimationHelper::getInstance()->unloadArmature(kPropSelectedArmature);
    }
    // The badge stays hidden until showCountBadge runs again, for example through refreshCount.
    if (_countBadge) _countBadge->setVisible(false);
}

void PropSprite::hideSelected() {
    // Only an existing armature stands for a load, so this guard keeps unloads from outnumbering
    // loads.
    if (!_selectedArmature) return;
    _selectedArmature->removeFromParent();
    _selectedArmature = nullptr;
    GameAnimationHelper::getInstance()->unloadArmature(kPropSelectedArmature);
}
