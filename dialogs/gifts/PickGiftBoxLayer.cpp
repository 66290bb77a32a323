/*
 * Builds a modal layer of a title and up to kBoxCount gift boxes over a mask, and turns one tap on
 * a box into a weighted draw of which box's gold is paid. show and dismiss go through the shared
 * ModalFrame. pickAction ignores taps while the fade-in runs and after the first pick reaches the
 * delegate. drawBox lays the boxes' weights end to end and draws one number; boxAt turns the drawn
 * index back into its sprite, whose gold is reported with the tapped position.
 */
#include "dialogs/gifts/PickGiftBoxLayer.h"

#include "cocostudio/CocoStudio.h"
#include "dialogs/gifts/GiftBoxSprite.h"
#include "game/actions/RunAfter.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/model/Random.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "services/analytics/EventLog.h"

USING_NS_CC;

namespace {

// The fade-in time also delays the entrance by the same amount; the fade-out time is also the wait
// before removeSelf.
constexpr float kFadeInSeconds = 0.3f;
constexpr float kFadeOutSeconds = 0.2f;

} // namespace

PickGiftBoxLayer* PickGiftBoxLayer::create() {
    return createAutoreleased<PickGiftBoxLayer>(&PickGiftBoxLayer::init);
}

bool PickGiftBoxLayer::init() {
    if (!Layer::init()) return false;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheets::kVideoGift.plist);
    cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "Game/Particle/OpenGiftBox/OpenGiftBox.ExportJson");
    setIgnoreAnchorPointForPosition(false);

    const Size win = Director::getInstance()->getWinSize();
    _frame.addMask(this);
    _frame.mask()->setOpacity(kMaskOpacity);

    _boxes = __Array::create();

    Sprite* title = languageSprite("VideoGiftLayer/pickGiftBox");
    title->setPosition(win.width / 2, win.height - phoneValue(430));
    addChild(title, 0);
    // A box that fails to create is skipped, so the array can hold fewer than kBoxCount and
    // drawBox and boxAt see only what is in it. Box i sits at 204 + 182·i art pixels: 204, 386 and
    // 568.
    for (int i = 0; i < kBoxCount; ++i) {
        GiftBoxSprite* box = GiftBoxSprite::create(this, menu_selector(PickGiftBoxLayer::pickAction), i);
        if (!box) continue;
        box->setAnchorPoint(Vec2(0.5f, 0.5f));
        box->setPosition(phoneValue(204 + 182 * i), win.height - phoneValue(583));
        addChild(box, 0);
        _boxes->addObject(box);
    }
    EventLog::logEventLabel("GiftBox", "Display_PickGiftBox");

    ModalFrame::swallowTouches(this);
    return true;
}

// Claims every touch, so nothing under the layer receives it.
bool PickGiftBoxLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void PickGiftBoxLayer::show(Node* parent, int zOrder) {
    if (!parent || !_frame.beginShow()) return;
    const Size win = Director::getInstance()->getWinSize();
    // The layer keeps its anchor, so placing it at the window centre in the parent's space centres
    // it on screen.
    setPosition(parent->convertToNodeSpace(Vec2(win.width / 2, win.height / 2)));
    parent->addChild(this, zOrder);
    // Zeroed so the entrance starts from a clear mask and fades up to kMaskOpacity.
    _frame.mask()->setOpacity(0);
    _frame.runEntrance(kMaskOpacity, kFadeInSeconds, this, DelayTime::create(kFadeInSeconds), nullptr);
}

void PickGiftBoxLayer::dismiss() {
    if (!_frame.beginDismiss()) return;
    _frame.fadeMask(0, kFadeOutSeconds);
    runAfter(this, kFadeOutSeconds, CC_CALLBACK_0(PickGiftBoxLayer::removeSelf, this));
}

void PickGiftBoxLayer::removeSelf() {
    // The frame's dismissal is ended before the layer leaves its parent.
    _frame.endDismiss();
    removeFromParentAndCleanup(true);
}

// A pick during the fade-in would open the gift box while this layer, which cannot be dismissed
// yet, stayed under it to be picked again.
void PickGiftBoxLayer::pickAction(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item || _frame.isShowing() || _picked) return;
    GameSound::getInstance()->playEffect(kSoundButton);
    const int tapped = item->getTag();
    // The tapped box only labels the result: the gold comes from whichever box drawBox picks, and
    // that box records the tapped position.
    GiftBoxSprite* drawn = boxAt(drawBox());
    if (!drawn) return;
    drawn->setPickedIndex(tapped);
    // Without a delegate the pick is not locked, so a later tap draws again.
    if (!_delegate) return;
    _picked = true;
    _delegate->pickGiftBoxLayerDidPickBox(drawn->getPickedIndex(), drawn->getGold());
}

int PickGiftBoxLayer::drawBox() {
    if (!_boxes || _boxes->count() == 0) return -1;
    // Example: weights 5, 3 and 2 give shares 1–5, 6–8 and 9–10 and a total of 10; a draw of 7
    // falls in the second share and returns that box's index.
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
