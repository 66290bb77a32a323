/*
 * Builds one prize slot of the lucky-spin wheel from a fixed eight-entry table indexed by the slot
 * number. initWithIndex copies that entry's reward type, count, weight and name into the node. It
 * then adds the prize icon at the centre and a sprite-frame label with the count under the node's
 * bottom edge. The range fields are only read and written through the accessors and are never set
 * here.
 */
#include "dialogs/spin/SpinItem.h"

#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;

namespace {

// type holds a SpinItem RewardType value, count is the amount shown under the icon, and name
// becomes the prize name.
struct Prize {
    int type;
    int count;
    int weight;
    const char* name;
};

// By index, clockwise from the top of the wheel. The weights add up to 100.
constexpr Prize kPrizes[SpinItem::kItemCount] = {
    {SpinItem::kRewardMagicFish, 1, 15, "MagicFish_X1"}, {SpinItem::kRewardGold, 2, 51, "Gold_X2"},
    {SpinItem::kRewardMagicFish, 2, 6, "MagicFish_X2"},  {SpinItem::kRewardGold, 4, 15, "Gold_X4"},
    {SpinItem::kRewardMagicFish, 3, 3, "MagicFish_X3"},  {SpinItem::kRewardGold, 8, 6, "Gold_X8"},
    {SpinItem::kRewardMagicFish, 5, 0, "MagicFish_X5"},  {SpinItem::kRewardGold, 10, 4, "Gold_X10"},
};

} // namespace

SpinItem* SpinItem::create(int index) {
    return createAutoreleased<SpinItem>(&SpinItem::initWithIndex, index);
}

std::string SpinItem::iconFrameName(int index) {
    // Every even index maps to bonusItem1, and odd indexes 1, 3, 5 and 7 map to bonusItem2, 4, 6
    // and 8.
    const int number = index % 2 == 0 ? 1 : index + 1;
    return "LuckySpinLayer/bonusItem" + std::to_string(number) + ".png";
}

void SpinItem::setIcon(Sprite* icon) {
    _icon = icon;
}

void SpinItem::setCountLabel(quoveras::QVLabelSpriteFrame* label) {
    _countLabel = label;
}

void SpinItem::setPrizeName(__String* name) {
    _name = name;
}

bool SpinItem::initWithIndex(int index) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    _size = Size(phoneValue(156), phoneValue(113));
    setContentSize(_size);
    _index = index;
    // An out-of-range index keeps the defaults: reward type none, count 0, weight 0 and no prize
    // name. The icon and a "0" label are still built for it.
    if (index >= 0 && index < kItemCount) {
        const Prize& prize = kPrizes[index];
        _rewardType = prize.type;
        _rewardCount = prize.count;
        _weight = prize.weight;
        setPrizeName(__String::create(prize.name));
    }
    // If the icon frame is missing, the item has no icon and getIcon stays null.
    if (Sprite* icon = Sprite::createWithSpriteFrameName(iconFrameName(index))) {
        icon->setPosition(Vec2(_size.width / 2, _size.height / 2));
        addChild(icon, 1);
        setIcon(icon);
    }
    auto* label = quoveras::QVLabelSpriteFrame::create(
        __String::createWithFormat("%d", _rewardCount)->getCString(), "LuckySpinLayer/number/bonusNum",
        "MainMenu/LuckySpinLayer.pvr.ccz");
    // The label hangs from its top edge at y = -phoneValue(5), so the count sits just below the
    // item's content area.
    label->setAnchorPoint(Vec2(0.5f, 1));
    label->setPosition(Vec2(_size.width / 2, -phoneValue(5)));
    addChild(label, 1);
    setCountLabel(label);
    return true;
}
