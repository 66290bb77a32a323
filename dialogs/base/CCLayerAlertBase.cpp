/*
 * Builds the dialog's node tree and carries it from show through its entrance, resting, dismiss
 * and exit to removal. init places the mask and a centred content node sized to its background,
 * with a menu inside it. show and dismiss each ask the ModalFrame to begin and stop when it
 * refuses. Both disable the menu, then either finish at once or run the chosen animation, whose
 * callback reaches didShow or removeSelf. Only didShow enables the menu again.
 */
#include "dialogs/base/CCLayerAlertBase.h"

#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/sound/GameSound.h"

USING_NS_CC;

namespace {

// Each half of the pop-in takes this long, so its two halves end together with the 0.4 s mask
// fade.
constexpr float kPopInHalf = 0.2f;
constexpr float kPopOvershoot = 1.1f;
constexpr float kPopMaskFade = 0.4f;
constexpr float kSlide = 0.45f;
// The pop-out runs 0.2 s growing plus 0.1 s fading and shrinking, 0.3 s in all, while the mask
// fades in 0.25 s.
constexpr float kPopOutGrow = 0.2f;
constexpr float kPopOutShrink = 0.1f;
constexpr float kPopOutScale = 0.8f;
constexpr float kPopOutMaskFade = 0.25f;
constexpr float kPaddingInArt = 40.0f;
constexpr float kButtonTextOffsetInArt = 3.0f;
constexpr float kSmallerButtonScale = 0.93f;
// Tinting multiplies each channel by 128/255, about halving the art's brightness.
const Color3B kGrey(128, 128, 128);

Size windowSize() {
    return Director::getInstance()->getWinSize();
}

// Styles 2 to 5 slide; any style other than these or pop gets no animation at all.
bool isSlideStyle(int style) {
    return style >= kAlertAnimationLeft && style <= kAlertAnimationBottom;
}

} // namespace

bool CCLayerAlertBase::init() {
    if (!Layer::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);

    _frame.addMask(this);

    // The content node must exist before placeBackground, which adds the background to it and
    // sizes it; only then is its centre placed at the show position.
    _content = Node::create();
    placeBackground(createBackground());
    _content->setAnchorPoint(Vec2(0.5f, 0.5f));
    _content->setPosition(getShowPosition());
    _content->setCascadeOpacityEnabled(true);
    addChild(_content, 1);

    // The menu sits at z 2 inside the content, above the background at 0, so it moves, scales and
    // fades with the content.
    _menu = Menu::create();
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    _content->addChild(_menu, 2);

    ModalFrame::swallowTouches(this);
    return true;
}

// The content node takes the background's shown size.
void CCLayerAlertBase::placeBackground(Sprite* background) {
    _background = background;
    Size size = Size::ZERO;
    if (background) {
        background->setScale(phoneArtScale());
        background->setAnchorPoint(Vec2::ZERO);
        background->setPosition(Vec2::ZERO);
        _content->addChild(background, 0);
        // Shown size is art size times scale: a 400x300 frame at scale 1.5 gives a 600x450 content
        // node.
        size = Size(background->getContentSize().width * background->getScaleX(),
                    background->getContentSize().height * background->getScaleY());
    } else {
        CCLOGERROR("dialog: no background picture; the dialog is shown without one");
    }
    _content->setContentSize(size);
    _contentSizeValue = size;
}

bool CCLayerAlertBase::onTouchBegan(Touch*, Event*) {
    return true;
}

Vec2 CCLayerAlertBase::getShowPosition() {
    const Size window = windowSize();
    return Vec2(window.width / 2, window.height / 2);
}

// Example: a 1000x800 window and 600x400 content map the window's middle, (500,400), to (300,200),
// the content's own middle.
Vec2 CCLayerAlertBase::restingContentPoint(const Vec2& windowPoint) {
    const Size size = _content->getContentSize();
    return windowPoint - getShowPosition() + Vec2(size.width / 2, size.height / 2);
}

Size CCLayerAlertBase::getAlertSize() {
    return _content ? _content->getContentSize() : Size::ZERO;
}

Node* CCLayerAlertBase::createPaddedButtonNode(const char* frameName, bool smaller) {
    if (!frameName) return nullptr;
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) return nullptr;
    if (smaller) sprite->setScale(kSmallerButtonScale);
    // The margin is added whole to each dimension, half on each side: a 200x80 frame at the
    // smaller scale shows 186x74.4 and gets a node the margin wider and taller.
    const float margin = phoneValue(kPaddingInArt);
    const Size shown(sprite->getContentSize().width * sprite->getScaleX(),
                     sprite->getContentSize().height * sprite->getScaleY());
    Node* node = Node::create();
    node->setContentSize(Size(shown.width + margin, shown.height + margin));
    node->setCascadeOpacityEnabled(true);
    sprite->setPosition(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    node->addChild(sprite);
    return node;
}

Sprite* CCLayerAlertBase::createButtonSprite(const char* bgFrame, const char* textFrame, bool grey) {
    return buildButtonSprite(bgFrame, textFrame, grey);
}

Sprite* CCLayerAlertBase::createButtonSprite2(const char* bgFrame, const char* textFrame, bool grey) {
    return buildButtonSprite(bgFrame, textFrame, grey);
}

Sprite* CCLayerAlertBase::buildButtonSprite(const char* bgFrame, const char* textFrame, bool grey) {
    if (!bgFrame || !textFrame) return nullptr;
    Sprite* background = Sprite::createWithSpriteFrameName(bgFrame);
    Sprite* text = Sprite::createWithSpriteFrameName(textFrame);
    if (!background || !text) return nullptr;
    const Size size = background->getContentSize();
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The text is centred on the background but shifted right by a scaled 3 art units.
    text->setPosition(Vec2(size.width / 2 + phoneValue(kButtonTextOffsetInArt), size.height / 2));
    background->addChild(text, 1);
    // Cascading opacity lets a fade of the background carry the text; colour cascade is not
    // enabled, so grey is set on both.
    background->setCascadeOpacityEnabled(true);
    text->setCascadeOpacityEnabled(true);
    if (grey) {
        background->setColor(kGrey);
        text->setColor(kGrey);
    }
    return background;
}

void CCLayerAlertBase::disableMenu() {
    if (_menu) _menu->setEnabled(false);
}

void CCLayerAlertBase::enableMenu() {
    if (_menu) _menu->setEnabled(true);
}

void CCLayerAlertBase::show(Node* parent, int zOrder) {
    // When the frame refuses to begin, the call does nothing and the layer is not added.
    if (!parent || !_frame.beginShow()) return;
    disableMenu();
    const Size window = windowSize();
    // The window's middle in the parent's space puts the layer's centre there whatever the
    // parent's own position.
    setPosition(parent->convertToNodeSpace(Vec2(window.width / 2, window.height / 2)));
    parent->addChild(this, zOrder);
    if (!_animated || !(_animationStyle == kAlertAnimationPop || isSlideStyle(_animationStyle))) {
        didShow();
        return;
    }
    runEntrance();
}

void CCLayerAlertBase::runEntrance() {
    auto done = [this] { didShow(); };
    if (_animationStyle == kAlertAnimationPop) {
        _content->setScale(0.0f);
        _frame.runEntrance(getMaskOpacity(), kPopMaskFade, _content,
                           Sequence::create(EaseSineOut::create(ScaleTo::create(kPopInHalf, kPopOvershoot)),
                                            EaseSineIn::create(ScaleTo::create(kPopInHalf, 1.0f)), nullptr),
                           done);
        return;
    }
    const Size window = windowSize();
    const Size own = getContentSize();
    const Vec2 position = getPosition();
    Vec2 start;
    // Left and right start half the layer's width beyond the window's sides at the layer's own y;
    // top starts above the window. The bottom case sets its target from the layer's size rather
    // than getShowPosition.
    Vec2 target = getShowPosition();
    ActionInterval* move = nullptr;
    switch (_animationStyle) {
    case kAlertAnimationLeft:
        start = Vec2(-own.width / 2, position.y);
        move = EaseSineIn::create(MoveTo::create(kSlide, target));
        break;
    case kAlertAnimationTop:
        start = Vec2(own.width / 2, window.height + own.height / 2);
        move = EaseExponentialOut::create(MoveTo::create(kSlide, target));
        break;
    case kAlertAnimationRight:
        start = Vec2(window.width + own.width / 2, position.y);
        move = EaseSineIn::create(MoveTo::create(kSlide, target));
        break;
    default:
        start = Vec2(own.width / 2, own.height / 2 - window.height);
        target = Vec2(own.width / 2, own.height / 2);
        move = EaseExponentialOut::create(MoveTo::create(kSlide, target));
        break;
    }
    _content->setPosition(start);
    _frame.runEntrance(getMaskOpacity(), kSlide, _content, move, done);
}

void CCLayerAlertBase::didShow() {
    // Whatever the fade reached, the entrance ends on the dialog's own dimming.
    _frame.endShow(getMaskOpacity());
    enableMenu();
}

void CCLayerAlertBase::dismiss(bool animated) {
    // A dismiss the frame refuses to begin does nothing.
    if (!_frame.beginDismiss()) return;
    disableMenu();
    // Either the caller or the dialog's own setting can skip the exit, as can a style with no
    // animation.
    if (!animated || !_animated ||
        !(_animationStyle == kAlertAnimationPop || isSlideStyle(_animationStyle))) {
        removeSelf();
        return;
    }
    runExit();
}

void CCLayerAlertBase::runExit() {
    auto done = [this] { removeSelf(); };
    if (_animationStyle == kAlertAnimationPop) {
        _frame.runExit(kPopOutMaskFade, _content,
                       Sequence::create(ScaleTo::create(kPopOutGrow, kPopOvershoot),
                                        Spawn::create(FadeTo::create(kPopOutShrink, 0),
                                                      ScaleTo::create(kPopOutShrink, kPopOutScale), nullptr),
                                        nullptr),
                       done);
        return;
    }
    const Size window = windowSize();
    const Size own = getContentSize();
    const Vec2 position = getPosition();
    ActionInterval* move = nullptr;
    switch (_animationStyle) {
    case kAlertAnimationLeft:
        // Each exit moves toward the side its entrance came from, with the easing reversed.
        move = EaseSineOut::create(MoveTo::create(kSlide, Vec2(-own.width / 2, position.y)));
        break;
    case kAlertAnimationTop:
        move = EaseExponentialIn::create(
            MoveTo::create(kSlide, Vec2(own.width / 2, window.height + own.height)));
        break;
    case kAlertAnimationRight:
        move = EaseSineOut::create(MoveTo::create(kSlide, Vec2(window.width + own.width / 2, position.y)));
        break;
    default:
        move = EaseExponentialIn::create(MoveTo::create(kSlide, Vec2(own.width / 2, -own.height / 2)));
        break;
    }
    _frame.runExit(kSlide, _content, move, done);
}

void CCLayerAlertBase::removeSelf() {
    // Clearing the content's opacity hides it at once, since the content cascades its opacity to
    // the background and menu.
    _content->setOpacity(0);
    _frame.endDismiss();
    // Held to the end of the frame: the subclass's removeSelf and the action that called this
    // still run on the dialog after it has left its parent.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

void CCLayerAlertBase::changeBackground(__String* fileName) {
    // A null or empty name, or no content yet, leaves the background as it is.
    if (!fileName || fileName->length() == 0 || !_content) return;
    Sprite* replacement = Sprite::create(fileName->getCString());
    if (!replacement) {
        CCLOGERROR("dialog: cannot load background %s; keeping the current one", fileName->getCString());
        return;
    }
    // The old background leaves before the new one is placed; the content takes the new size while
    // its middle anchor keeps it centred.
    if (_background) _background->removeFromParent();
    placeBackground(replacement);
}

void CCLayerAlertBase::playEffect(int effectId) {
    GameSound::getInstance()->playEffect(effectId);
}
