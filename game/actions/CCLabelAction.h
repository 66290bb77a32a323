#pragma once

#include <string>

#include "cocos2d.h"

// Counts a label from one number to another. With the bonus format (and not plain) the number is
// framed by the localized bonus texts.
class CCLabelAction : public cocos2d::ActionInterval {
public:
    static CCLabelAction* create(int from, int to, bool plain, float duration);

    void setBonusFormat(bool bonusFormat) { _bonusFormat = bonusFormat; }

    void update(float t) override;
    // A done test of its own (not the engine's constant one, which alone decides) that also sets
    // the final text once the interval is over. Nothing calls it.
    using cocos2d::ActionInterval::isDone;
    virtual bool isDone();
    // Not meant to be copied or reversed.
    CCLabelAction* clone() const override { return nullptr; }
    CCLabelAction* reverse() const override { return nullptr; }

private:
    bool initWithNumbers(int from, int to, bool plain, float duration);
    std::string textFor(int value) const;

    int _from = 0;
    int _to = 0;
    float _delta = 0.0f;
    bool _bonusFormat = false;
    bool _plain = false;
};
