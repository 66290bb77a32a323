/*
 * Looks up a movement's bone or an animation's movement by name with a linear scan. The first
 * match wins if names repeat, and null means no match.
 */
#include "cocostudio/CCDatas.h"

namespace cocostudio {

const MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) const {
    for (const auto& bone : movBoneDataList) {
        if (bone.name == boneName) return &bone;
    }
    return nullptr;
}

const MovementData* AnimationData::getMovement(const std::string& movementName) const {
    for (const auto& movement : movements) {
        if (movement.name == movementName) return &movement;
    }
    return nullptr;
}

} // namespace cocostudio
