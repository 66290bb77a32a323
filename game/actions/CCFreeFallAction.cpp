/*
 * Moves a node's y from rest under constant gravity, taking exactly as long as the drop needs. The
 * duration comes from the y distance when the action is created, and update() turns elapsed time
 * into distance travelled.
 */
#include "game/actions/CCFreeFallAction.h"

#include <cmath>

#include "game/layout/PhoneValue.h"

USING_NS_CC;

namespace {

constexpr float kFreeFallShortest = 1.0f / 60.0f;
constexpr float kGravityInArt = 2.25f;
constexpr float kGravityScale = 2000.0f;

} // namespace

float CCFreeFallAction::getDefaultGravity() {
    // Scales a per-device art value, so the fall looks the same on every board size.
    return phoneValue(kGravityInArt) * kGravityScale;
}

CCFreeFallAction* CCFreeFallAction::create(const Vec2& from, const Vec2& to) {
    return create(from, to, getDefaultGravity());
}

CCFreeFallAction* CCFreeFallAction::create(const Vec2& from, const Vec2& to, float gravity) {
    return createAutoreleased<CCFreeFallAction>(&CCFreeFallAction::initWithPositions, from, to, gravity);
}

bool CCFreeFallAction::initWithPositions(const Vec2& from, const Vec2& to, float gravity) {
    _from = from;
    _to = to;
    _deltaX = to.x - from.x;
    _deltaY = to.y - from.y;
    // A zero gravity becomes 1 and the sign is dropped; the direction comes from _deltaY instead.
    _gravity = gravity == 0.0f ? 1.0f : std::fabs(gravity);
    // The duration is sqrt(2|dy|/g): dy=1000 with g=2000 lasts 1 second. With no vertical
    // distance, it lasts the shortest step.
    const float duration =
        _deltaY == 0.0f ? kFreeFallShortest : std::sqrt(2.0f * std::fabs(_deltaY) / _gravity);
    return initWithDuration(duration);
}

bool CCFreeFallAction::isDone() {
    const bool done = ActionInterval::isDone();
    if (done && _target) _target->setPosition(_to);
    return done;
}

void CCFreeFallAction::update(float t) {
    if (!_target) return;
    if (_deltaY == 0.0f) {
        _target->setPositionY(_from.y);
        return;
    }
    // The last step lands exactly, whatever the rounding of the square root.
    if (t >= 1.0f) {
        _target->setPositionY(_to.y);
        return;
    }
    // Distance grows with the square of elapsed time: at t=0.5 the node has covered a quarter of
    // |dy|.
    const float elapsed = t * _duration;
    const float travelled = 0.5f * _gravity * elapsed * elapsed;
    _target->setPositionY(_deltaY > 0.0f ? _from.y + travelled : _from.y - travelled);
}
