#pragma once

#include <string>
#include <vector>

#include "cocostudio/CCDatas.h"
#include "cocostudio/CCTransformHelp.h"
#include "math/Vec2.h"

namespace cocos2d {
class Sprite;
}

namespace cocostudio {

class Armature;

// One bone of a playing armature: its current key values, its transform in the armature's space and the
// pictures it can show.
class Bone {
public:
    Bone(const BoneData* data, Bone* parent, int index);
    ~Bone();
    Bone(const Bone&) = delete;
    Bone& operator=(const Bone&) = delete;

    const std::string& getName() const { return _data->name; }
    Bone* getParentBone() const { return _parent; }
    const BoneData* getBoneData() const { return _data; }
    // The key values in force, relative to the bone's own transform.
    const FrameData& getTweenData() const { return _tweenData; }
    // The shown picture, or -1.
    int getDisplayIndex() const { return _tweenData.displayIndex; }
    // The bone's z plus the z of the key in force.
    int getZOrder() const { return _data->zOrder + _tweenData.zOrder; }
    // Bone space to armature space.
    cocos2d::Mat4 getNodeToArmatureTransform() const { return _world.toMat4(); }
    const AffineMap& getWorldMatrix() const { return _world; }

    // The picture of a display (a retained sprite of its frame), or null when the frame was missing.
    cocos2d::Sprite* getDisplay(int index) const;
    // The picture shown now, or null.
    cocos2d::Sprite* getShownDisplay() const { return getDisplay(getDisplayIndex()); }
    // The picture's anchor point in its own points and the skin transform placing it on the bone.
    const cocos2d::Vec2& getDisplayAnchor(int index) const { return _displays[index].anchor; }
    const AffineMap& getSkinMatrix(int index) const { return _displays[index].skin; }
    int getIndex() const { return _index; }

private:
    friend class Armature;
    friend class ArmatureAnimation;

    struct Display {
        cocos2d::Sprite* sprite = nullptr;
        cocos2d::Vec2 anchor;
        AffineMap skin;
    };

    void setTweenData(const FrameData& data) { _tweenData = data; }
    void updateWorldTransform();

    const BoneData* _data;
    Bone* _parent;
    int _index;
    FrameData _tweenData;
    AffineMap _world;
    std::vector<Display> _displays;
};

} // namespace cocostudio
