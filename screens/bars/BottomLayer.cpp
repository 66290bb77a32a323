/*
 * Builds the play screen's bottom bar inside a container node: the background, a menu with the
 * pause button and one button for each prop id that has a look, and a touch listener. Sliding in
 * and out moves the container, and the buttons stay disabled while it moves. Sliding out ends by
 * telling the delegate, dropping the bar's sheets and textures and removing the layer.
 */
#include "screens/bars/BottomLayer.h"

#include <functional>
#include <new>
#include <string>

#include "dialogs/widgets/PropSprite.h"
#include "game/actions/RunAfter.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "game/props/PropTable.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "screens/bars/BottomLayerDelegate.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace {

constexpr const char* kBackground = "Game/BottomLayer/BottomLayerBG.pvr.ccz";

std::string languageSheet(const char* extension) {
    // The name is Game/BottomLayer/BottomText_, then the language suffix, then the extension. The
    // same stem with .pvr.ccz names the texture dropped on unload.
    return std::string("Game/BottomLayer/BottomText_") +
           quoveras::languageSheetSuffix(quoveras::getCurrentLanguageCode()) + extension;
}

// The bars sit higher on class 8 when the platform code is 1.
float raisedOr(float usual, float raised) {
    return phoneValue(isRaisedBarDevice() ? raised : usual);
}

float buttonY() {
    // These values are before phoneValue: 57 normally and 87 on a raised-bar device.
    return raisedOr(57, 87);
}

} // namespace

BottomLayer* BottomLayer::create(QVGameData* game) {
    return createAutoreleased<BottomLayer>(&BottomLayer::initWithGameData, game);
}

bool BottomLayer::initWithGameData(QVGameData* game) {
    loadResources();
    if (!game || !Layer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _game = game;

    // This must come before the menu, since the menu is added to the container created here.
    buildBackground();
    _menu = Menu::create();
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    _container->addChild(_menu, 0);
    buildPauseButton();
    for (int prop = kFirstPropId; prop <= kLastPropId; ++prop)
        rebuildPropButton(prop);

    auto* listener = EventListenerTouchOneByOne::create();
    // Touches this layer claims in onTouchBegan are swallowed, so nodes below it do not get them
    // as well.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = CC_CALLBACK_2(BottomLayer::onTouchBegan, this);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void BottomLayer::loadResources() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(sheets::kBottomBar.plist);
    // These frames must be loaded before any frameSprite call, because that call reads them.
    frames->addSpriteFramesWithFile(languageSheet(".plist"));
}

void BottomLayer::unloadResources() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = Director::getInstance()->getTextureCache();
    frames->removeSpriteFramesFromFile(sheets::kBottomBar.plist);
    textures->removeTextureForKey(sheets::kBottomBar.texture);
    frames->removeSpriteFramesFromFile(languageSheet(".plist"));
    textures->removeTextureForKey(languageSheet(".pvr.ccz"));
    textures->removeTextureForKey(kBackground);
}

void BottomLayer::buildBackground() {
    _container = Node::create();
    Sprite* background = Sprite::create(kBackground);
    // An empty sprite keeps the layout going when the file is missing; its height is then 0.
    if (!background) background = Sprite::create();
    if (isPhoneDeviceClass()) background->setScale(isRaisedBarDevice() ? 2.15f : 1.6f);
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    _container->addChild(background, 0);

    const Size window = getContentSize();
    // Example: a background 100 high, scaled by 1.6, gives a container 160 high. Centred at y =
    // 80, its lower edge sits on the window's bottom.
    _container->setContentSize(
        Size(window.width, background->getContentSize().height * background->getScaleY()));
    _container->setAnchorPoint(Vec2(0.5f, 0.5f));
    _container->setPosition(Vec2(window.width / 2, _container->getContentSize().height / 2));
    addChild(_container, 0);
}

void BottomLayer::buildPauseButton() {
    // Two sprites are made from one frame, because each menu state needs its own node.
    Sprite* pressed = frameSprite("BottomLayer/pause.png");
    pressed->setScale(PropSprite::kPressedScale);
    auto* pause = QVMenuItemSprite::create(frameSprite("BottomLayer/pause.png"), pressed, this,
                                           CC_MENU_SELECTOR(BottomLayer::onPauseButton), false);
    pause->setAnchorPoint(Vec2(0.5f, 0.5f));
    pause->setPosition(Vec2(phoneValue(64), buttonY()));
    _menu->addChild(pause, 1);
}

void BottomLayer::onPauseButton(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton);
    if (_delegate) _delegate->bottomPauseAction();
}

Vec2 BottomLayer::buttonPosition(int propType) const {
    return Vec2(getContentSize().width - phoneValue(propLookOf(propType)->barInset), buttonY());
}

PropSprite*& BottomLayer::buttonSlot(int propType) {
    // This returns a reference into the array, so rebuildPropButton can replace the stored
    // pointer.
    return _propButtons[propIndex(propType)];
}

PropSprite*& BottomLayer::copySlot(int propType) {
    return _propCopies[propIndex(propType)];
}

PropSprite* BottomLayer::getPropButton(int propType) const {
    // The look is checked first, so an unknown id gives null instead of indexing the array.
    return propLookOf(propType) ? _propButtons[propIndex(propType)] : nullptr;
}

PropSprite* BottomLayer::getPropCopy(int propType) const {
    return propLookOf(propType) ? _propCopies[propIndex(propType)] : nullptr;
}

void BottomLayer::rebuildPropButton(int propType) {
    if (!propLookOf(propType)) return;
    PropSprite*& slot = buttonSlot(propType);
    // The old button leaves the menu before the slot is overwritten. If create fails, the slot
    // then holds null.
    if (slot) slot->removeFromParent();
    slot = PropSprite::create(propType, this, CC_MENU_SELECTOR(BottomLayer::onPropButton));
    if (!slot) return;
    slot->setAnchorPoint(Vec2(0.5f, 0.5f));
    slot->setPosition(buttonPosition(propType));
    _menu->addChild(slot, 1);
}

void BottomLayer::refreshPropCount(int propType, bool animated) {
    PropSprite* button = getPropButton(propType);
    if (!button) return;
    if (animated)
        button->startCountIncrease();
    else
        button->refreshCount();
}

void BottomLayer::addPendingPropUse(int propType) {
    if (PropSprite* button = getPropButton(propType)) button->addPendingUse();
}

void BottomLayer::settlePendingPropUse(int propType) {
    if (PropSprite* button = getPropButton(propType)) button->settlePendingUse();
}

bool BottomLayer::needsUnlockNotice(int propType) const {
    PropData* prop = DataSource::getInstance()->getGameUser()->getPropData(propType);
    // This is true only on the stage that unlocks the prop, and only until the notice is marked as
    // shown.
    return prop && !prop->getDidShowUnlock() && prop->getUnlockLevel() == _game->getStage();
}

bool BottomLayer::needsGuide(int propType) const {
    PropData* prop = DataSource::getInstance()->getGameUser()->getPropData(propType);
    // This also needs at least one prop owned, and stops once the guide is marked as done.
    return prop && !prop->getPropDidGuide() && prop->getPropCount() >= 1 &&
           prop->getUnlockLevel() == _game->getStage();
}

void BottomLayer::disableButtons() {
    _menu->setEnabled(false);
    _buttonsDisabled = true;
}

void BottomLayer::enableButtons() {
    _menu->setEnabled(true);
    _buttonsDisabled = false;
}

void BottomLayer::slideIn() {
    // A new slide cannot start while either slide is still running.
    if (_slidingIn || _slidingOut) return;
    _slidingIn = true;
    disableButtons();
    const float width = getContentSize().width;
    // The bar starts half a layer height below the window, out of sight, then eases up over 0.8 s.
    // The buttons stay disabled afterwards until enableButtons is called.
    _container->setPosition(Vec2(width / 2, -getContentSize().height / 2));
    const Vec2 resting(width / 2, _container->getContentSize().height / 2);
    _container->runAction(Sequence::create(EaseExponentialOut::create(MoveTo::create(0.8f, resting)),
                                           CallFunc::create([this] { _slidingIn = false; }), nullptr));
}

void BottomLayer::slideOut() {
    if (_slidingIn || _slidingOut) return;
    _slidingOut = true;
    disableButtons();
    const Vec2 below(getContentSize().width / 2, -_container->getContentSize().height / 2);
    _container->runAction(EaseExponentialIn::create(MoveTo::create(0.7f, below)));
    // This delay matches the 0.7 s move. removeFromParent comes last because the layer may be
    // freed by it.
    runAfter(this, 0.7f, [this] {
        _slidingOut = false;
        if (_delegate) _delegate->bottomLayerDidRemove();
        unloadResources();
        removeFromParent();
    });
}
