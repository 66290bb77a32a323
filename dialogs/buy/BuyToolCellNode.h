/*
 * Declares the row node for one offer of the buy-props dialog. It is both a Node and a
 * menu-item-sprite delegate, so pressing can tint its parts. The offer index, count, price and
 * prop ID are plain fields that the dialog reads back when the row is tapped.
 */
#pragma once

#include "cocos2d.h"
#include "quoveras/buttons/QVMenuItemSpriteDelegte.h"

class PropData;
class MenuItemNormalSprite;
namespace quoveras {
class QVLabelSpriteFrame;
}

// One offer of the buy-props dialog: the prop's icon and how many, the price in gold and, for the
// larger packs, a pulsing discount badge. The whole row is one invisible button.
class BuyToolCellNode : public cocos2d::Node, public QVMenuItemSpriteDelegte {
public:
    // Channel value for the pressed tint. White restores the parts.
    static constexpr GLubyte kPressedGrey = 180;

    // index 0, 1 or 2 offers 1, 3 or 9 pieces.
    static BuyToolCellNode* create(int index, PropData* propData, cocos2d::Ref* target,
                                   cocos2d::SEL_MenuHandler selector);

    // Returns false when propData is null.
    virtual bool initWithIndex(int index, PropData* propData, cocos2d::Ref* target,
                               cocos2d::SEL_MenuHandler selector);
    // Greys all built parts. menuItemSpriteUnselected restores white.
    void menuItemSpriteSelected() override;
    void menuItemSpriteUnselected() override;
    virtual int getIndex() const { return _index; }
    virtual void setIndex(int index) { _index = index; }
    virtual int getCount() const { return _count; }
    virtual void setCount(int count) { _count = count; }
    virtual int getPrice() const { return _price; }
    virtual void setPrice(int price) { _price = price; }
    virtual int getPropID() const { return _propID; }
    virtual void setPropID(int propID) { _propID = propID; }
    virtual PropData* getPropData() const { return _propData; }
    virtual void setPropData(PropData* propData);

    MenuItemNormalSprite* getButton() const { return _button; }
    cocos2d::Sprite* getBadge() const { return _badge; }
    cocos2d::Sprite* getBadgeText() const { return _badgeText; }
    quoveras::QVLabelSpriteFrame* getPriceLabel() const { return _priceLabel; }
    quoveras::QVLabelSpriteFrame* getCountLabel() const { return _countLabel; }

private:
    void buildIconAndCount();
    void buildButton(cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector);
    void buildPrice();
    void buildBadge();
    void tintParts(const cocos2d::Color3B& colour);

    int _index = 0;
    int _count = 0;
    int _price = 0;
    int _propID = 0;
    // RefPtr keeps the PropData alive as long as the row.
    cocos2d::RefPtr<PropData> _propData;
    // Holds only the invisible button and sits at the row origin.
    cocos2d::Menu* _menu = nullptr;
    // Tagged with the offer index, and calls the target's selector when tapped.
    MenuItemNormalSprite* _button = nullptr;
    cocos2d::Sprite* _priceButton = nullptr;
    // Child of _priceButton and removed with it.
    quoveras::QVLabelSpriteFrame* _priceLabel = nullptr;
    cocos2d::Sprite* _priceCoin = nullptr;
    cocos2d::Sprite* _badge = nullptr;
    // Child of _badge. Null on row 0.
    cocos2d::Sprite* _badgeText = nullptr;
    cocos2d::Sprite* _icon = nullptr;
    quoveras::QVLabelSpriteFrame* _countLabel = nullptr;
};
