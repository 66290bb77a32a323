/*
 * Draws one box of the video row as a node whose size comes from a hidden copy of its colour
 * picture, so turning grey and back never changes its layout. The grey and colour pictures are
 * made on first use and afterwards only shown or hidden. The box at kBigBoxIndex also gets a tag
 * with its gold prize. lightUp records the reward, turns the box to colour and plays a single turn
 * of a light behind it.
 */
#include "dialogs/gifts/VideoGiftBox.h"

#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;

namespace {

// The figure printed on the big box's tag; the gold the dialog pays comes from OpenGiftBoxLayer's
// own kBigBoxPrize.
constexpr int kBigBoxPrize = 20;

const char* colourFrame(int index) {
    return index == VideoGiftBox::kBigBoxIndex ? "VideoGiftLayer/giftMid.png"
                                               : "VideoGiftLayer/giftBoxSm.png";
}

const char* greyFrame(int index) {
    return index == VideoGiftBox::kBigBoxIndex ? "VideoGiftLayer/giftMidGray.png"
                                               : "VideoGiftLayer/giftBoxSmGray.png";
}

} // namespace

VideoGiftBox* VideoGiftBox::create(int index, int state) {
    return createAutoreleased<VideoGiftBox>(&VideoGiftBox::initWithIndex, index, state);
}

bool VideoGiftBox::initWithIndex(int index, int state) {
    if (!Node::init()) return false;
    _index = index;
    _state = state;
    setCascadeOpacityEnabled(true);
    Sprite* sizer = frameSprite(colourFrame(index));
    // Hidden and anchored at the origin, it only fixes the content size that the shown pictures
    // are centred in.
    sizer->setVisible(false);
    sizer->setAnchorPoint(Vec2::ZERO);
    addChild(sizer, 1);
    setContentSize(sizer->getContentSize());
    // Only kStateNotEarned starts grey; just-earned and earned boxes both start in colour, without
    // the light.
    showColour(state != kStateNotEarned);
    if (index == kBigBoxIndex) addPrizeTag();
    return true;
}

void VideoGiftBox::showColour(bool colour) {
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    // A reference to the member, so the sprite made here is kept for every later call.
    RefPtr<Sprite>& shown = colour ? _colourSprite : _greySprite;
    if (!shown) {
        shown = frameSprite(colour ? colourFrame(_index) : greyFrame(_index));
        // The colour pictures leave room on their left for the light.
        shown->setAnchorPoint(colour ? Vec2(0.6f, 0.5f) : Vec2(0.5f, 0.5f));
        shown->setPosition(centre);
        addChild(shown, 1);
    }
    shown->setVisible(true);
    // The other picture may not exist yet when the box has only ever shown one colour.
    if (Sprite* other = colour ? _greySprite : _colourSprite) other->setVisible(false);
}

void VideoGiftBox::addPrizeTag() {
    Sprite* tag = frameSprite("VideoGiftLayer/goldBG.png");
    tag->setCascadeOpacityEnabled(true);
    // Its anchor point sits at the box's centre, so the tag hangs mostly below and a little right
    // of the middle; z 2 keeps it above the pictures.
    tag->setAnchorPoint(Vec2(0.45f, 0.72f));
    tag->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(tag, 2);
    const float middle = tag->getContentSize().height / 2;
    Sprite* coin = frameSprite("VideoGiftLayer/gold_sm.png");
    coin->setPosition(phoneValue(14), middle);
    tag->addChild(coin);
    auto* prize = quoveras::QVLabelSpriteFrame::create(
        std::to_string(kBigBoxPrize).c_str(), "VideoGiftLayer/number/gold", sheets::kVideoGift.texture);
    // If the label cannot be made, the tag shows only the coin.
    if (!prize) return;
    prize->setSpacing(phoneValue(-8), 0);
    prize->setScale(0.6f);
    prize->setAnchorPoint(Vec2(0.0f, 0.55f));
    prize->setPosition(coin->getPositionX() + phoneValue(24), middle);
    tag->addChild(prize);
}

void VideoGiftBox::lightUp(int reward) {
    _reward = reward;
    showColour(true);
    // Must be set before showLight, which does nothing unless the state is just earned.
    _state = kStateJustEarned;
    showLight();
}

void VideoGiftBox::showLight() {
    if (_state != kStateJustEarned) return;
    if (!_lightSprite) {
        _lightSprite = frameSprite(_index == kBigBoxIndex ? "VideoGiftLayer/lineLight.png"
                                                          : "VideoGiftLayer/lineLightSm.png");
        _lightSprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        _lightSprite->setScale(2.0f);
        addChild(_lightSprite, 0);
    }
    // Opacity is restored because the previous run ended faded out to zero; at z 0 the light stays
    // under the pictures at z 1.
    _lightSprite->setOpacity(255);
    _lightSprite->runAction(Sequence::create(RotateBy::create(3.0f, 360.0f), FadeOut::create(0.2f), nullptr));
}
