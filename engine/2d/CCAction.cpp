/*
 * Base behaviour for actions and the Speed wrapper. The base Action and FiniteTimeAction refuse
 * clone and reverse with an assertion and return null, and their step and update do nothing, so
 * subclasses supply the real work. Speed retains one interval action and forwards start, stop,
 * step and isDone to it, scaling each dt by its rate, so the wrapper is done exactly when its
 * inner action is.
 */
#include "2d/CCAction.h"

#include "2d/CCActionInterval.h"

NS_CC_BEGIN

Action* Action::clone() const {
    CCASSERT(false, "this action cannot be cloned");
    return nullptr;
}

Action* Action::reverse() const {
    CCASSERT(false, "this action cannot be reversed");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    // Both are set here, but stop clears only _target, so getOriginalTarget still names the node
    // after the action has finished.
    _originalTarget = _target = target;
}

void Action::stop() {
    _target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::clone() const {
    CCASSERT(false, "this action cannot be cloned");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    CCASSERT(false, "this action cannot be reversed");
    return nullptr;
}

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* ret = new (std::nothrow) Speed();
    if (ret && ret->initWithAction(action, speed)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

Speed::~Speed() {
    CC_SAFE_RELEASE(_innerAction);
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    CCASSERT(action != nullptr, "action must not be null");
    if (!action) return false;
    setInnerAction(action);
    _speed = speed;
    return true;
}

void Speed::setInnerAction(ActionInterval* action) {
    // Passing the action already held returns here; otherwise the new one is retained before the
    // old one is released.
    if (action == _innerAction) return;
    CC_SAFE_RETAIN(action);
    CC_SAFE_RELEASE(_innerAction);
    _innerAction = action;
}

Speed* Speed::clone() const {
    return Speed::create(_innerAction->clone(), _speed);
}

Speed* Speed::reverse() const {
    return Speed::create(_innerAction->reverse(), _speed);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Speed::stop() {
    // The inner action stops first, while the wrapper still has its target.
    _innerAction->stop();
    Action::stop();
}

void Speed::step(float dt) {
    // For example, speed 2 and a 1/60 s frame hand the inner action 1/30 s per frame.
    _innerAction->step(dt * _speed);
}

bool Speed::isDone() const {
    return _innerAction->isDone();
}

NS_CC_END
