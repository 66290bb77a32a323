#include "game/actions/CCStageClearMove.h"

#include "game/actions/StageClearTrail.h"

USING_NS_CC;

namespace {

constexpr float kMoveCopyInterval = 0.15f;

} // namespace

CCStageClearMove* CCStageClearMove::create(float duration, const Vec2& position) {
    return createAutoreleased<CCStageClearMove>(
        [&](CCStageClearMove* move) { return move->initWithDuration(duration, position); });
}

void CCStageClearMove::update(float t) {
    // The timer sums t·duration of every update, not the frame times: the trail thickens as the
    // move goes on.
    _copyTimer += t * _duration;
    MoveTo::update(t);
    if (_target && _copyTimer > kMoveCopyInterval) {
        _copyTimer = 0.0f;
        leaveStageClearTrail(_target);
    }
}
