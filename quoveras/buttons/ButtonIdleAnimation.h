#pragma once

#include "cocos2d.h"

// The bounce or breathing that a button plays by itself while idle, to draw the eye. Buttons of
// orders 1, 2, 3 bounce one after another, because each cycle starts with a pause that grows with
// the order. Order 0 or less means no idle animation.
class ButtonIdleAnimation {
public:
    static constexpr int kStyleBounce = 1;

    ButtonIdleAnimation() = default;
    ButtonIdleAnimation(const ButtonIdleAnimation&) = delete;
    ButtonIdleAnimation& operator=(const ButtonIdleAnimation&) = delete;
    ~ButtonIdleAnimation();

    // One cycle: the bounce for kStyleBounce, the breathing for any other style.
    static cocos2d::ActionInterval* createCycle(int style, float order);

    // Replaces the one running on the button; nothing at all for order 0 or less.
    void start(cocos2d::Node* button, int style, float order);
    void stop(cocos2d::Node* button);
    cocos2d::RepeatForever* getAction() const { return _action; }

private:
    // Held, so that stopping stays safe after something else stopped every action of the button.
    cocos2d::RepeatForever* _action = nullptr;
};
