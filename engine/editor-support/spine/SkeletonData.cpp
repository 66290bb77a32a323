/*
 * Looks up setup data by name and lays out region attachments. Name lookups scan the owning
 * vectors and return the first match or null; index lookups return -1 instead. Skins key
 * attachments by slot index and name. spRegionAttachment_updateOffset computes a region's quad
 * once in bone space, and spRegionAttachment_computeWorldVertices maps those corners through a
 * bone's world matrix.
 */
#include "spine/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "spine/Animation.h"
#include "spine/Skeleton.h"

namespace {

template <typename T> T* findByName(const std::vector<std::unique_ptr<T>>& items, const char* name) {
    // A null name matches nothing, so callers may pass an unchecked pointer.
    if (!name) return nullptr;
    for (const auto& item : items) {
        // Compares a std::string with a C string; the first match wins.
        if (item->name == name) return item.get();
    }
    return nullptr;
}

} // namespace

spSkeletonData::spSkeletonData() = default;
spSkeletonData::~spSkeletonData() = default;

void spSkeletonData_dispose(spSkeletonData* self) {
    delete self;
}

spBoneData* spSkeletonData_findBone(const spSkeletonData* self, const char* boneName) {
    return findByName(self->bones, boneName);
}

int spSkeletonData_findBoneIndex(const spSkeletonData* self, const char* boneName) {
    const spBoneData* bone = findByName(self->bones, boneName);
    // -1 marks an absent bone. A found index is the bone's position in bones.
    return bone ? bone->index : -1;
}

spSlotData* spSkeletonData_findSlot(const spSkeletonData* self, const char* slotName) {
    return findByName(self->slots, slotName);
}

int spSkeletonData_findSlotIndex(const spSkeletonData* self, const char* slotName) {
    const spSlotData* slot = findByName(self->slots, slotName);
    return slot ? slot->index : -1;
}

spSkin* spSkeletonData_findSkin(const spSkeletonData* self, const char* skinName) {
    return findByName(self->skins, skinName);
}

spAnimation* spSkeletonData_findAnimation(const spSkeletonData* self, const char* animationName) {
    return findByName(self->animations, animationName);
}

spAttachment* spSkin_getAttachment(const spSkin* self, int slotIndex, const char* name) {
    // A skeleton without a skin passes null here and gets null.
    if (!self || !name) return nullptr;
    const auto it = self->attachments.find({slotIndex, name});
    return it == self->attachments.end() ? nullptr : it->second.get();
}

void spRegionAttachment_setUVs(spRegionAttachment* self, float u, float v, float u2, float v2) {
    // v grows downward, so the corner order bottom left, top left, top right, bottom right takes
    // (u, v2), (u, v), (u2, v), (u2, v2).
    const float uvs[8] = {u, v2, u, v, u2, v, u2, v2};
    std::copy(std::begin(uvs), std::end(uvs), self->uvs);
}

// The quad's corners in the bone's space: the picture fills width x height around (x, y), a trimmed
// region sitting where its offset puts it inside the untrimmed size.
void spRegionAttachment_updateOffset(spRegionAttachment* self) {
    // A missing original size counts as 1, which avoids a division by zero.
    const float originalWidth =
        self->regionOriginalWidth > 0 ? static_cast<float>(self->regionOriginalWidth) : 1;
    const float originalHeight =
        self->regionOriginalHeight > 0 ? static_cast<float>(self->regionOriginalHeight) : 1;
    // Example: width 100, original width 100, scale 1 gives 1. A region 60 wide at offset 20 then
    // spans localX -50 + 20 = -30 to -30 + 60 = 30, centred as the untrimmed picture would place
    // it.
    const float regionScaleX = self->width / originalWidth * self->scaleX;
    const float regionScaleY = self->height / originalHeight * self->scaleY;
    const float localX = -self->width / 2 * self->scaleX + self->regionOffsetX * regionScaleX;
    const float localY = -self->height / 2 * self->scaleY + self->regionOffsetY * regionScaleY;
    const float localX2 = localX + self->regionWidth * regionScaleX;
    const float localY2 = localY + self->regionHeight * regionScaleY;
    // Each corner is then rotated about the attachment's origin and moved to (x, y).
    const float radians = self->rotation * spine::kDegreesToRadians;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const float corners[4][2] = {{localX, localY}, {localX, localY2}, {localX2, localY2}, {localX2, localY}};
    for (int i = 0; i < 4; ++i) {
        const float cx = corners[i][0], cy = corners[i][1];
        self->offset[i * 2] = cx * cosine - cy * sine + self->x;
        self->offset[i * 2 + 1] = cx * sine + cy * cosine + self->y;
    }
}

void spRegionAttachment_computeWorldVertices(const spRegionAttachment* self, const spBone* bone,
                                             float* vertices, int offset, int stride) {
    for (int i = 0; i < 4; ++i) {
        const float ox = self->offset[i * 2], oy = self->offset[i * 2 + 1];
        // The same matrix as spBone_localToWorld. With offset 0 and stride 5, the corners land at
        // 0, 5, 10 and 15, leaving room for interleaved data.
        vertices[offset] = ox * bone->a + oy * bone->b + bone->worldX;
        vertices[offset + 1] = ox * bone->c + oy * bone->d + bone->worldY;
        offset += stride;
    }
}
