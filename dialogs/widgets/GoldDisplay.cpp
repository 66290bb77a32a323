#include "dialogs/widgets/GoldDisplay.h"

#include <string>

#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace GoldDisplay {

namespace {
constexpr const char* kGoldPlate = "CommonResource/goldBG.png";
constexpr const char* kCoin = "CommonResource/gold.png";
constexpr const char* kPlus = "CommonResource/goldAdd.png";
constexpr float kTargetRaiseInArt = 4;
} // namespace

QVLabelSpriteFrame* createDigits(int count) {
    return QVLabelSpriteFrame::create(std::to_string(count).c_str(), "CommonResource/number/goldNum",
                                      "MainMenu/CommonResource.pvr.ccz");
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
        icon->setPosition(Vec2(0, size.height / 2 + raise));
        bar->addChild(icon, 1);
    }
    QVLabelSpriteFrame* digits = createDigits(count);
    if (digits) {
        digits->setPosition(Vec2(size.width / 2 + labelDx, size.height / 2 + raise));
        bar->addChild(digits, 1);
    }
    if (label) *label = digits;
    return bar;
}

Node* createGoldBar(int gold, float raise, QVLabelSpriteFrame** label) {
    return createCounterBar(kGoldPlate, frameSprite(kCoin), gold, phoneValue(5), raise, label);
}

Vec2 counterBarTarget(const Node* bar) {
    if (!bar) return Vec2::ZERO;
    return Vec2(bar->getPositionX() - bar->getContentSize().width / 2,
                bar->getPositionY() + phoneValue(kTargetRaiseInArt));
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
    plate->setPosition(Vec2(coinSize.width / 2 + plateSize.width / 2, middle));
    look->addChild(plate, 1);
    coin->setAnchorPoint(Vec2(0, 0.5f));
    coin->setPosition(Vec2(0, middle + phoneValue(4)));
    look->addChild(coin, 1);
    plus->setPosition(Vec2(coinSize.width - plusInset, phoneValue(24)));
    look->addChild(plus, 2);
    return look;
}

Vec2 goldButtonDigitsPosition(const Node* button) {
    const Size size = button->getContentSize();
    return Vec2(size.width / 2 + phoneValue(10), size.height / 2 + phoneValue(3));
}

} // namespace GoldDisplay
