#pragma once

#include <memory>
#include <string>
#include <vector>

#include "2d/CCNode.h"
#include "cocostudio/CCArmatureAnimation.h"
#include "cocostudio/CCBone.h"
#include "cocostudio/CCDatas.h"

namespace cocostudio {

// A node that shows an armature of the ArmatureDataManager and plays its movements.
//
// It keeps its own references to the armature's data and pictures, so the file may be removed from the
// manager (and its frames from the sprite-frame cache) while it plays. Until played it shows the first
// movement's first frame. Its content size is the box of that pose and its anchor point is measured in
// that box: by default the armature's origin sits at the node's position; anchor (0.5, 0.5) centres
// the box there.
class Armature : public cocos2d::Node {
public:
    // Null (and a message) when the manager has no armature of that name.
    static Armature* create(const std::string& name);

    using Node::init;
    bool init(const std::string& name);

    ArmatureAnimation* getAnimation() const { return _animation; }
    Bone* getBone(const std::string& name) const;
    // Parents before children, as in the file.
    const std::vector<std::unique_ptr<Bone>>& getBoneList() const { return _bones; }
    const ArmatureData* getArmatureData() const { return _armatureData.get(); }
    const std::shared_ptr<const AnimationData>& getSharedAnimationData() const { return _animationData; }
    const cocos2d::Vec2& getOffsetPoints() const { return _offsetPoint; }

    void update(float dt) override;
    void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;
    // The box of the pictures shown, in the parent's space.
    cocos2d::Rect getBoundingBox() const override;
    void setAnchorPoint(const cocos2d::Vec2& point) override;

    // After the bones' key values changed.
    void updateBoneTransforms();

    Armature() = default;
    ~Armature() override;

private:
    void createBones();
    void showFirstFrame();
    // The shown pictures' box in the armature's own space; zero when nothing is shown.
    cocos2d::Rect displayBox() const;
    void updateOffsetPoint();
    // Corners (bottom left, top left, top right, bottom right) of a bone's picture in armature space.
    void displayCorners(const Bone& bone, cocos2d::Vec2 (&corners)[4]) const;

    std::shared_ptr<const ArmatureData> _armatureData;
    std::shared_ptr<const AnimationData> _animationData;
    std::vector<std::unique_ptr<Bone>> _bones;
    std::vector<Bone*> _drawOrder;
    ArmatureAnimation* _animation = nullptr;
    cocos2d::Vec2 _offsetPoint;
};

} // namespace cocostudio
