#pragma once

#include "cocos2d.h"

// One reward card of the mystery box: face down until revealed, then the reward's picture and its
// amount ("X2").
class MySteryBoxProduct : public cocos2d::Node {
public:
    static MySteryBoxProduct* create(int type, int index, int amount);

    virtual bool initWithType(int type, int index, int amount);
    virtual int getType() const { return _type; }
    virtual void setType(int type) { _type = type; }
    virtual int getAmount() const { return _amount; }
    virtual void setAmount(int amount) { _amount = amount; }

    // Turns the card face up: the back turns away, then the front turns in.
    void reveal();
    int getIndex() const { return _index; }
    cocos2d::Sprite* getFront() const { return _front; }
    cocos2d::Sprite* getBack() const { return _back; }

private:
    int _type = 0;
    cocos2d::Sprite* _front = nullptr;
    cocos2d::Sprite* _back = nullptr;
    int _index = 0;
    int _amount = 0;
};
