#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The setup data of a skeleton: bones, slots, skins with their attachments, animations.

struct spBone;
struct spAnimation;

struct spColor {
    float r = 1, g = 1, b = 1, a = 1;
};

typedef enum {
    SP_BLEND_MODE_NORMAL,
    SP_BLEND_MODE_ADDITIVE,
    SP_BLEND_MODE_MULTIPLY,
    SP_BLEND_MODE_SCREEN
} spBlendMode;

struct spBoneData {
    int index = 0;
    std::string name;
    spBoneData* parent = nullptr;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

struct spSlotData {
    int index = 0;
    std::string name;
    spBoneData* boneData = nullptr;
    // Empty: the slot shows nothing in the setup pose.
    std::string attachmentName;
    spColor color;
    spBlendMode blendMode = SP_BLEND_MODE_NORMAL;
};

typedef enum {
    SP_ATTACHMENT_REGION,
    SP_ATTACHMENT_BOUNDING_BOX,
    SP_ATTACHMENT_MESH,
    SP_ATTACHMENT_LINKED_MESH,
    SP_ATTACHMENT_PATH,
    SP_ATTACHMENT_POINT,
    SP_ATTACHMENT_CLIPPING
} spAttachmentType;

struct spAttachment {
    std::string name;
    spAttachmentType type = SP_ATTACHMENT_REGION;
    virtual ~spAttachment() = default;
};

// Vertex order of a region's quad: bottom left, top left, top right, bottom right.
struct spRegionAttachment : spAttachment {
    std::string path;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, width = 0, height = 0;
    spColor color;
    // The atlas region (spAtlasRegion*) the picture comes from.
    void* rendererObject = nullptr;
    int regionOffsetX = 0, regionOffsetY = 0, regionWidth = 0, regionHeight = 0;
    int regionOriginalWidth = 0, regionOriginalHeight = 0;
    float offset[8] = {};
    float uvs[8] = {};
};

// Texture coordinates of the region (y down), in the quad's vertex order.
void spRegionAttachment_setUVs(spRegionAttachment* self, float u, float v, float u2, float v2);
void spRegionAttachment_updateOffset(spRegionAttachment* self);
// Writes the four corners (x, y pairs, each stride floats apart from offset on) in skeleton space.
void spRegionAttachment_computeWorldVertices(const spRegionAttachment* self, const spBone* bone,
                                             float* vertices, int offset, int stride);

struct spSkin {
    std::string name;
    std::map<std::pair<int, std::string>, std::unique_ptr<spAttachment>> attachments;
};

spAttachment* spSkin_getAttachment(const spSkin* self, int slotIndex, const char* name);

struct spSkeletonData {
    std::string version;
    std::string hash;
    float width = 0, height = 0;
    std::vector<std::unique_ptr<spBoneData>> bones;
    std::vector<std::unique_ptr<spSlotData>> slots;
    std::vector<std::unique_ptr<spSkin>> skins;
    spSkin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<spAnimation>> animations;

    spSkeletonData();
    ~spSkeletonData();
};

void spSkeletonData_dispose(spSkeletonData* self);
spBoneData* spSkeletonData_findBone(const spSkeletonData* self, const char* boneName);
int spSkeletonData_findBoneIndex(const spSkeletonData* self, const char* boneName);
spSlotData* spSkeletonData_findSlot(const spSkeletonData* self, const char* slotName);
int spSkeletonData_findSlotIndex(const spSkeletonData* self, const char* slotName);
spSkin* spSkeletonData_findSkin(const spSkeletonData* self, const char* skinName);
spAnimation* spSkeletonData_findAnimation(const spSkeletonData* self, const char* animationName);
