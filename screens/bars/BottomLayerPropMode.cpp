// Prop mode of the bottom bar: selecting a prop, the hint bar, touches for the prop, cancelling
// and the tutorial's selection.
#include "cocostudio/CocoStudio.h"
#include "dialogs/widgets/PropSprite.h"
#include "game/actions/RunAfter.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/model/QVGameData.h"
#include "game/props/PropTable.h"
#include "game/records/PropData.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "screens/bars/BottomLayer.h"
#include "screens/bars/BottomLayerDelegate.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace {

using animation_ids::kRotateStarArmature;
// The prop-mode mask fades from alpha 0 up to this value over kPropModeEnterTime, and back to 0 on
// exit; 180 of 255 darkens the bar without hiding it.
constexpr GLubyte kPropModeMaskOpacity = 180;
constexpr const char* kHintBackground = "Game/BottomLayer/BottomLayerTopBG.pvr.ccz";
constexpr const char* kReplaceCatHint = "BottomText/replaceCat.png";

// The hint text's x from the hint bar's right edge; longer languages need more room.
float hintTextInset(int propType) {
    // The magic fish always gets the default inset, whatever the language. It is the same 242 that
    // showReplaceCatHint uses.
    if (propType == kPropMagicFish) return phoneValue(242);
    switch (quoveras::getCurrentLanguageCode()) {
    case quoveras::kLanguageRu:
    case quoveras::kLanguagePt:
    case quoveras::kLanguageId:
        return phoneValue(262);
    case quoveras::kLanguageVi:
    case quoveras::kLanguageTh:
        return phoneValue(252);
    default:
        return phoneValue(242);
    }
}

// Space taken at the top of the window: the banner's height only while a banner is shown, plus the
// top inset.
float bannerAndInset() {
    const float banner = NativeBridge::isBannerDisplayed() ? NativeBridge::getBannerHeight() : 0.0f;
    return banner + NativeBridge::getTopInset();
}

} // namespace

// Keeps the hint bar's top edge just under the banner and inset. For example, a window 1136 high,
// a bar 200 high, no banner and an inset of 40 give y = 1136 - 100 - 40 = 996. With no hint bar
// the height counts as 0.
Vec2 BottomLayer::hintBarRestingPosition() const {
    const Size window = getContentSize();
    const float height = _hintBar ? _hintBar->getContentSize().height : 0.0f;
    return Vec2(window.width / 2, window.height - height / 2 - bannerAndInset());
}

// Taps are ignored while prop mode is sliding in or out. A prop with a count below 1 goes to the
// delegate as a purchase and does not enter prop mode. Otherwise the original button is marked
// selected before the mode starts.
void BottomLayer::onPropButton(Ref* sender) {
    if (_enteringPropMode || _exitingPropMode) return;
    auto* button = dynamic_cast<PropSprite*>(sender);
    if (!button) return;
    GameSound::getInstance()->playEffect(kSoundButton);
    if (button->getPropCount() < 1) {
        if (_delegate) _delegate->bottomBuyPropAction(button->getPropID());
        return;
    }
    button->setPropSelected(true);
    enterPropMode(button->getPropID());
}

// _enteringPropMode stays true until runAfter clears it after kPropModeEnterTime. Until then,
// taps, touches and exits are ignored.
void BottomLayer::enterPropMode(int propType) {
    if (_enteringPropMode || _exitingPropMode) return;
    _enteringPropMode = true;
    disableButtons();

    // A mask still attached from an earlier entry is removed first, so masks never stack.
    if (_propModeMask) _propModeMask->removeFromParent();
    const Size bar = _container->getContentSize();
    // The mask covers the whole container and starts fully transparent. At z 3 it lies above the
    // container's lower children.
    _propModeMask = LayerColor::create(Color4B(0, 0, 0, 0), bar.width, bar.height);
    _propModeMask->setAnchorPoint(Vec2::ZERO);
    _propModeMask->setPosition(Vec2(0, phoneValue(isRaisedBarDevice() ? -11 : -5)));
    _container->addChild(_propModeMask, 3);

    // This must run before _propMenu is created, because showPropHintBar returns at once when a
    // prop menu already exists.
    showPropHintBar(propType);
    // The menu sits on this layer at z 5, not in the container, so the copies draw above the mask.
    if (!_propMenu) {
        _propMenu = Menu::create();
        _propMenu->setPosition(Vec2::ZERO);
        addChild(_propMenu, 5);
    }
    PropSprite* button = getPropButton(propType);
    if (button) {
        // copySlot returns a reference to the prop's stored copy, so assigning to it replaces what
        // is stored. A previous copy is first taken off the screen.
        PropSprite*& copy = copySlot(propType);
        if (copy) copy->removeFromParent();
        // The copy is placed on the original button's position. Tapping it calls onPropCopy, which
        // leaves prop mode.
        copy = PropSprite::create(propType, this, CC_MENU_SELECTOR(BottomLayer::onPropCopy));
        if (copy) {
            copy->setAnchorPoint(Vec2(0.5f, 0.5f));
            copy->setPosition(button->getPosition());
            _propMenu->addChild(copy);
            copy->showSelected();
            // In guide mode the magic fish copy is disabled, so onPropCopy cannot be reached and
            // isOnSelectedMagicFish returns false.
            if (propType == kPropMagicFish) copy->setEnabled(!_guideMode);
        }
    }

    if (_delegate) _delegate->bottomDidEnterPropMode();
    _propModeMask->runAction(FadeTo::create(kPropModeEnterTime, kPropModeMaskOpacity));
    if (_hintBar) {
        const Size window = getContentSize();
        // The bar starts with its centre half its height above the window's top, fully out of
        // view, then eases down to its resting place.
        _hintBar->setPosition(Vec2(window.width / 2, window.height + _hintBar->getContentSize().height / 2));
        _hintBar->runAction(
            EaseExponentialOut::create(MoveTo::create(kPropModeEnterTime, hintBarRestingPosition())));
    }
    runAfter(this, kPropModeEnterTime, [this] { _enteringPropMode = false; });
}

// Builds nothing when a hint bar or prop menu already exists. Cascade opacity lets fading the bar
// fade all its children.
void BottomLayer::showPropHintBar(int propType) {
    if (_hintBar || _propMenu) return;
    _hintBar = Node::create();
    _hintBar->setCascadeOpacityEnabled(true);
    Sprite* background = quoveras::QVResourcesManager::getInstance()->createSprite(kHintBackground);
    // If the art is missing, an empty sprite keeps the layout going with a zero size.
    if (!background) background = Sprite::create();
    if (isPhoneDeviceClass()) background->setScale(1.6f);
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    _hintBar->addChild(background, 0);
    // The bar's size includes the background's scale. A 400x120 image at 1.6 on a phone gives
    // 640x192.
    const Size size(background->getContentSize().width * background->getScaleX(),
                    background->getContentSize().height * background->getScaleY());
    _hintBar->setContentSize(size);
    _hintBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    _hintBar->setPosition(Vec2(getContentSize().width / 2, getContentSize().height - size.height / 2));
    addChild(_hintBar, 5);

    // The prop image's centre is 134 from the bar's left and 120 below its top. addRotatingStar
    // uses the same offsets, so the star turns behind the image (star z 1, image z 3).
    const Vec2 imagePoint(phoneValue(134), size.height - phoneValue(120));
    const PropLook* look = propLookOf(propType);
    // An unknown prop type has no look, so it gets no image and no hint text, but still gets the
    // star.
    if (look) {
        Sprite* big = frameSprite(look->bigImage);
        big->setScale(0.9f);
        big->setAnchorPoint(Vec2(0.5f, 0.5f));
        big->setPosition(imagePoint);
        _hintBar->addChild(big, 3);
    }
    addRotatingStar(size.width, size.height);
    if (look) {
        Sprite* hint = frameSprite(look->hintText);
        hint->setAnchorPoint(Vec2(0.5f, 0.5f));
        hint->setPosition(Vec2(size.width - hintTextInset(propType), size.height - phoneValue(106)));
        // The tag lets showReplaceCatHint find and remove this text.
        _hintBar->addChild(hint, 3, kHintTextTag);
    }
}

// A star turning behind the prop's image, clipped to the hint bar's panel.
void BottomLayer::addRotatingStar(float hintBarWidth, float hintBarHeight) {
    // The stencil is 8 shorter than the bar and the clip is raised by 6, so the star shows only
    // between y 6 and height - 2 of the bar.
    auto* stencil = LayerColor::create(Color4B::WHITE, hintBarWidth, hintBarHeight - phoneValue(8));
    stencil->setPosition(Vec2::ZERO);
    auto* clip = ClippingNode::create(stencil);
    clip->setPosition(Vec2(0, phoneValue(6)));
    _hintBar->addChild(clip, 1);

    GameAnimationHelper::getInstance()->loadArmature(kRotateStarArmature);
    // The flag marks the armature data for unloading by releaseRotatingStar. It is set even when
    // the armature below cannot be made.
    _starLoaded = true;
    cocostudio::Armature* star = GameAnimationHelper::createArmature(kRotateStarArmature);
    if (!star) return;
    star->setAnchorPoint(Vec2(0.5f, 0.5f));
    // These coordinates are in the clip's space, which is raised by 6. The star's centre therefore
    // sits 6 above the image's centre.
    star->setPosition(Vec2(phoneValue(134), hintBarHeight - phoneValue(120)));
    clip->addChild(star, 1);
    // The third argument 1 makes the rotation loop.
    star->getAnimation()->play("RotateStar", -1, 1);
}

// Does nothing without a hint bar. The new text uses the fixed 242 inset whatever the language,
// and is added without kHintTextTag.
void BottomLayer::showReplaceCatHint() {
    if (!_hintBar) return;
    _hintBar->removeChildByTag(kHintTextTag);
    const Size size = _hintBar->getContentSize();
    Sprite* hint = frameSprite(kReplaceCatHint);
    hint->setAnchorPoint(Vec2(0.5f, 0.5f));
    hint->setPosition(Vec2(size.width - phoneValue(242), size.height - phoneValue(106)));
    _hintBar->addChild(hint, 3);
}

// Glides the hint bar to its resting place over 0.4 s when the top space changes. It is skipped
// while exiting so it does not pull against the slide-out.
void BottomLayer::adjustForBanner() {
    if (_exitingPropMode || !_hintBar) return;
    _hintBar->runAction(MoveTo::create(0.4f, hintBarRestingPosition()));
}

// During a transition, and for touches inside the container's box, the touch is claimed with no
// action. Otherwise the first selected prop in table order receives the touch's world location.
// When no prop is selected the touch is not claimed.
bool BottomLayer::onTouchBegan(Touch* touch, Event*) {
    if (_enteringPropMode || _exitingPropMode) return true;
    if (_container->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) return true;

    using TouchOperation = void (BottomLayerDelegate::*)(const Vec2&);
    // Pairs each prop with its delegate method through member pointers. The array is static, so it
    // is built once.
    static const std::pair<int, TouchOperation> operations[] = {
        {kPropMagicFish, &BottomLayerDelegate::bottomSelectedMagicFishTouche},
        {kPropShuffle, &BottomLayerDelegate::bottomSelectedShuffleTouche},
        {kPropRocket, &BottomLayerDelegate::bottomSelectedRocketsTouche},
        {kPropBomb, &BottomLayerDelegate::bottomSelectedBombsTouche},
    };
    for (const auto& [propType, operation] : operations) {
        PropSprite* button = getPropButton(propType);
        if (!button || !button->isPropSelected()) continue;
        // The touch is claimed even when no delegate is set.
        if (_delegate) (_delegate->*operation)(touch->getLocation());
        return true;
    }
    return false;
}

// Hit-tests the copy in its own space against its content rectangle. Returns false with no copy, a
// disabled or hidden copy, or a transition in progress.
bool BottomLayer::isOnSelectedMagicFish(Touch* touch) const {
    const PropSprite* fish = getPropCopy(kPropMagicFish);
    if (!fish || !fish->isEnabled() || !fish->isVisible() || _enteringPropMode || _exitingPropMode)
        return false;
    return Rect(Vec2::ZERO, fish->getContentSize()).containsPoint(fish->convertTouchToNodeSpace(touch));
}

// The copy is disabled at once, so a second tap during the slide-out does nothing. The original is
// deselected, and for the magic fish the delegate hears of the cancel before the exit starts.
void BottomLayer::onPropCopy(Ref* sender) {
    if (_enteringPropMode || _exitingPropMode) return;
    auto* copy = dynamic_cast<PropSprite*>(sender);
    if (!copy) return;
    GameSound::getInstance()->playEffect(kSoundButton);
    copy->setEnabled(false);
    const int propType = copy->getPropID();
    if (PropSprite* button = getPropButton(propType)) button->setPropSelected(false);
    if (propType == kPropMagicFish && _delegate) _delegate->bottomCancelMagicFishAction();
    exitPropModeForProp(propType, true);
}

// The same guard as exitPropMode, so during a transition the original keeps its selection and its
// count is not refreshed.
void BottomLayer::exitPropModeForProp(int propType, bool enable) {
    if (_enteringPropMode || _exitingPropMode) return;
    exitPropMode(enable);
    if (PropSprite* button = getPropButton(propType)) {
        button->setPropSelected(false);
        button->refreshCount();
    }
}

// Guide mode ends here. The hand's pointer is cleared at once, because RemoveSelf takes the hand
// off the screen after it fades.
void BottomLayer::exitPropMode(bool enable) {
    if (_enteringPropMode || _exitingPropMode) return;
    _exitingPropMode = true;
    _guideMode = false;
    if (_guideHand) {
        _guideHand->runAction(
            Sequence::create(FadeTo::create(kPropModeExitTime, 0), RemoveSelf::create(), nullptr));
        _guideHand = nullptr;
    }
    if (_delegate) _delegate->bottomDidExitPropMode();
    for (int prop = kFirstPropId; prop <= kLastPropId; ++prop) {
        // Every prop id from first to last is checked, so each existing copy loses its selected
        // look.
        if (PropSprite* copy = getPropCopy(prop)) copy->hideSelected();
    }
    if (_propModeMask) _propModeMask->runAction(FadeTo::create(kPropModeExitTime, 0));
    if (_hintBar) {
        // Stops the enter ease or an adjustForBanner move, so neither fights the slide-out. The
        // target puts the bar's centre a full bar height above the window's top.
        _hintBar->stopAllActions();
        const Size window = getContentSize();
        const Vec2 above(window.width / 2, window.height + _hintBar->getContentSize().height);
        _hintBar->runAction(EaseExponentialIn::create(MoveTo::create(kPropModeExitTime, above)));
    }
    runAfter(this, kPropModeExitTime, [this, enable] { finishExitPropMode(enable); });
}

// The flag is cleared first, so prop mode can be entered again right after. Buttons come back only
// when enable is true; false leaves them disabled.
void BottomLayer::finishExitPropMode(bool enable) {
    _exitingPropMode = false;
    if (_propModeMask) _propModeMask->removeFromParent();
    if (_hintBar) _hintBar->removeFromParent();
    // The copies go with their menu.
    if (_propMenu) _propMenu->removeFromParent();
    _propModeMask = nullptr;
    _hintBar = nullptr;
    _propMenu = nullptr;
    // The copies were children of _propMenu and left the screen with it, so only the stored
    // pointers need clearing.
    for (int prop = kFirstPropId; prop <= kLastPropId; ++prop)
        copySlot(prop) = nullptr;
    releaseRotatingStar();
    if (enable) enableButtons();
}

void BottomLayer::releaseRotatingStar() {
    // The flag makes the unload happen once per load, whether reached from finishExitPropMode or
    // onExit.
    if (!_starLoaded) return;
    GameAnimationHelper::getInstance()->unloadArmature(kRotateStarArmature);
    _starLoaded = false;
}

void BottomLayer::onExit() {
    // Leaving the scene mid prop mode still takes down the hint bar and frees the star's data. The
    // mask and menu go with the layer.
    if (_hintBar) {
        _hintBar->removeFromParent();
        _hintBar = nullptr;
    }
    releaseRotatingStar();
    Layer::onExit();
}

// Guide mode is set before enterPropMode, so a magic fish copy is created disabled. Only shuffle,
// rocket and bomb get the hand.
void BottomLayer::selectPropInGuide(int propType) {
    if (PropSprite* button = getPropButton(propType)) button->setPropSelected(true);
    _guideMode = true;
    enterPropMode(propType);
    if (propType == kPropShuffle || propType == kPropRocket || propType == kPropBomb) showGuideHand();
}

// A hand over the board's middle cell, tapping, with a ring spreading from its fingertip.
void BottomLayer::showGuideHand() {
    if (_guideHand) _guideHand->removeFromParent();
    _guideHand = frameSprite("CommonResource/hands.png");
    _guideHand->setCascadeOpacityEnabled(true);
    _guideHand->setAnchorPoint(Vec2(0, 1));
    const float cell = QVGameData::getCellSize();
    // The hand's top-left corner is 5.5 cells right and 5.5 cells above the container's top, plus
    // 2 in x. With 60-point cells that is x = 332 and y = container height + 330.
    _guideHand->setPosition(Vec2(cell * 5.5f + 2, _container->getContentSize().height + cell * 5.5f));
    addChild(_guideHand, 10);
    // Pulses from 1.0 to 1.2 and back, once a second, until the hand is removed.
    _guideHand->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1.0f), nullptr)));

    Sprite* ring = frameSprite("CommonResource/whiteCircle.png");
    // The ring sits 15 right of and 13 below the hand's top-left, behind the hand at z -1. Each
    // second it grows to 3.2 while fading out, then snaps back to scale 0 at full alpha.
    ring->setPosition(Vec2(phoneValue(15), _guideHand->getContentSize().height - phoneValue(13)));
    _guideHand->addChild(ring, -1);
    ring->runAction(RepeatForever::create(Sequence::create(
        Spawn::create(ScaleTo::create(1.0f, phoneValue(3.2f)), FadeTo::create(1.0f, 0), nullptr),
        Spawn::create(ScaleTo::create(0, 0), FadeTo::create(0, 255), nullptr), nullptr)));
}
