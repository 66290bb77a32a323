#pragma once

#include "cocos2d.h"

class TimesNode;

// The countdown of the lucky spin's cool-down: a clock, then hours, minutes and seconds on boxes
// with dots between them. It keeps no time: its owner sets the time left.
class RefreshTimesLayer : public cocos2d::Node {
public:
    static constexpr const char* kDigitPrefix = "LuckySpinLayer/number/timesSM";
    static constexpr const char* kDigitTexture = "MainMenu/LuckySpinLayer.pvr.ccz";

    static RefreshTimesLayer* create();

    bool init() override;
    // Each setter holds a reference to the new node and lets go of the old one.
    virtual TimesNode* getHoursBox() const { return _hoursBox; }
    virtual void setHoursBox(TimesNode* box);
    virtual TimesNode* getMinutesBox() const { return _minutesBox; }
    virtual void setMinutesBox(TimesNode* box);
    virtual TimesNode* getSecondsBox() const { return _secondsBox; }
    virtual void setSecondsBox(TimesNode* box);
    virtual cocos2d::Sprite* getClock() const { return _clock; }
    virtual void setClock(cocos2d::Sprite* clock);

    // Hours wrap at 24; a negative time reads all zeros.
    void setTime(double seconds);
    void reset();

private:
    cocos2d::RefPtr<TimesNode> _hoursBox;
    cocos2d::RefPtr<TimesNode> _minutesBox;
    cocos2d::RefPtr<TimesNode> _secondsBox;
    cocos2d::RefPtr<cocos2d::Sprite> _clock;
};
