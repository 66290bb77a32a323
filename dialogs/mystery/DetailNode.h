#pragma once

#include "cocos2d.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

// One counter of the mystery box's bar: the player's gold or the count of one prop. It keeps the
// value it shows until refreshed, so a reward granted earlier shows up when its flight arrives.
class DetailNode : public cocos2d::Node {
public:
    static DetailNode* create(int type);

    virtual bool initWithType(int type);
    virtual int getType() const { return _type; }
    virtual void setType(int type) { _type = type; }
    virtual int getShownCount() const { return _shownCount; }
    virtual void setShownCount(int count) { _shownCount = count; }
    virtual int getCount() const { return _count; }
    virtual void setCount(int count) { _count = count; }
    virtual float getIconWidth() const { return _iconWidth; }
    virtual void setIconWidth(float width) { _iconWidth = width; }

    // Shows the player's current value with a short bounce.
    void refreshCount();
    quoveras::QVLabelSpriteFrame* getCountLabel() const { return _countLabel; }

private:
    // The player's gold, or the count of the reward's prop.
    int currentCount() const;

    quoveras::QVLabelSpriteFrame* _countLabel = nullptr;
    int _type = 0;
    int _shownCount = 0;
    int _count = 0;
    float _iconWidth = 0.0f;
};
