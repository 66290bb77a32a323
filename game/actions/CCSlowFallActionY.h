#pragma once

#include "cocos2d.h"

// The little lift a cat makes before it falls: from rest, y rises under a constant acceleration
// until it has the given speed. x is left alone.
class CCSlowFallActionY : public cocos2d::ActionInterval {
public:
    static CCSlowFallActionY* create(const cocos2d::Vec2& start, float speed, float acceleration);

    // Where the lift ends: the start raised by speed² / (2·acceleration).
    const cocos2d::Vec2& getEndPosition() const { return _endPosition; }

    void update(float t) override;
    // A done test of its own (not the engine's constant one, which alone decides) that also sets
    // the final y once the interval is over. Nothing calls it.
    using cocos2d::ActionInterval::isDone;
    virtual bool isDone();
    // Not meant to be copied or reversed.
    CCSlowFallActionY* clone() const override { return nullptr; }
    CCSlowFallActionY* reverse() const override { return nullptr; }

private:
    bool initWithStart(const cocos2d::Vec2& start, float speed, float acceleration);

    cocos2d::Vec2 _startPosition;
    cocos2d::Vec2 _endPosition;
    float _height = 0.0f;
    float _acceleration = 2000.0f;
};
