/*
 * Pure functions that map an action's progress t, from 0 to 1, onto eased progress. The rate
 * curves raise t to a power. The in-out forms run the in curve on the first half and its mirror on
 * the second, each at half height.
 */
#include "2d/CCTweenFunction.h"

#include <cmath>
#include <numbers>

NS_CC_BEGIN

namespace tweenfunc {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// How far the back eases pull beyond their ends (about 10 %).
constexpr float kBackOvershoot = 1.70158f;
// About 2.595: the overshoot that each half of backEaseInOut uses.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
} // namespace

float easeIn(float time, float rate) {
    return std::pow(time, rate);
}

float easeOut(float time, float rate) {
    return std::pow(time, 1.0f / rate);
}

float easeInOut(float time, float rate) {
    // Doubling t lets each half reuse the whole curve: t 0.25 with rate 2 becomes 0.5, giving 0.5
    // * 0.5² = 0.125.
    time *= 2.0f;
    if (time < 1.0f) return 0.5f * std::pow(time, rate);
    return 1.0f - 0.5f * std::pow(2.0f - time, rate);
}

float sineEaseIn(float time) {
    return 1.0f - std::cos(time * kPi / 2.0f);
}

float sineEaseOut(float time) {
    return std::sin(time * kPi / 2.0f);
}

float sineEaseInOut(float time) {
    return -0.5f * (std::cos(kPi * time) - 1.0f);
}

float expoEaseIn(float time) {
    // 2^-10 is about 0.000977, so t 0 is answered with an exact 0 rather than through the formula.
    return time == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (time - 1.0f)) - 0.001f;
}

float expoEaseOut(float time) {
    return time == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * time);
}

float expoEaseInOut(float time) {
    // The endpoints are returned exactly, because the formulas give about 0.0005 and 0.9995 there.
    if (time == 0.0f || time == 1.0f) return time;
    if (time < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (time * 2.0f - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (time * 2.0f - 1.0f)));
}

float backEaseIn(float time) {
    // Dips below 0 before rising: t 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return time * time * ((kBackOvershoot + 1.0f) * time - kBackOvershoot);
}

float backEaseOut(float time) {
    time -= 1.0f;
    return time * time * ((kBackOvershoot + 1.0f) * time + kBackOvershoot) + 1.0f;
}

float backEaseInOut(float time) {
    time *= 2.0f;
    if (time < 1.0f) return time * time * ((kBackInOutOvershoot + 1.0f) * time - kBackInOutOvershoot) / 2.0f;
    time -= 2.0f;
    return time * time * ((kBackInOutOvershoot + 1.0f) * time + kBackInOutOvershoot) / 2.0f + 1.0f;
}

} // namespace tweenfunc

NS_CC_END
