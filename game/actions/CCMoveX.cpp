/*
 * A MoveTo that slides only x, so the node's y is never written by it.
 */
#include "game/actions/CCMoveX.h"

USING_NS_CC;

CCMoveX* CCMoveX::create(float duration, const Vec2& position) {
    return createAutoreleased<CCMoveX>(
        [&](CCMoveX* move) { return move->initWithDuration(duration, position); });
}

void CCMoveX::update(float t) {
    if (!_target) return;
    // The start shifts by however far other actions moved the node since the last update, so this
    // slide adds to their moves instead of overwriting them.
    _startPosition = _startPosition + (positionOf(_target) - _previousPosition);
    const Vec3 newPosition = _startPosition + _positionDelta * t;
    _target->setPositionX(newPosition.x);
    _previousPosition = newPosition;
}
