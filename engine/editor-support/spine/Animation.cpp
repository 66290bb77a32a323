/*
 * Samples keyed timelines at a time and writes the results into a skeleton's bones and slots.
 * findSegment binary-searches the keys for the pair around the time and eases the fraction through
 * the earlier key's Curve. Each timeline interpolates that pair and overwrites its property, and
 * spAnimation_apply runs the timelines in order, so the last one writing a property wins.
 */
#include "spine/Animation.h"

#include <algorithm>
#include <cmath>

#include "spine/Skeleton.h"

namespace spine {
namespace {

// A difference of angles brought into [-180, 180): keys turn the shorter way round.
float shorterTurn(float degrees) {
    // Example: from 170 to -170 the difference is -340; floor(-160 / 360) is -1, so the result is
    // 20 and the bone turns through 180 rather than back.
    return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f);
}

// The keys around time: (previous, next, eased fraction); next is null before the first key (the first key
// holds) and after the last (the last key holds).
template <typename Key> struct Segment {
    const Key* from;
    const Key* to;
    float percent;
};

template <typename Key> Segment<Key> findSegment(const std::vector<Key>& keys, float time) {
    // upper_bound finds the first key later than time: keys at 0, 1 and 2 with time 1.5 give from
    // = key 1, next = key 2, fraction 0.5; time exactly 1 gives fraction 0. Callers ensure keys is
    // not empty.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    if (next == keys.begin()) return {&keys.front(), nullptr, 0};
    if (next == keys.end()) return {&keys.back(), nullptr, 0};
    const Key& from = *(next - 1);
    // Attachment keys have no curve, so percent stays 0 and the earlier key holds.
    if constexpr (requires { from.curve; }) {
        return {&from, &*next, from.curve.apply((time - from.time) / (next->time - from.time))};
    } else {
        return {&from, &*next, 0};
    }
}

float lerp(float from, float to, float percent) {
    return from + (to - from) * percent;
}

} // namespace

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve curve;
    curve.type = Type::Bezier;
    // Forward differencing: each step adds dfx to x, ddfx to dfx and the constant dddfx to ddfx,
    // so sampling needs only additions; the first sample lies one step past (0, 0).
    const float tmpx = (-cx1 * 2 + cx2) * 0.03f, tmpy = (-cy1 * 2 + cy2) * 0.03f;
    const float dddfx = ((cx1 - cx2) * 3 + 1) * 0.006f, dddfy = ((cy1 - cy2) * 3 + 1) * 0.006f;
    float ddfx = tmpx * 2 + dddfx, ddfy = tmpy * 2 + dddfy;
    float dfx = cx1 * 0.3f + tmpx + dddfx * 0.16666667f, dfy = cy1 * 0.3f + tmpy + dddfy * 0.16666667f;
    float x = dfx, y = dfy;
    for (size_t i = 0; i < curve.samples.size(); i += 2) {
        curve.samples[i] = x;
        curve.samples[i + 1] = y;
        dfx += ddfx;
        dfy += ddfy;
        ddfx += dddfx;
        ddfy += dddfy;
        x += dfx;
        y += dfy;
    }
    return curve;
}

float Curve::apply(float fraction) const {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (type == Type::Linear) return fraction;
    if (type == Type::Stepped) return 0;
    float prevX = 0, prevY = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
        const float x = samples[i], y = samples[i + 1];
        // Linear between samples, starting from (0, 0): samples (0.4, 0.3) and (0.6, 0.7) with
        // fraction 0.5 give 0.3 + 0.4 * 0.1 / 0.2 = 0.5.
        if (x >= fraction) return x > prevX ? prevY + (y - prevY) * (fraction - prevX) / (x - prevX) : y;
        prevX = x;
        prevY = y;
    }
    // The last point is (1, 1).
    return prevX < 1 ? prevY + (1 - prevY) * (fraction - prevX) / (1 - prevX) : 1;
}

void BoneTimeline::apply(spSkeleton* skeleton, float time) const {
    if (_keys.empty()) return;
    spBone& bone = skeleton->bones[_boneIndex];
    const spBoneData& setup = *bone.data;
    const auto segment = findSegment(_keys, time);
    float x = segment.from->x, y = segment.from->y;
    if (segment.to) {
        x = _kind == Kind::Rotate ? x + shorterTurn(segment.to->x - x) * segment.percent
                                  : lerp(x, segment.to->x, segment.percent);
        y = lerp(y, segment.to->y, segment.percent);
    }
    // Rotate, Translate and Shear add the key to the setup pose and Scale multiplies it, so keys
    // of 0, or a scale of 1, give the setup pose.
    switch (_kind) {
    case Kind::Rotate:
        bone.rotation = setup.rotation + x;
        break;
    case Kind::Translate:
        bone.x = setup.x + x;
        bone.y = setup.y + y;
        break;
    case Kind::Scale:
        bone.scaleX = setup.scaleX * x;
        bone.scaleY = setup.scaleY * y;
        break;
    case Kind::Shear:
        bone.shearX = setup.shearX + x;
        bone.shearY = setup.shearY + y;
        break;
    }
}

void ColorTimeline::apply(spSkeleton* skeleton, float time) const {
    if (_keys.empty()) return;
    const auto segment = findSegment(_keys, time);
    const Key& from = *segment.from;
    spColor& color = skeleton->slots[_slotIndex].color;
    color = {from.r, from.g, from.b, from.a};
    if (segment.to) {
        const float p = segment.percent;
        color = {lerp(from.r, segment.to->r, p), lerp(from.g, segment.to->g, p),
                 lerp(from.b, segment.to->b, p), lerp(from.a, segment.to->a, p)};
    }
}

void AttachmentTimeline::apply(spSkeleton* skeleton, float time) const {
    if (_keys.empty()) return;
    const Key& key = *findSegment(_keys, time).from;
    spSlot& slot = skeleton->slots[_slotIndex];
    // The earlier key decides and a hidden key empties the slot; nothing is interpolated.
    slot.attachment =
        key.shown ? spSkeleton_getAttachmentForSlotIndex(skeleton, _slotIndex, key.name.c_str()) : nullptr;
}

} // namespace spine

void spAnimation_apply(const spAnimation* self, spSkeleton* skeleton, float time, int loop) {
    // A non-looping time past the end leaves every timeline on its last key.
    if (loop && self->duration > 0) time = std::fmod(time, self->duration);
    for (const auto& timeline : self->timelines)
        timeline->apply(skeleton, time);
}
