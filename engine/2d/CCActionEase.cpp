/*
 * Action eases and their curves. ActionEase retains one interval action, takes over its duration,
 * and passes start, stop and update through to it, so the inner action sees the eased time instead
 * of the real one; EaseRateAction adds a rate. Two macros stamp out each concrete curve: create
 * through createAutoreleased, clone by cloning the inner action, reverse by building the mirrored
 * ease around the reversed inner action, and update by running t through the named tweenfunc curve
 * before handing it on.
 */
#include "2d/CCActionEase.h"

#include "2d/ActionCreation.h"
#include "2d/CCTweenFunction.h"

NS_CC_BEGIN

// ---- ActionEase ----

ActionEase::~ActionEase() {
    CC_SAFE_RELEASE(_inner);
}

bool ActionEase::initWithAction(ActionInterval* action) {
    CCASSERT(action != nullptr, "action must not be null");
    if (!action) return false;
    // The duration is copied once; later changes to the inner action's duration do not reach the
    // ease.
    ActionInterval::initWithDuration(action->getDuration());
    // Retaining before releasing the old one keeps re-initialising with the same action from
    // freeing it.
    action->retain();
    CC_SAFE_RELEASE(_inner);
    _inner = action;
    return true;
}

ActionEase* ActionEase::clone() const {
    CCASSERT(false, "ActionEase cannot be cloned");
    return nullptr;
}

ActionEase* ActionEase::reverse() const {
    CCASSERT(false, "ActionEase cannot be reversed");
    return nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Passes _target, which the base start has just set, so both actions run on the same node.
    _inner->startWithTarget(_target);
}

void ActionEase::stop() {
    // The inner action stops first, while the ease still holds its target.
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    // A plain ActionEase passes t through unchanged; each curve class below overrides this.
    _inner->update(time);
}

// ---- EaseRateAction ----

EaseRateAction* EaseRateAction::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseRateAction>(
        [&](EaseRateAction* e) { return e->initWithAction(action, rate); });
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    if (!ActionEase::initWithAction(action)) return false;
    _rate = rate;
    return true;
}

EaseRateAction* EaseRateAction::clone() const {
    return create(_inner->clone(), _rate);
}

EaseRateAction* EaseRateAction::reverse() const {
    // Reversing inverts the rate: rate 3 reverses as rate 1/3.
    return create(_inner->reverse(), 1.0f / _rate);
}

// ---- the curves ----

#define CC_EASE_CLASS_IMPL(CLASSNAME, CURVE, REVERSE)                                                        \
    CLASSNAME* CLASSNAME::create(ActionInterval* action) {                                                   \
        return createAutoreleased<CLASSNAME>([&](CLASSNAME* e) { return e->initWithAction(action); });       \
    }                                                                                                        \
    CLASSNAME* CLASSNAME::clone() const {                                                                    \
        return create(_inner->clone());                                                                      \
    }                                                                                                        \
    ActionEase* CLASSNAME::reverse() const {                                                                 \
        return REVERSE::create(_inner->reverse());                                                           \
    }                                                                                                        \
    void CLASSNAME::update(float time) {                                                                     \
        _inner->update(tweenfunc::CURVE(time));                                                              \
    }

// REVERSE_RATE is an expression placed inside reverse, so it is evaluated there and can read
// _rate.
#define CC_EASE_RATE_CLASS_IMPL(CLASSNAME, CURVE, REVERSE_RATE)                                              \
    CLASSNAME* CLASSNAME::create(ActionInterval* action, float rate) {                                       \
        return createAutoreleased<CLASSNAME>([&](CLASSNAME* e) { return e->initWithAction(action, rate); }); \
    }                                                                                                        \
    CLASSNAME* CLASSNAME::clone() const {                                                                    \
        return create(_inner->clone(), _rate);                                                               \
    }                                                                                                        \
    EaseRateAction* CLASSNAME::reverse() const {                                                             \
        return create(_inner->reverse(), REVERSE_RATE);                                                      \
    }                                                                                                        \
    void CLASSNAME::update(float time) {                                                                     \
        _inner->update(tweenfunc::CURVE(time, _rate));                                                       \
    }

// EaseIn with rate 2 maps t = 0.5 to 0.25; its reverse gets rate 1/2. EaseInOut is symmetric, so
// it reverses to itself with the same rate.
CC_EASE_RATE_CLASS_IMPL(EaseIn, easeIn, 1.0f / _rate)
CC_EASE_RATE_CLASS_IMPL(EaseOut, easeOut, 1.0f / _rate)
CC_EASE_RATE_CLASS_IMPL(EaseInOut, easeInOut, _rate)

CC_EASE_CLASS_IMPL(EaseSineIn, sineEaseIn, EaseSineOut)
CC_EASE_CLASS_IMPL(EaseSineOut, sineEaseOut, EaseSineIn)
CC_EASE_CLASS_IMPL(EaseSineInOut, sineEaseInOut, EaseSineInOut)

CC_EASE_CLASS_IMPL(EaseExponentialIn, expoEaseIn, EaseExponentialOut)
CC_EASE_CLASS_IMPL(EaseExponentialOut, expoEaseOut, EaseExponentialIn)
CC_EASE_CLASS_IMPL(EaseExponentialInOut, expoEaseInOut, EaseExponentialInOut)

CC_EASE_CLASS_IMPL(EaseBackIn, backEaseIn, EaseBackOut)
CC_EASE_CLASS_IMPL(EaseBackOut, backEaseOut, EaseBackIn)
CC_EASE_CLASS_IMPL(EaseBackInOut, backEaseInOut, EaseBackInOut)

NS_CC_END
