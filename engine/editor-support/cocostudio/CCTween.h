#pragma once

#include "cocostudio/CCDatas.h"

namespace cocostudio {

// Values of a bone between keys.
class Tween {
public:
    // The key values at a frame (fractional) of a movement: tweened between two keys when the earlier one
    // tweens and both show a picture, otherwise the earlier key held; the first key before it, the last
    // after it. The frame list must not be empty.
    static FrameData sample(const MovementBoneData& bone, float frame);
    // from moved towards to by percent (skews the shorter way round); display, blend and z from `from`.
    static FrameData between(const FrameData& from, const FrameData& to, float percent);
};

} // namespace cocostudio
