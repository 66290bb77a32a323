#pragma once

#include <string>

#include "cocos2d.h"

namespace quoveras {
class QVLabelSpriteFrame;
}

// One prize on the lucky-spin wheel: its icon with the count under it, and the prize's weight in
// the draw. The eight prizes are a fixed table by index.
class SpinItem : public cocos2d::Node {
public:
    static constexpr int kItemCount = 8;
    enum RewardType { kRewardNone = 0, kRewardGold = 1, kRewardMagicFish = 2 };

    static SpinItem* create(int index);
    // The picture of the prize at index: the magic fish for even indexes, else bonusItem<index + 1>.
    static std::string iconFrameName(int index);

    virtual bool initWithIndex(int index);
    virtual const cocos2d::Size& getSize() const { return _size; }
    virtual void setSize(const cocos2d::Size& size) { _size = size; }
    virtual int getIndex() const { return _index; }
    virtual void setIndex(int index) { _index = index; }
    virtual int getRewardCount() const { return _rewardCount; }
    virtual void setRewardCount(int count) { _rewardCount = count; }
    virtual int getWeight() const { return _weight; }
    virtual int getRangeLow() const { return _rangeLow; }
    virtual void setRangeLow(int low) { _rangeLow = low; }
    virtual int getRangeHigh() const { return _rangeHigh; }
    virtual void setRangeHigh(int high) { _rangeHigh = high; }
    virtual int getRewardType() const { return _rewardType; }
    virtual void setRewardType(int type) { _rewardType = type; }
    virtual cocos2d::Sprite* getIcon() const { return _icon; }
    virtual void setIcon(cocos2d::Sprite* icon);
    virtual quoveras::QVLabelSpriteFrame* getCountLabel() const { return _countLabel; }
    virtual void setCountLabel(quoveras::QVLabelSpriteFrame* label);
    // Named apart from Node::getName, which is the node's own name.
    virtual cocos2d::__String* getPrizeName() const { return _name; }
    virtual void setPrizeName(cocos2d::__String* name);

private:
    cocos2d::Size _size;
    int _index = 0;
    int _rewardCount = 0;
    int _weight = 0;
    int _rangeLow = 0;
    int _rangeHigh = 0;
    int _rewardType = kRewardNone;
    cocos2d::RefPtr<cocos2d::Sprite> _icon;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _countLabel;
    cocos2d::RefPtr<cocos2d::__String> _name;
};
