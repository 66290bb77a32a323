#include "dialogs/gifts/PickGiftBoxLayer.h"

#include "cocostudio/CocoStudio.h"
#include "dialogs/gifts/GiftBoxSprite.h"
#include "game/actions/RunAfter.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/model/Random.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "services/analytics/EventLog.h"

USING_NS_CC;

namespace {

constexpr float kFadeInSeconds = 0.3f;
constexpr float kFadeOutSeconds = 0.2f;

} // namespace

PickGiftBoxLayer* PickGiftBoxLayer::create() {
    return createAutoreleased<PickGiftBoxLayer>(&PickGiftBoxLayer::init);
}

bool PickGiftBoxLayer::init() {
    if (!Layer::init()) return false;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Game/VideoGiftLayer.plist");
    cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "Game/Particle/OpenGiftBox/OpenGiftBox.ExportJson");
    setIgnoreAnchorPointForPosition(false);

    const Size win = Director::getInstance()->getWinSize();
    _mask = LayerColor::create(Color4B(0, 0, 0, kMaskOpacity), win.width, win.height);
    _mask->setAnchorPoint(Vec2::ZERO);
    _mask->setPosition(Vec2::ZERO);
    addChild(_mask, 0);

    _boxes = __Array::create();

    Sprite* title = languageSprite("VideoGiftLayer/pickGiftBox");
    title->setPosition(win.width / 2, win.height - phoneValue(430));
    addChild(title, 0);
    for (int i = 0; i < kBoxCount; ++i) {
        GiftBoxSprite* box = GiftBoxSprite::create(this, menu_selector(PickGiftBoxLayer::pickAction), i);
        if (!box) continue;
        box->setAnchorPoint(Vec2(0.5f, 0.5f));
        box->setPosition(phoneValue(204 + 182 * i), win.height - phoneValue(583));
        addChild(box, 0);
        _boxes->addObject(box);
    }
    EventLog::logEventLabel("GiftBox", "Display_PickGiftBox");

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = CC_CALLBACK_2(PickGiftBoxLayer::onTouchBegan, this);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool PickGiftBoxLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void PickGiftBoxLayer::show(Node* parent, int zOrder) {
    if (_isShowing || _isDismissing || !parent) return;
    _isShowing = true;
    const Size win = Director::getInstance()->getWinSize();
    setPosition(parent->convertToNodeSpace(Vec2(win.width / 2, win.height / 2)));
    parent->addChild(this, zOrder);
    _mask->setOpacity(0);
    _mask->runAction(FadeTo::create(kFadeInSeconds, kMaskOpacity));
    runAfter(this, kFadeInSeconds, CC_CALLBACK_0(PickGiftBoxLayer::didShow, this));
}

void PickGiftBoxLayer::didShow() {
    _mask->setOpacity(kMaskOpacity);
    _isShowing = false;
}

void PickGiftBoxLayer::dismiss() {
    if (_isShowing || _isDismissing) return;
    _isDismissing = true;
    _mask->runAction(FadeTo::create(kFadeOutSeconds, 0));
    runAfter(this, kFadeOutSeconds, CC_CALLBACK_0(PickGiftBoxLayer::removeSelf, this));
}

void PickGiftBoxLayer::removeSelf() {
    _isDismissing = false;
    removeFromParentAndCleanup(true);
}

// A pick during the fade-in would open the gift box while this layer, which cannot be dismissed
// yet, stayed under it to be picked again.
void PickGiftBoxLayer::pickAction(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item || _isShowing || _picked) return;
    GameSound::getInstance()->playEffect(kSoundButton);
    const int tapped = item->getTag();
    GiftBoxSprite* drawn = boxAt(drawBox());
    if (!drawn) return;
    drawn->setPickedIndex(tapped);
    if (!_delegate) return;
    _picked = true;
    _delegate->pickGiftBoxLayerDidPickBox(drawn->getPickedIndex(), drawn->getGold());
}

int PickGiftBoxLayer::drawBox() {
    if (!_boxes || _boxes->count() == 0) return -1;
    int total = 0;
    for (int i = 0; i < static_cast<int>(_boxes->count()); ++i) {
        auto* box = static_cast<GiftBoxSprite*>(_boxes->getObjectAtIndex(i));
        box->setRangeStart(total + 1);
        total += box->getWeight();
        box->setRangeEnd(total);
    }
    // randomBetween leaves out its upper end: the last number of the last share is never drawn.
    const int drawn = randomBetween(1, total);
    for (int i = 0; i < static_cast<int>(_boxes->count()); ++i) {
        auto* box = static_cast<GiftBoxSprite*>(_boxes->getObjectAtIndex(i));
        if (box->getRangeStart() <= drawn && drawn <= box->getRangeEnd()) return box->getIndex();
    }
    return -1;
}

GiftBoxSprite* PickGiftBoxLayer::boxAt(int index) const {
    if (!_boxes) return nullptr;
    for (int i = 0; i < static_cast<int>(_boxes->count()); ++i) {
        auto* box = static_cast<GiftBoxSprite*>(_boxes->getObjectAtIndex(i));
        if (box->getIndex() == index) return box;
    }
    return nullptr;
}
