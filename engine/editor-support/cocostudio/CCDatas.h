#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ccTypes.h"

// The data of armatures as read from .ExportJson files (docs/animation-formats.md).

namespace cocostudio {

// A transform (skews in radians, cocostudio's convention) with a colour.
struct BaseData {
    float x = 0, y = 0;
    float skewX = 0, skewY = 0;
    float scaleX = 1, scaleY = 1;
    int zOrder = 0;
    float a = 255, r = 255, g = 255, b = 255;
};

// A key of one bone in one movement; its transform is relative to the bone's own.
struct FrameData : BaseData {
    int frameID = 0;
    // -1 shows no picture.
    int displayIndex = 0;
    bool isTween = true;
    cocos2d::BlendFunc blendFunc = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
};

struct MovementBoneData {
    std::string name;
    // Sorted by frameID.
    std::vector<FrameData> frameList;
};

struct MovementData {
    std::string name;
    // Frames of the movement, of the blend towards it, and of playing it.
    int duration = 0;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = false;
    float scale = 1;
    std::vector<MovementBoneData> movBoneDataList;

    const MovementBoneData* getMovementBoneData(const std::string& boneName) const;
};

struct AnimationData {
    std::string name;
    std::vector<MovementData> movements;

    const MovementData* getMovement(const std::string& movementName) const;
    int getMovementCount() const { return static_cast<int>(movements.size()); }
};

// A picture a bone can show: a sprite frame, placed on the bone by its skin transform.
struct DisplayData {
    std::string displayName;
    BaseData skinData;
};

struct BoneData : BaseData {
    std::string name;
    std::string parentName;
    std::vector<DisplayData> displayDataList;
};

struct ArmatureData {
    std::string name;
    // Parents before children.
    std::vector<BoneData> boneDataList;
};

// The anchor of a display picture, keyed by its frame name without ".png".
struct TextureData {
    std::string name;
    float width = 0, height = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
};

} // namespace cocostudio
