#pragma once

#include "cocos2d.h"

// One of the three gift boxes to pick from: the wobbling box armature over an invisible button as
// large as the box. It also carries its share of the gold draw: the gold it gives and its weight,
// which depend on its position and on whether the player record comes from an older version.
class GiftBoxSprite : public cocos2d::Node {
public:
    static GiftBoxSprite* create(cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector, int index);

    virtual bool initWithTarget(cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector, int index);
    virtual int getIndex() const { return _index; }
    virtual void setIndex(int index) { _index = index; }
    virtual int getRangeStart() const { return _rangeStart; }
    virtual void setRangeStart(int value) { _rangeStart = value; }
    virtual int getRangeEnd() const { return _rangeEnd; }
    virtual void setRangeEnd(int value) { _rangeEnd = value; }
    virtual int getWeight() const { return _weight; }
    virtual void setWeight(int weight) { _weight = weight; }
    virtual int getGold() const { return _gold; }
    virtual void setGold(int gold) { _gold = gold; }
    virtual int getPickedIndex() const { return _pickedIndex; }
    virtual void setPickedIndex(int index) { _pickedIndex = index; }

    // Gold and weight of the box's position.
    void setupReward();
    cocos2d::Menu* getMenu() const { return _menu; }

private:
    cocos2d::RefPtr<cocos2d::Menu> _menu;
    int _index = 0;
    int _rangeStart = 0;
    int _rangeEnd = 0;
    int _weight = 0;
    int _gold = 0;
    int _pickedIndex = 0;
};
