/*
 * A reward card node with a face-down back and a hidden front that carries the reward's picture
 * and its "X<amount>" label; reveal() flips it. initWithType sizes the card to the front
 * background and fails if that frame is missing. The back is optional. reveal() turns the back
 * away, then turns the front in.
 */
#include "dialogs/mystery/MySteryBoxProduct.h"

#include "dialogs/mystery/MysteryBoxReward.h"
#include "game/layout/PhoneValue.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;

namespace {

// Time for each half of the flip. The front waits one turn before showing, so a whole reveal takes
// 0.3 seconds.
constexpr float kTurnSeconds = 0.15f;

} // namespace

MySteryBoxProduct* MySteryBoxProduct::create(int type, int index, int amount) {
    return createAutoreleased<MySteryBoxProduct>(&MySteryBoxProduct::initWithType, type, index, amount);
}

bool MySteryBoxProduct::initWithType(int type, int index, int amount) {
    if (!Node::init()) return false;
    _type = type;
    _index = index;
    _amount = amount;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);

    _front = Sprite::createWithSpriteFrameName("MysteryBoxLayer/productBG.png");
    // The card's content size comes from this sprite, so without it there is no card.
    if (!_front) return false;
    const Size size = _front->getContentSize();
    setContentSize(size);
    _front->setCascadeOpacityEnabled(true);
    _front->setPosition(size.width / 2, size.height / 2);
    // Stays hidden until reveal() shows it halfway through the flip.
    _front->setVisible(false);
    addChild(_front, 0);

    if (Sprite* picture = Sprite::createWithSpriteFrameName(cardImageForMysteryBoxReward(type))) {
        picture->setPosition(size.width / 2, size.height - phoneValue(94));
        // The gold picture keeps its frame's own size. Every other picture is scaled by
        // phoneValue(1.0f).
        if (type != kMysteryBoxRewardGold) picture->setScale(phoneValue(1.0f));
        _front->addChild(picture, 2);
    }
    // An amount of 2 gives "X2".
    const char* text = __String::createWithFormat("X%d", amount)->getCString();
    if (auto* label = quoveras::QVLabelSpriteFrame::create(text, "MysteryBoxLayer/number/p",
                                                           "MainMenu/MysteryBoxLayer.pvr.ccz")) {
        label->setAnchorPoint(Vec2(0.5f, 0.0f));
        label->setPosition(size.width / 2, size.height - phoneValue(199));
        _front->addChild(label, 2);
    }

    _back = Sprite::createWithSpriteFrameName("MysteryBoxLayer/productBack.png");
    if (_back) {
        _back->setCascadeOpacityEnabled(true);
        _back->setPosition(size.width / 2, size.height / 2);
        // The back sits at z -1, under the front at 0. If its frame is missing, reveal() only
        // turns the front in.
        addChild(_back, -1);
    }
    return true;
}

void MySteryBoxProduct::reveal() {
    if (_back) {
        _back->runAction(
            Sequence::create(OrbitCamera::create(kTurnSeconds, 1, 0, 0, 90, 0, 0), Hide::create(), nullptr));
    }
    // The front waits out the back's turn, appears edge-on at 270 degrees and turns the last 90 to
    // face the player.
    _front->runAction(Sequence::create(DelayTime::create(kTurnSeconds), Show::create(),
                                       OrbitCamera::create(kTurnSeconds, 1, 0, 270, 90, 0, 0), nullptr));
}
