/*
 * Interpolates a bone's key values. sample binary-searches the frame list, which is sorted by
 * frameID, for the keys around a fractional frame, and between blends them linearly, taking skews
 * the shorter way round.
 */
#include "cocostudio/CCTween.h"

#include <algorithm>
#include <cmath>

namespace cocostudio {
namespace {

constexpr float kPi = 3.14159265358979323846f;

float lerp(float from, float to, float percent) {
    return from + (to - from) * percent;
}

// The difference of two skews brought into [-pi, pi).
float shorterTurn(float radians) {
    // A difference of 1.5π gives floor(2.5π / 2π) = 1, so the result is 1.5π - 2π = -0.5π.
    return radians - 2 * kPi * std::floor((radians + kPi) / (2 * kPi));
}

} // namespace

FrameData Tween::between(const FrameData& from, const FrameData& to, float percent) {
    FrameData result = from;
    result.x = lerp(from.x, to.x, percent);
    result.y = lerp(from.y, to.y, percent);
    result.skewX = from.skewX + shorterTurn(to.skewX - from.skewX) * percent;
    result.skewY = from.skewY + shorterTurn(to.skewY - from.skewY) * percent;
    result.scaleX = lerp(from.scaleX, to.scaleX, percent);
    result.scaleY = lerp(from.scaleY, to.scaleY, percent);
    result.a = lerp(from.a, to.a, percent);
    result.r = lerp(from.r, to.r, percent);
    result.g = lerp(from.g, to.g, percent);
    result.b = lerp(from.b, to.b, percent);
    return result;
}

FrameData Tween::sample(const MovementBoneData& bone, float frame) {
    const auto& frames = bone.frameList;
    // upper_bound finds the first key with frameID greater than frame, so a key exactly at frame
    // is held, and of equal IDs the last is used.
    const auto next = std::upper_bound(frames.begin(), frames.end(), frame,
                                       [](float f, const FrameData& key) { return f < key.frameID; });
    if (next == frames.begin()) return frames.front();
    const FrameData& from = *(next - 1);
    if (next == frames.end()) return from;
    if (!from.isTween || from.displayIndex < 0 || next->displayIndex < 0) return from;
    // next's frameID is strictly greater than from's, so the division is never by zero: keys at 0
    // and 10 with frame 4 give 0.4.
    return between(from, *next, (frame - from.frameID) / static_cast<float>(next->frameID - from.frameID));
}

} // namespace cocostudio
