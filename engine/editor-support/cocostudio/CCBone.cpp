/*
 * Builds and tears down one bone and computes its armature-space matrix: the bone's rest transform
 * is merged with the key in force, turned into a matrix, then chained under the parent's matrix. A
 * parent's _world must be updated before its children's.
 */
#include "cocostudio/CCBone.h"

#include "2d/CCSprite.h"

namespace cocostudio {

Bone::Bone(const BoneData* data, Bone* parent, int index) : _data(data), _parent(parent), _index(index) {
    // No picture is shown until a key sets the index.
    _tweenData.displayIndex = -1;
}

Bone::~Bone() {
    // Each display holds one reference to its sprite.
    for (auto& display : _displays) {
        if (display.sprite) display.sprite->release();
    }
}

cocos2d::Sprite* Bone::getDisplay(int index) const {
    if (index < 0 || index >= static_cast<int>(_displays.size())) return nullptr;
    return _displays[index].sprite;
}

void Bone::updateWorldTransform() {
    const AffineMap local = TransformHelp::nodeToMatrix(TransformHelp::nodeConcat(*_data, _tweenData));
    _world = _parent ? TransformHelp::concat(local, _parent->_world) : local;
}

} // namespace cocostudio
