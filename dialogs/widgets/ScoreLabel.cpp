/*
 * Counts a digit label towards a target with a per-frame update that stays scheduled only while
 * there is a gap to close. setValue moves the target and, when animated during counting, makes
 * sure the update is scheduled. startCounting turns counting on. update unschedules itself once
 * counting is off or the integer values meet. Every shown number passes through setString, which
 * reports it to the onShown callback.
 */
#include "dialogs/widgets/ScoreLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

USING_NS_CC;

namespace {

// Below this gap a label that snaps jumps to its target.
constexpr float kSnapGap = 4.0f;
// The slowest count, in units per second.
constexpr float kSlowestSpeed = 2.0f;

} // namespace

ScoreLabel* ScoreLabel::create(int value, const char* framePrefix, const char* textureFile) {
    return createAutoreleased<ScoreLabel>(&ScoreLabel::initWithValue, value, framePrefix, textureFile);
}

bool ScoreLabel::initWithValue(int value, const char* framePrefix, const char* textureFile) {
    if (!initWithString(std::to_string(value).c_str(), framePrefix, textureFile, nullptr)) return false;
    _shown = _target = static_cast<float>(value);
    return true;
}

void ScoreLabel::setValue(int value, bool animated) {
    _target = static_cast<float>(value);
    if (animated) {
        // An animated change only moves the target. Without startCounting the label keeps its
        // number.
        if (_counting) countEachFrame();
        return;
    }
    _shown = _target;
    showNumber();
}

void ScoreLabel::startCounting() {
    _counting = true;
    countEachFrame();
}

void ScoreLabel::countEachFrame() {
    // _scheduled keeps a second scheduleUpdate from running while one is active.
    if (_scheduled) return;
    _scheduled = true;
    scheduleUpdate();
}

void ScoreLabel::update(float dt) {
    if (!_counting || static_cast<int>(_shown) == static_cast<int>(_target)) {
        // Nothing to count until a new value or a new start: a still screen needs no frames for it.
        unscheduleUpdate();
        _scheduled = false;
        return;
    }
    const float gap = std::fabs(_target - _shown);
    // With speed 1.2 and a gap of 50.0, speed = ceil(1.2 × 50) = 60 per second, and a 1/60 s frame
    // steps 1. A gap below 2 falls back to 2 per second.
    const float speed = std::max(std::ceil(_countSpeed * std::trunc(gap)), kSlowestSpeed);
    const float step = speed * dt;
    if (_shown < _target) {
        _shown = std::min(_shown + step, _target);
        // Snapping applies only when counting up, and it also ends counting.
        if (gap < kSnapGap && _snapToTarget) {
            _shown = _target;
            _counting = false;
        }
    } else {
        _shown = std::max(_shown - step, _target);
    }
    showNumber();
}

void ScoreLabel::setString(const char* text) {
    QVLabelSpriteFrame::setString(text);
    if (_onShown && text) _onShown(std::atoi(text));
}

void ScoreLabel::showNumber() {
    setString(std::to_string(static_cast<int>(_shown)).c_str());
}
