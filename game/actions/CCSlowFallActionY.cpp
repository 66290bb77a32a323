/*
 * Lifts a node's y from rest under a constant acceleration until it reaches a given speed.
 * Creation derives the interval's duration and total height from speed and acceleration, and
 * update replays the rise from the elapsed time.
 */
#include "game/actions/CCSlowFallActionY.h"

#include <cmath>

USING_NS_CC;

namespace {

constexpr float kSlowFallShortest = 1.0f / 60.0f;

} // namespace

CCSlowFallActionY* CCSlowFallActionY::create(const Vec2& start, float speed, float acceleration) {
    return createAutoreleased<CCSlowFallActionY>(&CCSlowFallActionY::initWithStart, start, speed,
                                                 acceleration);
}

bool CCSlowFallActionY::initWithStart(const Vec2& start, float speed, float acceleration) {
    // A zero acceleration becomes 1 and a negative one is taken by its size, so the divisions
    // below never divide by zero or flip sign.
    _acceleration = acceleration == 0.0f ? 1.0f : std::fabs(acceleration);
    // The time to reach the speed from rest: speed 400 with acceleration 2000 gives 0.2 s and,
    // below, a height of 160000 / 4000 = 40.
    float duration = std::fabs(speed) / _acceleration;
    // A zero speed would give an empty interval, so it lasts the shortest time, 1/60 s, and rises
    // by nothing.
    if (duration == 0.0f) duration = kSlowFallShortest;
    _height = speed * speed / (2.0f * _acceleration);
    _startPosition = start;
    _endPosition = Vec2(start.x, start.y + _height);
    return initWithDuration(duration);
}

bool CCSlowFallActionY::isDone() {
    const bool done = ActionInterval::isDone();
    if (done && _target) _target->setPositionY(_endPosition.y);
    return done;
}

void CCSlowFallActionY::update(float t) {
    if (!_target) return;
    const float elapsed = t * _duration;
    // ½·a·elapsed² reaches speed²/(2a), the height, at t = 1; with zero height the node stays at
    // its start.
    const float rise = _height == 0.0f ? 0.0f : 0.5f * _acceleration * elapsed * elapsed;
    _target->setPositionY(_startPosition.y + rise);
}
