#pragma once

#include "cocos2d.h"

// A fall (or rise) under constant gravity from rest, ending exactly on the target's y. x is left
// alone.
class CCFreeFallAction : public cocos2d::ActionInterval {
public:
    // Gravity: the board's per-device value.
    static CCFreeFallAction* create(const cocos2d::Vec2& from, const cocos2d::Vec2& to);
    static CCFreeFallAction* create(const cocos2d::Vec2& from, const cocos2d::Vec2& to, float gravity);
    static float getDefaultGravity();

    void update(float t) override;
    // A done test of its own (not the engine's constant one, which alone decides) that also sets
    // the final position once the interval is over. Nothing calls it.
    using cocos2d::ActionInterval::isDone;
    virtual bool isDone();
    // Not meant to be copied or reversed.
    CCFreeFallAction* clone() const override { return nullptr; }
    CCFreeFallAction* reverse() const override { return nullptr; }

private:
    bool initWithPositions(const cocos2d::Vec2& from, const cocos2d::Vec2& to, float gravity);

    cocos2d::Vec2 _from;
    cocos2d::Vec2 _to;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
    float _gravity = 0.0f;
};
