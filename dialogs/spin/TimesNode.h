/*
 * Declares the two-digit countdown box that RefreshTimesLayer uses for hours, minutes and seconds.
 * A kind is given at creation, the background and digit labels can be read back or replaced, and
 * the number shown changes through setNumber and reset.
 */
#pragma once

#include "cocos2d.h"

namespace quoveras {
class QVLabelSpriteFrame;
}

// Two digits of a countdown on a small box: hours, minutes or seconds.
class TimesNode : public cocos2d::Node {
public:
    // initWithKind stores the kind, but nothing in the box's layout or digits depends on it.
    enum Kind { kHours = 1, kMinutes = 2, kSeconds = 3 };

    static TimesNode* create(int kind);

    virtual bool initWithKind(int kind);
    virtual int getKind() const { return _kind; }
    virtual void setKind(int kind) { _kind = kind; }
    virtual cocos2d::Sprite* getBackground() const { return _background; }
    virtual void setBackground(cocos2d::Sprite* background);
    virtual quoveras::QVLabelSpriteFrame* getFirstDigit() const { return _firstDigit; }
    virtual void setFirstDigit(quoveras::QVLabelSpriteFrame* digit);
    virtual quoveras::QVLabelSpriteFrame* getSecondDigit() const { return _secondDigit; }
    virtual void setSecondDigit(quoveras::QVLabelSpriteFrame* digit);

    // Two digits of max(value, 0); 100 and more read 00.
    void setNumber(int value);
    // Sets both digits back to "0".
    void reset();

private:
    // The kind starts at 0 until initWithKind sets it, and 0 is not one of the Kind values.
    int _kind = 0;
    cocos2d::RefPtr<cocos2d::Sprite> _background;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _firstDigit;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _secondDigit;
};
