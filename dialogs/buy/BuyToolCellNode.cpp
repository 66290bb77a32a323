/*
 * Builds one purchasable row of the buy-props dialog as a Node. Its parts are the row background,
 * the prop icon, a count label, a price plate with gold digits and coin, and a pulsing discount
 * badge on the 3 and 9 packs. initWithIndex fixes count and price from the offer index and
 * PropData, then calls the build steps in order. Each step first drops the parts it owned, so it
 * can run again. A transparent copy of the row art, held in the row's own Menu, is the button, so
 * the whole row is touchable. Its tag carries the offer index back to the dialog. The selection
 * callbacks tint every built part together.
 */
#include "dialogs/buy/BuyToolCellNode.h"

#include <string>

#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/props/PropTable.h"
#include "game/records/PropData.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "services/localization/QVLanguage.h"
#include "services/localization/QVLanguageFitString.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

constexpr const char* kRowFrame = "CommonResource/shopCellBarBg.png";
// Each of the six ScaleTo steps in the badge pulse lasts this long, in seconds.
constexpr float kBadgePulseStep = 0.3f;
constexpr float kBadgePulseDelay = 0.2f;

// Replaces a part that an earlier build made.
template <typename T> void dropPart(T*& part) {
    // Removing the old part with cleanup also stops its actions, such as the badge's endless
    // pulse. Clearing the pointer keeps tintParts from touching a removed node.
    if (part) part->removeFromParentAndCleanup(true);
    part = nullptr;
}

} // namespace

BuyToolCellNode* BuyToolCellNode::create(int index, PropData* propData, Ref* target,
                                         SEL_MenuHandler selector) {
    return createAutoreleased<BuyToolCellNode>(&BuyToolCellNode::initWithIndex, index, propData, target,
                                               selector);
}

void BuyToolCellNode::setPropData(PropData* propData) {
    _propData = propData;
}

bool BuyToolCellNode::initWithIndex(int index, PropData* propData, Ref* target, SEL_MenuHandler selector) {
    // A row cannot be built without PropData, since count, price and prop ID all come from it.
    if (!Node::init() || !propData) return false;
    setCascadeOpacityEnabled(true);
    setPropData(propData);
    _propID = propData->getPropID();
    _index = index;
    // The index picks the pack. For example, index 1 gives 3 pieces at getPrice3().
    switch (index) {
    case 0:
        _count = 1;
        _price = propData->getPrice();
        break;
    case 1:
        _count = 3;
        _price = propData->getPrice3();
        break;
    case 2:
        _count = 9;
        _price = propData->getPrice9();
        break;
    // Any other index still builds a row, labelled X0 with price 0 and no badge.
    default:
        _count = 0;
        _price = 0;
        break;
    }
    // The row art sets the node's size, so every later position is relative to this frame.
    Sprite* background = frameSprite(kRowFrame);
    setContentSize(background->getContentSize());
    background->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(background, 0);

    // The button needs a Menu to receive touches. It sits at the origin so that the button's
    // position is in row coordinates.
    _menu = Menu::create();
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, 1);

    buildIconAndCount();
    buildButton(target, selector);
    buildPrice();
    buildBadge();
    return true;
}

void BuyToolCellNode::buildIconAndCount() {
    dropPart(_icon);
    dropPart(_countLabel);
    const Size size = getContentSize();
    // With no look for this prop ID, no icon is built and _icon stays null, which tintParts skips.
    if (const PropLook* look = propLookOf(_propID)) {
        _icon = frameSprite(look->iconFrame);
        _icon->setPosition(Vec2(phoneValue(75), size.height / 2 - phoneValue(7)));
        addChild(_icon, 2);
    }
    // The format gives, for example, "X3" for the 3 pack.
    const char* count = __String::createWithFormat("X%d", _count)->getCString();
    _countLabel = QVLabelSpriteFrame::create(count, "BuyToolsLayer/fishNum", "Game/BuyToolsLayer.pvr.ccz");
    _countLabel->setSpacing(phoneValue(-7), 1.0f);
    _countLabel->setPosition(Vec2(phoneValue(236), size.height - phoneValue(64)));
    addChild(_countLabel, 3);
}

void BuyToolCellNode::buildButton(Ref* target, SEL_MenuHandler selector) {
    dropPart(_button);
    Sprite* touchArea = frameSprite(kRowFrame);
    // The touch area is the row art made invisible, so the button covers exactly the visible row.
    touchArea->setOpacity(0);
    _button = MenuItemNormalSprite::create(touchArea, target, selector, -1);
    _button->setCascadeOpacityEnabled(true);
    _button->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    // buyAction reads this tag as the offer index and uses it as the row's position in the
    // dialog's cell array.
    _button->setTag(_index);
    _menu->addChild(_button, 10);
}

void BuyToolCellNode::buildPrice() {
    // The price label and coin are children of the plate, so dropping the plate removes them too.
    dropPart(_priceButton);
    const Size size = getContentSize();
    _priceButton = frameSprite("BuyToolsLayer/buyToolsBtn.png");
    _priceButton->setCascadeOpacityEnabled(true);
    _priceButton->setPosition(Vec2(size.width - phoneValue(123), size.height / 2 - phoneValue(6)));
    addChild(_priceButton, 2);
    const Size plate = _priceButton->getContentSize();
    // The price is drawn digit by digit from the shared price-digit sheet. For example, 300
    // becomes "300".
    const std::string price = std::to_string(_price);
    _priceLabel = QVLabelSpriteFrame::create(price.c_str(), "PriceNumber/p", sheets::kPriceDigits.texture);
    _priceLabel->setPosition(Vec2(phoneValue(90), plate.height / 2 + phoneValue(5)));
    _priceButton->addChild(_priceLabel, 1);
    _priceCoin = frameSprite("CommonResource/goldSM.png");
    _priceCoin->setPosition(Vec2(plate.width - phoneValue(51), plate.height / 2 + phoneValue(7)));
    _priceButton->addChild(_priceCoin, 1);
}

void BuyToolCellNode::buildBadge() {
    dropPart(_badge);
    // The badge text is a child of the badge just dropped, so only the pointer needs clearing.
    _badgeText = nullptr;
    // Only the 3 and 9 packs carry a badge, so row 0 has neither _badge nor _badgeText.
    if (_index != 1 && _index != 2) return;
    const Size size = getContentSize();
    _badge = frameSprite("BuyToolsLayer/offBG.png");
    _badge->setPosition(Vec2(size.width - phoneValue(203), size.height - phoneValue(29)));
    addChild(_badge, 4);
    // One cycle is a 0.2 s pause, then six 0.3 s steps through scales 1.0, 1.1, 1.2, 1.1, 1.0 and
    // 0.9, which is 2.0 s in all. Repeating it makes the badge jump back from 0.9 at each new
    // cycle.
    auto* pulse =
        Sequence::create(DelayTime::create(kBadgePulseDelay), ScaleTo::create(kBadgePulseStep, 1.0f),
                         ScaleTo::create(kBadgePulseStep, 1.1f), ScaleTo::create(kBadgePulseStep, 1.2f),
                         ScaleTo::create(kBadgePulseStep, 1.1f), ScaleTo::create(kBadgePulseStep, 1.0f),
                         ScaleTo::create(kBadgePulseStep, 0.9f), nullptr);
    _badge->runAction(RepeatForever::create(pulse));
    // The frame name picks one of two badge texts for the current language.
    const char* text = _index == 1 ? "BuyToolsLayer/buyOff20" : "BuyToolsLayer/buyOff30";
    _badgeText = frameSprite(quoveras::QVLanguageFitString::create(text)->getFileName());
    // The Portuguese text is raised 6 points above the badge centre and other languages 2. Unlike
    // the other offsets, these are not passed through phoneValue.
    const float lift = quoveras::getCurrentLanguageCode() == quoveras::kLanguagePt ? 6 : 2;
    const Size badge = _badge->getContentSize();
    _badgeText->setPosition(Vec2(badge.width / 2, badge.height / 2 + lift));
    _badge->addChild(_badgeText, 1);
}

void BuyToolCellNode::menuItemSpriteSelected() {
    // Every part is tinted grey at 180 out of 255 per channel, while the invisible touch area
    // keeps its colour.
    tintParts(Color3B(kPressedGrey, kPressedGrey, kPressedGrey));
}

void BuyToolCellNode::menuItemSpriteUnselected() {
    tintParts(Color3B::WHITE);
}

void BuyToolCellNode::tintParts(const Color3B& colour) {
    // Null parts are skipped, since row 0 has no badge and a prop without a look has no icon.
    Node* parts[] = {_priceButton, _priceLabel, _priceCoin, _icon, _countLabel, _badge, _badgeText};
    for (Node* part : parts) {
        if (part) part->setColor(colour);
    }
}
