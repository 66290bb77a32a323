#pragma once

#include "cocos2d.h"

// A horizontal slide to a point's x that stacks with other moves as the engine's moves do; the
// node keeps its y. Copies and reverses are plain MoveTo actions.
class CCMoveX : public cocos2d::MoveTo {
public:
    static CCMoveX* create(float duration, const cocos2d::Vec2& position);

    void update(float t) override;
};
