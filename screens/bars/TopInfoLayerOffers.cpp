// The top bar's offers: the gift-box button and the mystery box (or its lock with the progress
// towards it), each sliding in from the left edge and wiggling until tapped or hidden.
#include <string>

#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/model/Random.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/bars/TopInfoLayerDelegate.h"
#include "screens/bars/TopInfoLayerLayout.h"
#include "services/analytics/EventLog.h"

USING_NS_CC;
using namespace top_info_layout;

namespace {

// Stages between two mystery boxes.
constexpr int kMysteryBoxStages = 5;

// Waits 0.5 seconds, the length of the slide-in MoveTo that both callers start just before, and
// then rocks the button between +10 and -10 degrees without end. Only stopAllActions or removing
// the button ends the rocking.
void wiggleAfterSlide(Node* button) {
    button->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create([button] {
            // The RepeatForever is started from inside the callback rather than put in the outer
            // Sequence, because an endless action cannot be a step of a Sequence; this also delays
            // the rocking until the slide is done.
            button->runAction(RepeatForever::create(Sequence::create(
                RotateTo::create(0.5f, 10), RotateTo::create(0.5f, -10), DelayTime::create(0.1f), nullptr)));
        }),
        nullptr));
}

} // namespace

// Placed just off the bar's left edge, ready to slide in.
MenuItemNormalSprite* TopInfoLayer::makeOfferButton(Sprite* image, SEL_MenuHandler selector, int zOrder) {
    MenuItemNormalSprite* button = MenuItemNormalSprite::create(image, this, selector, -1);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    // With the centre anchor, an x of minus half the width puts the whole button left of the
    // layer. The y is offerButtonY below the layer's top edge.
    button->setPosition(Vec2(-button->getContentSize().width / 2, getContentSize().height - offerButtonY()));
    _menu->addChild(button, zOrder);
    return button;
}

void TopInfoLayer::showGiftBox() {
    // Only one gift box at a time: a second show while one is on the bar does nothing.
    if (_giftBoxButton) return;
    // A look of 1 uses the plain file name, and any other look gets its number appended; for
    // example, 3 gives "Game/giftBox3.png".
    const int look = randomBetween(1, 5);
    const std::string frame = look == 1 ? "Game/giftBox.png" : "Game/giftBox" + std::to_string(look) + ".png";
    _giftBoxButton =
        makeOfferButton(frameSprite(frame.c_str()), CC_MENU_SELECTOR(TopInfoLayer::onGiftBoxButton), 1);
    const Size size = _giftBoxButton->getContentSize();
    Sprite* point = frameSprite("Game/giftBoxPoint.png");
    point->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The point badge sits near the button's top-right corner, inset 10 across and 20 down in
    // design values.
    point->setPosition(Vec2(size.width - phoneValue(10), size.height - phoneValue(20)));
    _giftBoxButton->addChild(point);
    EventLog::logEventLabel("GiftBox", "Display");
    // Slides over 0.5 s from off the edge to x = phoneValue(68) and keeps its row.
    _giftBoxButton->runAction(MoveTo::create(0.5f, Vec2(phoneValue(68), _giftBoxButton->getPositionY())));
    wiggleAfterSlide(_giftBoxButton);
}

// The tapped box goes at once, also when the play screen has meanwhile hidden it (which would
// otherwise leave it sliding away, still tappable).
void TopInfoLayer::onGiftBoxButton(Ref* sender) {
    // The sender may be a box that hideGiftBox has already let go of, so it is compared with the
    // field rather than taken to be the field. A failed cast gives null.
    auto* tapped = dynamic_cast<Node*>(sender);
    GameSound::getInstance()->playEffect(kSoundButton);
    // The delegate hears of the tap before the button is removed.
    if (_delegate) _delegate->topInfoGiftBoxAction();
    // The field is cleared only when the tapped box is the current one. Tapping a box that is
    // sliding away leaves the field alone, and the field may already hold a newer box.
    if (_giftBoxButton == tapped) _giftBoxButton = nullptr;
    if (!tapped) return;
    tapped->stopAllActions();
    tapped->removeFromParent();
}

// A hide while the button slides in stops the slide.
void TopInfoLayer::hideGiftBox() {
    if (!_giftBoxButton) return;
    // Stopping first also ends the wiggle and any unfinished slide-in, so the leave move starts
    // from where the button is now.
    _giftBoxButton->stopAllActions();
    const Vec2 away(-_giftBoxButton->getContentSize().width, _giftBoxButton->getPositionY());
    auto* leave = Sequence::create(MoveTo::create(0.2f, away), RemoveSelf::create(), nullptr);
    leave->setTag(kGiftBoxHideTag);
    _giftBoxButton->runAction(leave);
    // The field is cleared at once, so showGiftBox can add a new box while this one still slides
    // out. RemoveSelf takes the old one away at the end of its sequence.
    _giftBoxButton = nullptr;
}

void TopInfoLayer::showMysteryBox() {
    // Any box or lock already on the bar is removed at once, so at most one of the two is shown.
    removeMysteryBoxButtons();
    QVGameUser* user = DataSource::getInstance()->getGameUser();
    MenuItemNormalSprite* shown = nullptr;
    // A user who has not gained the box gets the tappable box with its "unlocked" label. Otherwise
    // the lock is shown with the progress towards the next box.
    if (!user->getDidGainMysteryBox()) {
        _mysteryBoxButton = makeOfferButton(frameSprite("Game/mysteryBox.png"),
                                            CC_MENU_SELECTOR(TopInfoLayer::onMysteryBoxButton), 10);
        const Size size = _mysteryBoxButton->getContentSize();
        Sprite* unlocked = frameSprite("GameText/unlocked.png");
        unlocked->setAnchorPoint(Vec2(0.5f, 0.5f));
        unlocked->setPosition(Vec2(size.width / 2, size.height - phoneValue(89)));
        _mysteryBoxButton->addChild(unlocked, 10);
        shown = _mysteryBoxButton;
    } else {
        _mysteryBoxLockButton = makeOfferButton(frameSprite("Game/mysteryBoxLock.png"),
                                                CC_MENU_SELECTOR(TopInfoLayer::onMysteryBoxLockButton), 10);
        const Size size = _mysteryBoxLockButton->getContentSize();
        ProgressTimer* progress = ProgressTimer::create(frameSprite("Game/progress.png"));
        progress->setCascadeOpacityEnabled(true);
        progress->setType(ProgressTimer::Type::BAR);
        // A zero midpoint with a change rate of (1, 0) makes the bar fill horizontally from the
        // left edge.
        progress->setMidpoint(Vec2::ZERO);
        progress->setBarChangeRate(Vec2(1, 0));
        // This is the progress within the current run of five stages. A level of 7 gives (7 - 1) %
        // 5 = 1, which is 20%. Levels 1, 6 and 11 give 0%, and level 5 gives 80%.
        const int stagesDone = (user->getLevelForMysteryBox() - 1) % kMysteryBoxStages;
        progress->setPercentage(static_cast<float>(stagesDone) / kMysteryBoxStages * 100.0f);
        progress->setAnchorPoint(Vec2(0.5f, 0.5f));
        progress->setPosition(Vec2(size.width / 2, size.height - phoneValue(76)));
        _mysteryBoxLockButton->addChild(progress, 1);
        shown = _mysteryBoxLockButton;
    }
    const float width = shown->getContentSize().width;
    // Slides to x = width / 2, so the button's left edge meets the layer's left edge. This is
    // unlike the gift box's fixed x.
    shown->runAction(MoveTo::create(0.5f, Vec2(width / 2, shown->getPositionY())));
    wiggleAfterSlide(shown);
}

void TopInfoLayer::removeMysteryBoxButtons() {
    // Loops over the addresses of both fields, so each field is cleared through its pointer.
    for (MenuItemNormalSprite** button : {&_mysteryBoxButton, &_mysteryBoxLockButton}) {
        if (!*button) continue;
        (*button)->stopAllActions();
        (*button)->removeFromParent();
        *button = nullptr;
    }
}

void TopInfoLayer::onMysteryBoxButton(Ref* sender) {
    GameSound::getInstance()->playEffect(kSoundButton);
    if (_delegate) _delegate->topInfoMysteryBoxAction();
    removeMysteryBoxButtonsAnd(sender);
}

void TopInfoLayer::onMysteryBoxLockButton(Ref* sender) {
    GameSound::getInstance()->playEffect(kSoundButton);
    if (_delegate) _delegate->topInfoMysteryBoxLockAction();
    removeMysteryBoxButtonsAnd(sender);
}

// The tapped box goes at once, also when a hide is sliding it away (the hide has let go of it, and
// it would otherwise slide on, still tappable), as a tapped gift box does.
void TopInfoLayer::removeMysteryBoxButtonsAnd(Ref* tapped) {
    auto* leaving = dynamic_cast<Node*>(tapped);
    // A tapped button that is still one of the fields is removed by removeMysteryBoxButtons. Only
    // a button that hideMysteryBox has already let go of keeps "leaving" and is removed here.
    if (leaving == _mysteryBoxButton || leaving == _mysteryBoxLockButton) leaving = nullptr;
    removeMysteryBoxButtons();
    if (!leaving) return;
    leaving->stopAllActions();
    leaving->removeFromParent();
}

void TopInfoLayer::hideMysteryBox() {
    // Like hideGiftBox, but for both fields. Each one is stopped, slid out over 0.2 s and removed
    // at the end, and its field is cleared at once.
    for (MenuItemNormalSprite** button : {&_mysteryBoxButton, &_mysteryBoxLockButton}) {
        if (!*button) continue;
        (*button)->stopAllActions();
        const Vec2 away(-(*button)->getContentSize().width, (*button)->getPositionY());
        auto* leave = Sequence::create(MoveTo::create(0.2f, away), RemoveSelf::create(), nullptr);
        leave->setTag(kMysteryBoxHideTag);
        (*button)->runAction(leave);
        *button = nullptr;
    }
}
