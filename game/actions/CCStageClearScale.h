#pragma once

#include "cocos2d.h"

// The stage-clear banner's scale, leaving a fading copy of the banner behind every 0.05 s of the
// summed update times. Copies and reverses are plain ScaleTo actions.
class CCStageClearScale : public cocos2d::ScaleTo {
public:
    static CCStageClearScale* create(float duration, float scale);

    void update(float t) override;

private:
    float _copyTimer = 0.0f;
};
