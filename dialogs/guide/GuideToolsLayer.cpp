/*
 * Builds the props tutorial over the play screen: a mask, a menu with one copy of a prop button
 * or, for the colour step, a single cat, a tip panel with a cat and the prop's words, and a
 * pulsing arrow over the copy. Building loads the guide sheets. onEnter fades the mask to its
 * target with the menu off, and turns the menu on only when the fade is done. A tap on the copy
 * plays a sound and reports to the delegate; dismiss clears the delegate, unloads the sheets and
 * removes the layer.
 */
#include "dialogs/guide/GuideToolsLayer.h"

#include "dialogs/guide/GuideSheets.h"
#include "dialogs/widgets/PropSprite.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/model/QVGameData.h"
#include "game/model/StarData.h"
#include "game/props/PropTable.h"
#include "game/records/PropData.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"

USING_NS_CC;

namespace {

constexpr int kStarButtonTag = 1;
constexpr float kArrowPulse = 0.5f;

// The prop whose button a guide type shows, by guide type 1 to 5; the magic fish's second step
// shows a cat instead.
const PropLook* guidedProp(int guideType) {
    // Indexed by guide type minus one once the range check below passes; for example, type 4 reads
    // props[3], the rocket.
    static const int props[] = {kPropMagicFish, 0, kPropShuffle, kPropRocket, kPropBomb};
    if (guideType < GuideToolsLayer::kGuideMagicFish || guideType > GuideToolsLayer::kGuideBombs)
        return nullptr;
    return propLookOf(props[guideType - 1]);
}

// The bottom bar's buttons sit higher on class 8 with the platform code 1; the copies follow them.
float raisedOr(float usual, float raised) {
    return phoneValue(isRaisedBarDevice() ? raised : usual);
}

Vec2 starButtonPosition() {
    return Vec2(phoneValue(126), raisedOr(559, 602));
}

} // namespace

GuideToolsLayer* GuideToolsLayer::create(int guideType) {
    return createAutoreleased<GuideToolsLayer>(&GuideToolsLayer::initWithGuideType, guideType);
}

bool GuideToolsLayer::initWithGuideType(int guideType) {
    if (!Layer::init()) return false;
    // Loaded before building, since every frame below is read from the cache; dismiss unloads
    // them.
    GuideSheets::load();
    _guideType = guideType;
    _frame.addMask(this);

    _menu = Menu::create();
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, 1);

    buildButton();
    // Type 2 has no words, so getTipPanel stays null for it.
    if (_guideType != kGuideMagicFishColour) buildTipPanel();
    buildArrow();

    // With onTouchBegan claiming every touch, taps do not reach the screen beneath.
    ModalFrame::swallowTouches(this);
    return true;
}

void GuideToolsLayer::buildButton() {
    if (_guideType == kGuideMagicFishColour) {
        buildStarButton();
        return;
    }
    const PropLook* prop = guidedProp(_guideType);
    if (!prop) return;
    // Placed by its inset from the right edge, so the copy lines up with the real button at any
    // window width.
    const float x = Director::getInstance()->getWinSize().width - phoneValue(prop->barInset);
    buildPropButton(prop->propType, x);
}

void GuideToolsLayer::buildPropButton(int propType, float x) {
    const Vec2 position(x, raisedOr(57, 87));
    // The type-1 button is made once; a later call shows it again rather than adding a second one.
    if (propType == 1 && _magicFishButton) {
        _magicFishButton->setVisible(true);
        return;
    }
    const auto action = propType == 1 ? menu_selector(GuideToolsLayer::magicFishAction)
                                      : menu_selector(GuideToolsLayer::propAction);
    PropSprite* button = PropSprite::create(propType, this, action);
    if (!button) return;
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(position);
    _menu->addChild(button);
    if (propType == 1) {
        _magicFishButton = button;
        return;
    }
    // Types 2 and 3 get the shuffle and rockets slots, and any other type gets bombs. An older
    // button in that slot is removed first, so each slot holds at most one.
    PropSprite*& slot = propType == 2 ? _shuffleButton : propType == 3 ? _rocketsButton : _bombsButton;
    if (slot) slot->removeFromParentAndCleanup(true);
    slot = button;
}

void GuideToolsLayer::buildStarButton() {
    // onEnter fades the mask to this target, so the colour step leaves the screen undarkened.
    _maskOpacity = 0;
    auto* star = StarData::create();
    star->setStarValue(1);
    const std::string frame = star->getImageName();
    auto* normal = Sprite::createWithSpriteFrameName(frame);
    auto* selected = Sprite::createWithSpriteFrameName(frame);
    if (!normal || !selected) return;
    _starButton = MenuItemSprite::create(normal, selected, this, menu_selector(GuideToolsLayer::starAction));
    _starButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    _starButton->setPosition(starButtonPosition());
    _starButton->setTag(kStarButtonTag);
    const float width = _starButton->getContentSize().width;
    // Sizes the cat to a grid cell plus 12 units: a 70-unit cell, phoneValue(12) at 12 and a
    // 41-wide frame give 82 / 41 = 2.0. A zero width leaves the scale alone.
    if (width > 0) _starButton->setScale((QVGameData::getCellSize() + phoneValue(12)) / width);
    _menu->addChild(_starButton);
}

void GuideToolsLayer::buildTipPanel() {
    const Size win = Director::getInstance()->getWinSize();
    Sprite* background = frameSprite("GuideLayer/historyRecordBG.png");
    _tipPanel = Node::create();
    _tipPanel->setContentSize(background->getContentSize());
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    _tipPanel->addChild(background, 0);
    const Size size = _tipPanel->getContentSize();
    if (const PropLook* prop = guidedProp(_guideType)) {
        Sprite* text = frameSprite(prop->guideText);
        text->setAnchorPoint(Vec2(0.5f, 0.5f));
        text->setPosition(Vec2(size.width - phoneValue(214), size.height - phoneValue(115)));
        _tipPanel->addChild(text, 1);
    }
    Sprite* cat = frameSprite("GuideLayer/openEyesCat.png");
    cat->setAnchorPoint(Vec2(0.6f, 1.0f));
    // The top is placed one cat-height up, so the cat rests on the panel's bottom. With the 0.6
    // anchor set half a width in, a tenth of the cat hangs past the left edge.
    cat->setPosition(Vec2(cat->getContentSize().width / 2, cat->getContentSize().height));
    _tipPanel->addChild(cat, 1);
    _tipPanel->setAnchorPoint(Vec2(0.5f, 0.5f));
    _tipPanel->setPosition(Vec2(win.width / 2 + phoneValue(8), win.height - raisedOr(570, 796)));
    addChild(_tipPanel, 1);
}

void GuideToolsLayer::buildArrow() {
    _arrow = frameSprite("GuideLayer/arrow.png");
    _arrow->setAnchorPoint(Vec2(0.5f, 1.0f));
    // The half turn about the top anchor puts the sprite above its position: 64 units over a prop
    // copy (57 to 121) and 44 over the cat (559 to 603).
    _arrow->setRotation(180);
    if (_guideType == kGuideMagicFishColour) {
        _arrow->setPosition(Vec2(phoneValue(126), raisedOr(603, 646)));
    } else if (const PropLook* prop = guidedProp(_guideType)) {
        const float x = Director::getInstance()->getWinSize().width - phoneValue(prop->barInset);
        _arrow->setPosition(Vec2(x, raisedOr(121, 164)));
    }
    addChild(_arrow, 10);
    _arrow->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(kArrowPulse, 1.2f), ScaleTo::create(kArrowPulse, 1.0f), nullptr)));
}

MenuItem* GuideToolsLayer::getButton() const {
    switch (_guideType) {
    case kGuideMagicFish:
        return _magicFishButton;
    case kGuideMagicFishColour:
        return _starButton;
    case kGuideShuffle:
        return _shuffleButton;
    case kGuideRockets:
        return _rocketsButton;
    case kGuideBombs:
        return _bombsButton;
    default:
        return nullptr;
    }
}

void GuideToolsLayer::onEnter() {
    Layer::onEnter();
    if (!_frame.beginShow()) return;
    // The menu stays off until runEntrance calls back finishShow, so no tap lands mid-fade.
    _menu->setEnabled(false);
    _frame.mask()->setOpacity(0);
    _frame.runEntrance(static_cast<GLubyte>(_maskOpacity), kShowTime, this, DelayTime::create(kShowTime),
                       [this] { finishShow(); });
}

void GuideToolsLayer::finishShow() {
    _menu->setEnabled(true);
}

bool GuideToolsLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void GuideToolsLayer::dismiss() {
    if (!_frame.beginDismiss()) return;
    _menu->setEnabled(false);
    _frame.mask()->setOpacity(0);
    // Cleared before removal so no later tap can reach the screen.
    _delegate = nullptr;
    GuideSheets::unload();
    removeFromParentAndCleanup(true);
}

void GuideToolsLayer::magicFishAction(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton, false);
    // Each handler plays the button sound and reports only if a delegate is still set.
    if (_delegate) _delegate->guideToolsShowMagicFishAction();
}

void GuideToolsLayer::starAction(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton, false);
    if (_delegate) _delegate->guideToolsFinishMagicFishAction();
}

void GuideToolsLayer::propAction(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton, false);
    if (_delegate) _delegate->guideToolsSelectPropAction(_guideType);
}
