/*
 * Shows a yes/no alert. initWithMessage loads the sheet and adds the mask, then builds a centred
 * panel with the message and two buttons tagged kButtonNo and kButtonYes. show adds the layer to a
 * parent, pops the panel in and turns the buttons on when the entrance ends. A button tap passes
 * its tag to the delegate and dismisses. dismiss fades the mask and panel; then didDismiss
 * releases the sheet and textures and removes the layer. _frame gates each phase: show and dismiss
 * return at once when it refuses, and taps are ignored while it is busy.
 */
#include "dialogs/yesno/QVAlertLayer.h"

#include "game/actions/RunAfter.h"
#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/QVMenuItemSprite.h"

USING_NS_CC;

namespace {

constexpr float kShowSeconds = 0.4f;
constexpr float kDismissSeconds = 0.5f;
constexpr GLubyte kYesNoMaskOpacity = 128;

} // namespace

QVAlertLayer* QVAlertLayer::create(const char* message) {
    return createAutoreleased<QVAlertLayer>(&QVAlertLayer::initWithMessage, message);
}

bool QVAlertLayer::initWithMessage(const char* message) {
    if (!Layer::init()) return false;
    // This sheet is released in didDismiss, so the layer holds it from creation until dismissal.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    _frame.addMask(this, -1);
    buildPanel();

    const Size panel = _panel->getContentSize();
    // A null message shows as empty text. The text wraps in a 405 by 220 box, centred, and hangs
    // from 56 below the panel's top.
    _messageLabel = LabelTTF::create(message ? message : "", "FZCuYuan-M03S", phoneValue(32),
                                     Size(phoneValue(405), phoneValue(220)), TextHAlignment::CENTER,
                                     TextVAlignment::CENTER);
    _messageLabel->setAnchorPoint(Vec2(0.5f, 1));
    _messageLabel->setPosition(Vec2(panel.width / 2, panel.height - phoneValue(56)));
    _panel->addChild(_messageLabel);

    _menu = Menu::create();
    _menu->setPosition(Vec2::ZERO);
    _panel->addChild(_menu);
    // No sits left of centre and Yes right of it, by the same offset.
    _noItem = createButton("QVAlertLayer/no", QVAlertLayerDelegate::kButtonNo, -phoneValue(120));
    _yesItem = createButton("QVAlertLayer/yes", QVAlertLayerDelegate::kButtonYes, phoneValue(120));

    ModalFrame::swallowTouches(this);
    return true;
}

void QVAlertLayer::buildPanel() {
    _panel = Node::create();
    _panel->setCascadeOpacityEnabled(true);
    Sprite* background = Sprite::create(kBackground);
    // A missing background file gives an empty sprite, so the panel still builds, with zero size.
    if (!background) background = Sprite::create();
    const float scale = phoneArtScale();
    background->setScale(scale);
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    _panel->addChild(background, 0);
    const Size size = background->getContentSize();
    // The background is scaled, not the panel, so the panel's size is set to the scaled size by
    // hand. Button places and the outside-touch test rely on it.
    _panel->setContentSize(Size(size.width * scale, size.height * scale));
    _panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size window = Director::getInstance()->getWinSize();
    _panel->setPosition(Vec2(window.width / 2, window.height / 2));
    addChild(_panel, 0);
}

QVMenuItemSprite* QVAlertLayer::createButton(const char* textBase, int tag, float dx) {
    // Each call builds a fresh tree, because the normal and pressed faces need separate nodes; the
    // pressed one is shrunk to 0.93.
    auto look = [textBase](float scale) {
        Sprite* background = MenuParts::frameSprite("QVAlertLayer/buttonBG.png");
        background->setCascadeOpacityEnabled(true);
        Sprite* text = MenuParts::languageSprite(textBase);
        text->setPosition(
            Vec2(background->getContentSize().width / 2, background->getContentSize().height / 2));
        background->addChild(text);
        background->setScale(scale);
        return background;
    };
    QVMenuItemSprite* item =
        QVMenuItemSprite::create(look(1.0f), look(0.93f), this, menu_selector(QVAlertLayer::onButton), false);
    item->setTag(tag);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(Vec2(_panel->getContentSize().width / 2 + dx, phoneValue(100)));
    _menu->addChild(item);
    return item;
}

void QVAlertLayer::show(Node* parent, int zOrder) {
    if (!_frame.beginShow()) return;
    // The buttons stay off until the entrance ends in didShow.
    _menu->setEnabled(false);
    if (!getParent() && parent) parent->addChild(this, zOrder);
    // The panel grows from 0 to 1.1 and settles at 1.0, 0.4 s in all, the same as kShowSeconds.
    _panel->setScale(0);
    _panel->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.2f, 1.1f)),
                                       EaseSineIn::create(ScaleTo::create(0.2f, 1.0f)), nullptr));
    _frame.runEntrance(kYesNoMaskOpacity, kShowSeconds, this, DelayTime::create(kShowSeconds),
                       [this] { didShow(); });
}

void QVAlertLayer::didShow() {
    _menu->setEnabled(true);
}

void QVAlertLayer::dismiss() {
    if (!_frame.beginDismiss()) return;
    _menu->setEnabled(false);
    _frame.fadeMask(0, kDismissSeconds);
    // The fade reaches the panel's direct children because buildPanel turned on cascade opacity.
    _panel->runAction(FadeTo::create(kDismissSeconds, 0));
    runAfter(this, kDismissSeconds, [this] { didDismiss(); });
}

BackKeyAnswer QVAlertLayer::answerBackKey() {
    dismiss();
    return BackKeyAnswer::kClosed;
}

void QVAlertLayer::didDismiss() {
    _frame.endDismiss();
    _menu->setEnabled(true);
    // The frames go first and then the textures they draw from, so nothing from this sheet stays
    // cached after the alert.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    TextureCache* textures = Director::getInstance()->getTextureCache();
    textures->removeTextureForKey(kSheetTexture);
    textures->removeTextureForKey(kBackground);
    removeFromParentAndCleanup(true);
}

void QVAlertLayer::onButton(Ref* sender) {
    if (_frame.isBusy()) return;
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item) return;
    GameSound::getInstance()->playEffect(kSoundButton, false);
    // The delegate gets the button's tag before the layer starts dismissing.
    if (_delegate) _delegate->alertLayerClickedButton(this, item->getTag());
    dismiss();
}

bool QVAlertLayer::onTouchBegan(Touch* touch, Event* event) {
    // Every touch is claimed. Only when the frame is idle and outside closing is allowed can a
    // touch dismiss the alert.
    if (_frame.isBusy() || !_closeOnTouchOutside) return true;
    // The touch is converted into panel space, so the rectangle uses the size that buildPanel set.
    const Vec2 local = _panel->convertToNodeSpace(touch->getLocation());
    const Size size = _panel->getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(local)) dismiss();
    return true;
}
