#pragma once

#include <string>

#include "2d/CCNode.h"
#include "spine/spine.h"

namespace cocos2d {
class Texture2D;
}

namespace spine {

// A node that draws a skeleton in its current pose: one textured quad per slot showing a region, in
// draw order. The skeleton's origin is the node's origin (the node has no content size, so its anchor
// point does not move it); the node's displayed colour and opacity tint every slot.
class SkeletonRenderer : public cocos2d::Node {
public:
    static SkeletonRenderer* createWithData(spSkeletonData* skeletonData, bool ownsSkeletonData = false);
    // Null (and a message) when a file cannot be read.
    static SkeletonRenderer* createWithJsonFile(const std::string& skeletonDataFile,
                                                const std::string& atlasFile, float scale = 1);

    void update(float deltaTime) override;
    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t transformFlags) override;
    // The box of the shown regions in the parent's space.
    cocos2d::Rect getBoundingBox() const override;
    void onEnter() override;
    void onExit() override;

    spSkeleton* getSkeleton() const { return _skeleton; }
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    spBone* findBone(const std::string& boneName) const;
    spSlot* findSlot(const std::string& slotName) const;
    spAttachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    // Null hides the slot.
    bool setAttachment(const std::string& slotName, const char* attachmentName);

    SkeletonRenderer() = default;
    ~SkeletonRenderer() override;

    bool initWithData(spSkeletonData* skeletonData, bool ownsSkeletonData = false);
    bool initWithJsonFile(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);

protected:
    virtual void initialize();
    // The slot's quad in skeleton space; false when the slot shows no region.
    bool slotQuad(const spSlot& slot, cocos2d::V3F_C4B_T2F_Quad* quad, cocos2d::Texture2D** texture) const;

    spSkeleton* _skeleton = nullptr;
    spSkeletonData* _skeletonData = nullptr;
    bool _ownsSkeletonData = false;
    spAtlas* _atlas = nullptr;
    spAttachmentLoader* _attachmentLoader = nullptr;
    float _timeScale = 1;
};

} // namespace spine
