#pragma once

#include "cocos2d.h"

// The gold bar's coin effect: a spinning coin pops up near a point, waits, drops a little and flies
// to the bar with the coin sound.
class GoldBarSprite {
public:
    // Returns the effect's length in seconds; 0 when the coin cannot be made.
    static float showGoldFlyAction(float delay, cocos2d::Node* parent, cocos2d::Vec2 from, cocos2d::Vec2 to,
                                   int zOrder);
};
