/*
 * Builds a repeating scale animation for a button and holds a retained reference to it, so it can
 * be stopped and released later.
 */
#include "quoveras/buttons/ButtonIdleAnimation.h"

USING_NS_CC;

ButtonIdleAnimation::~ButtonIdleAnimation() {
    CC_SAFE_RELEASE(_action);
}

ActionInterval* ButtonIdleAnimation::createCycle(int style, float order) {
    if (style != kStyleBounce)
        return Sequence::create(ScaleTo::create(0.4f, 0.9f), ScaleTo::create(0.4f, 1.0f), nullptr);
    // The pause grows by 0.05 s per order: order 1 waits 0.15 s and order 3 waits 0.25 s, before a
    // 0.6 s squash and settle.
    return Sequence::create(DelayTime::create(0.15f + (order - 1.0f) * 0.05f),
                            ScaleTo::create(0.2f, 1.08f, 1.05f), ScaleTo::create(0.1f, 0.96f, 0.93f),
                            ScaleTo::create(0.1f, 1.02f, 0.98f), ScaleTo::create(0.1f, 0.99f, 0.96f),
                            ScaleTo::create(0.1f, 1.0f), nullptr);
}

void ButtonIdleAnimation::start(Node* button, int style, float order) {
    if (order <= 0.0f) return;
    // Stopping first means a button never runs two idle cycles from this object.
    stop(button);
    _action = RepeatForever::create(createCycle(style, order));
    _action->retain();
    button->runAction(_action);
}

void ButtonIdleAnimation::stop(Node* button) {
    if (!_action) return;
    button->stopAction(_action);
    CC_SAFE_RELEASE_NULL(_action);
}
