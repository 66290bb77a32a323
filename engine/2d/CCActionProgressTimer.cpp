/*
 * Implements two interval actions that move a ProgressTimer's percentage linearly over their
 * duration, setting from + (to − from) × time in update. ProgressTo reads its start from the timer
 * in startWithTarget, while ProgressFromTo is given both ends.
 */
#include "2d/CCActionProgressTimer.h"

#include "2d/ActionCreation.h"
#include "2d/CCProgressTimer.h"

NS_CC_BEGIN

namespace {

// Both actions act on a ProgressTimer only; on any other node they do nothing.
void setPercentage(Node* target, float percentage) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) timer->setPercentage(percentage);
}

} // namespace

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createAutoreleased<ProgressTo>(
        [&](ProgressTo* p) { return p->initWithDuration(duration, percent); });
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    _to = percent;
    return true;
}

// Copies only the duration and the end; the start is read again when the clone starts.
ProgressTo* ProgressTo::clone() const {
    return create(_duration, _to);
}

ProgressTo* ProgressTo::reverse() const {
    CCASSERT(false, "ProgressTo cannot be reversed");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // On a node that is not a ProgressTimer the start is 0, and update then changes nothing.
    _from = timer ? timer->getPercentage() : 0.0f;
}

void ProgressTo::update(float time) {
    // Example: with from 20 and to 80, time 0.5 sets 20 + 60 × 0.5 = 50.
    setPercentage(_target, _from + (_to - _from) * time);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAutoreleased<ProgressFromTo>(
        [&](ProgressFromTo* p) { return p->initWithDuration(duration, fromPercentage, toPercentage); });
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    ActionInterval::initWithDuration(duration);
    _from = fromPercentage;
    _to = toPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(_duration, _from, _to);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    // Swaps the ends, so 0 → 100 reverses to 100 → 0 over the same duration.
    return create(_duration, _to, _from);
}

void ProgressFromTo::update(float time) {
    setPercentage(_target, _from + (_to - _from) * time);
}

NS_CC_END
