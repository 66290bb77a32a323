/*
 * Builds the gold and counter bars and the gold button's look from the common sheet, and fits
 * their digits into the room the plate leaves beside the icon.
 */
#include "dialogs/widgets/GoldDisplay.h"

#include <algorithm>
#include <string>

#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace GoldDisplay {

namespace {
constexpr const char* kGoldPlate = "CommonResource/goldBG.png";
constexpr const char* kCoin = "CommonResource/gold.png";
constexpr const char* kPlus = "CommonResource/goldAdd.png";
constexpr float kTargetRaiseInArt = 4;
constexpr float kPlusRaiseInArt = 24;
constexpr float kDigitsGapInArt = 6;
constexpr float kPlateEndInArt = 12;
constexpr int kIconTag = 1;

Size frameSize(const char* frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // A frame that is not cached gives a zero size, so the room calculations still return a
    // number.
    return frame ? frame->getOriginalSize() : Size::ZERO;
}
} // namespace

QVLabelSpriteFrame* createDigits(int count) {
    return QVLabelSpriteFrame::create(std::to_string(count).c_str(), "CommonResource/number/goldNum",
                                      sheets::kCommon.texture);
}

Node* createCounterBar(const char* plateFrame, Sprite* icon, int count, float labelDx, float raise,
                       QVLabelSpriteFrame** label) {
    Sprite* plate = frameSprite(plateFrame);
    Node* bar = Node::create();
    bar->setCascadeOpacityEnabled(true);
    bar->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size size = plate->getContentSize();
    bar->setContentSize(size);
    plate->setPosition(Vec2(size.width / 2, size.height / 2));
    bar->addChild(plate, 0);
    if (icon) {
        // The icon is centred on the plate's left edge and raised by the same amount as the
        // digits.
        icon->setPosition(Vec2(0, size.height / 2 + raise));
        bar->addChild(icon, 1, kIconTag);
    }
    QVLabelSpriteFrame* digits = createDigits(count);
    if (digits) {
        digits->setPosition(Vec2(size.width / 2 + labelDx, size.height / 2 + raise));
        bar->addChild(digits, 1);
        // Must follow addChild, since showCounterBarCount finds the icon and the plate width
        // through the label's parent.
        showCounterBarCount(digits, count);
    }
    if (label) *label = digits;
    return bar;
}

Node* createGoldBar(int gold, float raise, QVLabelSpriteFrame** label) {
    return createCounterBar(kGoldPlate, frameSprite(kCoin), gold, phoneValue(5), raise, label);
}

// With the bar anchored at its centre, this is the bar's left end raised 4 art units, the point
// the flying gold aims at.
Vec2 counterBarTarget(const Node* bar) {
    if (!bar) return Vec2::ZERO;
    return Vec2(bar->getPositionX() - bar->getContentSize().width / 2,
                bar->getPositionY() + phoneValue(kTargetRaiseInArt));
}

// The room is twice the smaller distance from the centre to either limit, so centred digits fit on
// both sides. At centre 100, icon end 40 and plate end 180 (one art unit per point), the distances
// are 54 and 68, so the room is 108. A negative distance gives 0.
float digitsRoom(float centreX, float leftEnd, float plateRight) {
    const float toLeft = centreX - leftEnd - phoneValue(kDigitsGapInArt);
    const float toRight = plateRight - phoneValue(kPlateEndInArt) - centreX;
    return 2 * std::max(0.0f, std::min(toLeft, toRight));
}

// Halfway between the same two limits, where digitsRoom uses both sides fully.
float digitsCentre(float leftEnd, float plateRight) {
    return (leftEnd + phoneValue(kDigitsGapInArt) + plateRight - phoneValue(kPlateEndInArt)) / 2;
}

void showCount(QVLabelSpriteFrame* digits, int count, float room) {
    if (!digits) return;
    digits->setString(std::to_string(count));
    fitToWidth(digits, room);
}

void showCounterBarCount(QVLabelSpriteFrame* digits, int count) {
    const Node* bar = digits ? digits->getParent() : nullptr;
    if (!bar) return;
    const Node* icon = bar->getChildByTag(kIconTag);
    // Without an icon, the digits may reach the bar's left edge.
    const float iconEnd = icon ? icon->getBoundingBox().getMaxX() : 0.0f;
    showCount(digits, count, digitsRoom(digits->getPositionX(), iconEnd, bar->getContentSize().width));
}

Node* createGoldButtonLook(float plusInset) {
    Sprite* plate = frameSprite(kGoldPlate);
    Sprite* coin = frameSprite(kCoin);
    Sprite* plus = frameSprite(kPlus);
    const Size plateSize = plate->getContentSize();
    const Size coinSize = coin->getContentSize();
    auto* look = Node::create();
    look->setCascadeOpacityEnabled(true);
    look->setContentSize(Size(plateSize.width + coinSize.width, coinSize.height));
    const float middle = coinSize.height / 2;
    for (Sprite* part : {plate, coin, plus})
        part->setCascadeOpacityEnabled(true);
    // The plate starts at half the coin's width, so the coin, anchored at its left, overlaps the
    // plate's first half coin width.
    plate->setPosition(Vec2(coinSize.width / 2 + plateSize.width / 2, middle));
    look->addChild(plate, 1);
    coin->setAnchorPoint(Vec2(0, 0.5f));
    coin->setPosition(Vec2(0, middle + phoneValue(4)));
    look->addChild(coin, 1);
    // The plus is measured back from the coin's right end by the inset; its height is a fixed 24
    // art units, not relative to the middle.
    plus->setPosition(Vec2(coinSize.width - plusInset, phoneValue(kPlusRaiseInArt)));
    look->addChild(plus, 2);
    return look;
}

Vec2 goldButtonDigitsPosition(const Node* button) {
    const Size size = button->getContentSize();
    return Vec2(size.width / 2 + phoneValue(10), size.height / 2 + phoneValue(3));
}

float goldButtonDigitsRoom(const Node* button, float plusInset) {
    const Size coin = frameSize(kCoin);
    // Repeats createGoldButtonLook's layout from the frame sizes, so the result holds only for a
    // button built from that look with the same plusInset.
    const float plusEnd = coin.width - plusInset + frameSize(kPlus).width / 2;
    const float plateEnd = coin.width / 2 + frameSize(kGoldPlate).width;
    return digitsRoom(goldButtonDigitsPosition(button).x, plusEnd, plateEnd);
}

} // namespace GoldDisplay
