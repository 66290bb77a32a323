#pragma once

#include "cocos2d.h"

// The stage-clear banner's move, leaving a fading copy of the banner behind every 0.15 s of the
// summed update times. Copies and reverses are plain MoveTo actions.
class CCStageClearMove : public cocos2d::MoveTo {
public:
    static CCStageClearMove* create(float duration, const cocos2d::Vec2& position);

    void update(float t) override;

private:
    float _copyTimer = 0.0f;
};
