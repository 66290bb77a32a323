/*
 * A ScaleTo that drops a fading banner copy each time its summed t·duration passes 0.05 s, then
 * restarts the count.
 */
#include "game/actions/CCStageClearScale.h"

#include "game/actions/StageClearTrail.h"

USING_NS_CC;

namespace {

constexpr float kScaleCopyInterval = 0.05f;

} // namespace

CCStageClearScale* CCStageClearScale::create(float duration, float scale) {
    return createAutoreleased<CCStageClearScale>(
        [&](CCStageClearScale* action) { return action->initWithDuration(duration, scale); });
}

void CCStageClearScale::update(float t) {
    // t is the progress from 0 to 1, not a frame time, so later updates add more and the copies
    // come closer together.
    _copyTimer += t * _duration;
    ScaleTo::update(t);
    if (_target && _copyTimer > kScaleCopyInterval) {
        _copyTimer = 0.0f;
        leaveStageClearTrail(_target);
    }
}
