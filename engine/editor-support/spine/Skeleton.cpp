/*
 * Turns setup data into a posable skeleton and computes world transforms. spSkeleton_create sizes
 * the bone and slot vectors once, so the parent, bone and drawOrder pointers taken into them stay
 * valid, and then resets everything to the setup pose. Each bone's world matrix (a, b, c, d) and
 * position come from its local values and from its parent's already computed world values. Slots
 * look up their attachment by name in the current skin, falling back to the default skin.
 */
#include "spine/Skeleton.h"

#include <cmath>

namespace {

using spine::kDegreesToRadians;
// Inverse of kDegreesToRadians, used for world rotation results.
constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979323846f;

} // namespace

void spBone_setToSetupPose(spBone* self) {
    const spBoneData& data = *self->data;
    self->x = data.x;
    self->y = data.y;
    self->rotation = data.rotation;
    self->scaleX = data.scaleX;
    self->scaleY = data.scaleY;
    self->shearX = data.shearX;
    self->shearY = data.shearY;
}

// Local transform: translate, rotate by rotation + shear, scale; then the parent's world transform.
void spBone_updateWorldTransform(spBone* self) {
    // Example: rotation 90, no shear, scale 1 gives rotationX 90°, so la = 0 and lc = 1, and
    // rotationY 180°, so lb = -1 and ld = 0: the local x axis points up and the y axis points
    // left.
    const float rotationX = (self->rotation + self->shearX) * kDegreesToRadians;
    // The y axis sits 90 degrees past the x axis. Separate shear angles let the two axes stop
    // being perpendicular.
    const float rotationY = (self->rotation + 90 + self->shearY) * kDegreesToRadians;
    const float la = std::cos(rotationX) * self->scaleX;
    const float lb = std::cos(rotationY) * self->scaleY;
    const float lc = std::sin(rotationX) * self->scaleX;
    const float ld = std::sin(rotationY) * self->scaleY;
    const spBone* parent = self->parent;
    // A root's local matrix is its world matrix. Only roots add the skeleton's x and y, so moving
    // the skeleton moves the others through their parents.
    if (!parent) {
        self->a = la, self->b = lb, self->c = lc, self->d = ld;
        self->worldX = self->x + self->skeleton->x;
        self->worldY = self->y + self->skeleton->y;
        return;
    }
    const float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
    // Example: a parent rotated 90° (a = 0, b = -1, c = 1, d = 0) at (10, 0) with a child at x =
    // 5, y = 0 puts the child at world (10, 5).
    self->worldX = pa * self->x + pb * self->y + parent->worldX;
    self->worldY = pc * self->x + pd * self->y + parent->worldY;
    // Product of the parent's world matrix and the local matrix, so parent rotation, scale and
    // shear all carry down.
    self->a = pa * la + pb * lc;
    self->b = pa * lb + pb * ld;
    self->c = pc * la + pd * lc;
    self->d = pc * lb + pd * ld;
}

void spBone_localToWorld(const spBone* self, float localX, float localY, float* worldX, float* worldY) {
    *worldX = localX * self->a + localY * self->b + self->worldX;
    *worldY = localX * self->c + localY * self->d + self->worldY;
}

float spBone_getWorldRotationX(const spBone* self) {
    // Angle of the x-axis column (a, c). With a = 0 and c = 1 this gives 90.
    return std::atan2(self->c, self->a) * kRadiansToDegrees;
}
float spBone_getWorldScaleX(const spBone* self) {
    // Length of the x-axis column. It includes the parents' scale: scaleX 2 under an unscaled
    // parent gives 2 at any rotation.
    return std::sqrt(self->a * self->a + self->c * self->c);
}
float spBone_getWorldScaleY(const spBone* self) {
    return std::sqrt(self->b * self->b + self->d * self->d);
}

void spSlot_setToSetupPose(spSlot* self) {
    self->color = self->data->color;
    const spSlotData& data = *self->data;
    // Needs bone->skeleton, which spSkeleton_create sets before its setup-pose call. An empty name
    // leaves the slot empty without any lookup.
    self->attachment = data.attachmentName.empty()
                           ? nullptr
                           : spSkeleton_getAttachmentForSlotIndex(self->bone->skeleton, data.index,
                                                                  data.attachmentName.c_str());
}

spSkeleton* spSkeleton_create(spSkeletonData* data) {
    auto* self = new spSkeleton();
    self->data = data;
    // Sized before any pointers are taken. Growing it later would leave the parent, root and slot
    // bone pointers dangling.
    self->bones.resize(data->bones.size());
    for (size_t i = 0; i < data->bones.size(); ++i) {
        spBone& bone = self->bones[i];
        bone.data = data->bones[i].get();
        bone.skeleton = self;
        // The parent's data index addresses the matching element, since bones keep the data's
        // order.
        if (bone.data->parent) bone.parent = &self->bones[bone.data->parent->index];
    }
    // The first bone, or null for a skeleton without bones.
    self->root = self->bones.empty() ? nullptr : &self->bones.front();
    self->slots.resize(data->slots.size());
    for (size_t i = 0; i < data->slots.size(); ++i) {
        spSlot& slot = self->slots[i];
        slot.data = data->slots[i].get();
        slot.bone = &self->bones[slot.data->boneData->index];
        self->drawOrder.push_back(&slot);
    }
    spSkeleton_setToSetupPose(self);
    return self;
}

void spSkeleton_dispose(spSkeleton* self) {
    delete self;
}

// A child updated before its parent would combine with the parent's previous matrix and lag one
// update behind.
void spSkeleton_updateWorldTransform(spSkeleton* self) {
    // Bones are stored parents first.
    for (spBone& bone : self->bones)
        spBone_updateWorldTransform(&bone);
}

void spSkeleton_setToSetupPose(spSkeleton* self) {
    spSkeleton_setBonesToSetupPose(self);
    spSkeleton_setSlotsToSetupPose(self);
}

void spSkeleton_setBonesToSetupPose(spSkeleton* self) {
    for (spBone& bone : self->bones)
        spBone_setToSetupPose(&bone);
}

void spSkeleton_setSlotsToSetupPose(spSkeleton* self) {
    // Rebuilt in slot order, which undoes any reordering of drawOrder.
    self->drawOrder.clear();
    for (spSlot& slot : self->slots) {
        self->drawOrder.push_back(&slot);
        spSlot_setToSetupPose(&slot);
    }
}

spBone* spSkeleton_findBone(spSkeleton* self, const char* boneName) {
    // The data index is valid for bones because spSkeleton_create mirrors the data's bone order.
    const int index = spSkeletonData_findBoneIndex(self->data, boneName);
    return index < 0 ? nullptr : &self->bones[index];
}

spSlot* spSkeleton_findSlot(spSkeleton* self, const char* slotName) {
    const int index = spSkeletonData_findSlotIndex(self->data, slotName);
    return index < 0 ? nullptr : &self->slots[index];
}

spAttachment* spSkeleton_getAttachmentForSlotIndex(const spSkeleton* self, int slotIndex,
                                                   const char* attachmentName) {
    // The skin may be null; spSkin_getAttachment then returns null, and the lookup falls through
    // to the default skin.
    if (spAttachment* attachment = spSkin_getAttachment(self->skin, slotIndex, attachmentName))
        return attachment;
    return spSkin_getAttachment(self->data->defaultSkin, slotIndex, attachmentName);
}

int spSkeleton_setAttachment(spSkeleton* self, const char* slotName, const char* attachmentName) {
    spSlot* slot = spSkeleton_findSlot(self, slotName);
    // Returns 0 without changes for an unknown slot. An unknown attachment also leaves the slot's
    // current attachment in place.
    if (!slot) return 0;
    if (!attachmentName) {
        slot->attachment = nullptr;
        return 1;
    }
    spAttachment* attachment = spSkeleton_getAttachmentForSlotIndex(self, slot->data->index, attachmentName);
    if (!attachment) return 0;
    slot->attachment = attachment;
    return 1;
}

void spSkeleton_update(spSkeleton* self, float deltaTime) {
    // Only advances the clock; no bone or slot changes here.
    self->time += deltaTime;
}
