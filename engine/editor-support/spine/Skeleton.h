#pragma once

#include <vector>

#include "spine/SkeletonData.h"

namespace spine {

// Skeleton files give angles in degrees.
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

} // namespace spine

struct spSkeleton;

// A bone's pose: local values and the world transform they give (worldX = a·x + b·y + worldX of the
// parent, worldY = c·x + d·y + ...; skeleton space, y up).
struct spBone {
    spBoneData* data = nullptr;
    spSkeleton* skeleton = nullptr;
    spBone* parent = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    float a = 1, b = 0, worldX = 0;
    float c = 0, d = 1, worldY = 0;
};

void spBone_setToSetupPose(spBone* self);
void spBone_updateWorldTransform(spBone* self);
void spBone_localToWorld(const spBone* self, float localX, float localY, float* worldX, float* worldY);
// Degrees, counter-clockwise, of the bone's x axis in skeleton space.
float spBone_getWorldRotationX(const spBone* self);
float spBone_getWorldScaleX(const spBone* self);
float spBone_getWorldScaleY(const spBone* self);

struct spSlot {
    spSlotData* data = nullptr;
    spBone* bone = nullptr;
    spColor color;
    spAttachment* attachment = nullptr;
};

void spSlot_setToSetupPose(spSlot* self);

struct spSkeleton {
    spSkeletonData* data = nullptr;
    std::vector<spBone> bones;
    std::vector<spSlot> slots;
    std::vector<spSlot*> drawOrder;
    spBone* root = nullptr;
    spSkin* skin = nullptr;
    spColor color;
    float time = 0;
    float x = 0, y = 0;
};

spSkeleton* spSkeleton_create(spSkeletonData* data);
void spSkeleton_dispose(spSkeleton* self);
void spSkeleton_updateWorldTransform(spSkeleton* self);
void spSkeleton_setToSetupPose(spSkeleton* self);
void spSkeleton_setBonesToSetupPose(spSkeleton* self);
void spSkeleton_setSlotsToSetupPose(spSkeleton* self);
spBone* spSkeleton_findBone(spSkeleton* self, const char* boneName);
spSlot* spSkeleton_findSlot(spSkeleton* self, const char* slotName);
// From the skeleton's skin, else the default skin; null when neither has it.
spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* self, int slotIndex,
                                                   const char* attachmentName);
// False when the slot or the attachment does not exist; a null name hides the slot.
int spSkeleton_setAttachment(spSkeleton* self, const char* slotName, const char* attachmentName);
void spSkeleton_update(spSkeleton* self, float deltaTime);
