/*
 * Builds and draws an armature node. init takes the shared armature and animation data from the
 * ArmatureDataManager, creates one Bone per bone record with sprites from the sprite-frame cache,
 * poses the first frame and sizes the node to that pose. Each update drives the ArmatureAnimation,
 * which writes the bones' tween data and calls back into updateBoneTransforms. draw sorts the
 * bones by z order and then by creation index, and submits one quad per shown picture, its corners
 * mapped through the skin and world matrices and its colour the pose's colour times the node's
 * displayed colour; displayBox, getBoundingBox and updateOffsetPoint reuse the same corner
 * mapping.
 */
#include "cocostudio/CCArmature.h"

#include <algorithm>
#include <limits>

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/ccMacros.h"
#include "cocostudio/CCArmatureDataManager.h"
#include "renderer/CCRenderer.h"

namespace cocostudio {
namespace {

// Scales a byte by a pose channel taken as 0..255: clamped, multiplied, divided by 255 and
// truncated, so 200 with 128 gives 100.
GLubyte multiply(float value, GLubyte by) {
    return static_cast<GLubyte>(std::clamp(value, 0.0f, 255.0f) * by / 255.0f);
}

} // namespace

// Until autorelease the object belongs to this function alone, so a failed init is deleted
// outright.
Armature* Armature::create(const std::string& name) {
    auto* armature = new (std::nothrow) Armature();
    if (armature && armature->init(name)) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

Armature::~Armature() {
    // Balances the retain taken in init.
    CC_SAFE_RELEASE(_animation);
}

bool Armature::init(const std::string& name) {
    if (!Node::init()) return false;
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    _armatureData = manager->getSharedArmatureData(name);
    _animationData = manager->getSharedAnimationData(name);
    // Both checks come before any bone is built, so a refused name leaves nothing half-made.
    if (!_armatureData) {
        CCLOGERROR("Armature '%s' is not loaded (add its .ExportJson to the ArmatureDataManager first)",
                   name.c_str());
        return false;
    }
    if (!_animationData) {
        CCLOGERROR("Armature '%s' has no animation data of that name", name.c_str());
        return false;
    }
    // Named before the bones are made, because createBones reports missing frames by this name.
    setName(name);
    _animation = ArmatureAnimation::create(this);
    // create hands back an autoreleased object; this retain keeps it for the armature's lifetime.
    CC_SAFE_RETAIN(_animation);
    createBones();
    showFirstFrame();
    // Must follow showFirstFrame: the box is measured from the posed bones.
    updateOffsetPoint();
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// getBone only searches bones already made, so a parent must come before its children in
// boneDataList; a parent listed later is not found and the bone gets a null parent. Each bone's
// index is its creation order and serves as the draw-order tie-break.
void Armature::createBones() {
    const ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    auto* frames = cocos2d::SpriteFrameCache::getInstance();
    for (const BoneData& data : _armatureData->boneDataList) {
        Bone* parent = data.parentName.empty() ? nullptr : getBone(data.parentName);
        // data points into the shared armature data, which _armatureData keeps alive.
        auto bone = std::make_unique<Bone>(&data, parent, static_cast<int>(_bones.size()));
        for (const DisplayData& displayData : data.displayDataList) {
            Bone::Display display;
            display.skin = TransformHelp::nodeToMatrix(displayData.skinData);
            if (cocos2d::SpriteFrame* frame = frames->getSpriteFrameByName(displayData.displayName)) {
                display.sprite = cocos2d::Sprite::createWithSpriteFrame(frame);
                CC_SAFE_RETAIN(display.sprite);
            } else {
                CCLOGERROR("Armature '%s': bone '%s' shows the frame '%s', which is not loaded",
                           getName().c_str(), data.name.c_str(), displayData.displayName.c_str());
            }
            if (display.sprite) {
                const TextureData* texture = manager->getTextureData(displayData.displayName);
                const cocos2d::Size& size = display.sprite->getContentSize();
                // The picture's pivot in points, from its texture data or the centre by default: a
                // 64x32 frame with pivot (0.25, 1) gets anchor (16, 32).
                display.anchor.set(size.width * (texture ? texture->pivotX : 0.5f),
                                   size.height * (texture ? texture->pivotY : 0.5f));
            }
            // A display is kept even when its frame is missing, so display indices still line up
            // with the file's displayDataList.
            bone->_displays.push_back(display);
        }
        // Non-owning pointers to the same bones; _bones owns them, and draw reorders only this
        // list.
        _drawOrder.push_back(bone.get());
        _bones.push_back(std::move(bone));
    }
}

void Armature::showFirstFrame() {
    // Only bones with keys in the first movement get a pose; the others keep the one they were
    // made with.
    if (!_animationData->movements.empty()) {
        const MovementData& first = _animationData->movements.front();
        for (auto& bone : _bones) {
            const MovementBoneData* track = first.getMovementBoneData(bone->getName());
            if (track && !track->frameList.empty()) bone->setTweenData(track->frameList.front());
        }
    }
    // Runs even when there are no movements, so world matrices are always set before the box is
    // measured.
    updateBoneTransforms();
}

// Linear search; with duplicate names the first bone made wins.
Bone* Armature::getBone(const std::string& name) const {
    for (const auto& bone : _bones) {
        if (bone->getName() == name) return bone.get();
    }
    return nullptr;
}

void Armature::updateBoneTransforms() {
    for (auto& bone : _bones)
        bone->updateWorldTransform();
    markVisualChange();
}

void Armature::update(float dt) {
    // A movement callback may remove this armature.
    retain();
    _animation->update(dt);
    // Events go out after the update, so callbacks see this update's pose.
    _animation->dispatchEvents();
    release();
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    // Unscheduled before Node::onExit, so an armature off the stage does not advance.
    unscheduleUpdate();
    Node::onExit();
}

// Callers must check that the bone shows a picture, since its display is dereferenced. Each sprite
// vertex is moved so the picture's pivot lies at the origin, then mapped by the skin matrix
// combined with the bone's world matrix.
void Armature::displayCorners(const Bone& bone, cocos2d::Vec2 (&corners)[4]) const {
    const int index = bone.getDisplayIndex();
    const cocos2d::V3F_C4B_T2F_Quad& quad = bone.getDisplay(index)->getQuad();
    const cocos2d::Vec2& anchor = bone.getDisplayAnchor(index);
    const AffineMap toArmature = TransformHelp::concat(bone.getSkinMatrix(index), bone.getWorldMatrix());
    const cocos2d::V3F_C4B_T2F* vertices[4] = {&quad.bl, &quad.tl, &quad.tr, &quad.br};
    for (int i = 0; i < 4; ++i) {
        corners[i] =
            toArmature.apply({vertices[i]->vertices.x - anchor.x, vertices[i]->vertices.y - anchor.y});
    }
}

void Armature::draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) {
    // Sorted on every draw because tweens can change z orders; std::sort is not stable, so the
    // index tie-break keeps bones of equal z in file order.
    std::sort(_drawOrder.begin(), _drawOrder.end(), [](const Bone* a, const Bone* b) {
        return a->getZOrder() != b->getZOrder() ? a->getZOrder() < b->getZOrder()
                                                : a->getIndex() < b->getIndex();
    });
    const cocos2d::Color3B& tint = getDisplayedColor();
    const GLubyte opacity = getDisplayedOpacity();
    for (const Bone* bone : _drawOrder) {
        cocos2d::Sprite* sprite = bone->getShownDisplay();
        if (!sprite) continue;
        const FrameData& pose = bone->getTweenData();
        // The pose colour times the node's displayed colour: pose alpha 255 with opacity 128 gives
        // alpha 128.
        const cocos2d::Color4B color(multiply(pose.r, tint.r), multiply(pose.g, tint.g),
                                     multiply(pose.b, tint.b), multiply(pose.a, opacity));
        // Fully transparent pictures are not submitted.
        if (color.a == 0) continue;
        cocos2d::Vec2 corners[4];
        displayCorners(*bone, corners);
        // A copy of the sprite's quad keeps its texture coordinates while its positions and
        // colours are replaced.
        cocos2d::V3F_C4B_T2F_Quad quad = sprite->getQuad();
        cocos2d::V3F_C4B_T2F* vertices[4] = {&quad.bl, &quad.tl, &quad.tr, &quad.br};
        for (int i = 0; i < 4; ++i) {
            vertices[i]->vertices.set(corners[i].x, corners[i].y, 0);
            vertices[i]->colors = color;
        }
        renderer->drawQuad(quad, sprite->getTexture(), pose.blendFunc, transform);
    }
}

cocos2d::Rect Armature::displayBox() const {
    // Starting with min above max lets the first corner set both bounds; if no bone shows a
    // picture they stay crossed and an empty Rect is returned.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const auto& bone : _bones) {
        if (!bone->getShownDisplay()) continue;
        cocos2d::Vec2 corners[4];
        displayCorners(*bone, corners);
        for (const auto& p : corners) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    return minX > maxX ? cocos2d::Rect() : cocos2d::Rect(minX, minY, maxX - minX, maxY - minY);
}

cocos2d::Rect Armature::getBoundingBox() const {
    const cocos2d::Rect box = displayBox();
    const cocos2d::Mat4& toParent = getNodeToParentTransform();
    // All four corners are mapped because rotation or skew can put any of them at an extreme; the
    // result is the axis-aligned box around them.
    const cocos2d::Vec2 points[4] = {toParent.transformPoint(cocos2d::Vec2(box.getMinX(), box.getMinY())),
                                     toParent.transformPoint(cocos2d::Vec2(box.getMinX(), box.getMaxY())),
                                     toParent.transformPoint(cocos2d::Vec2(box.getMaxX(), box.getMinY())),
                                     toParent.transformPoint(cocos2d::Vec2(box.getMaxX(), box.getMaxY()))};
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const auto& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Armature::updateOffsetPoint() {
    const cocos2d::Rect box = displayBox();
    setContentSize(box.size);
    // The offset is the armature origin's distance from the box's lower-left corner: a box at
    // (-50, -20) sized 100x80 gives offset (50, 20) and anchor (0.5, 0.25), which places the
    // armature's origin at the node's position.
    _offsetPoint.set(-box.origin.x, -box.origin.y);
    // A zero width or height would divide by zero, so the anchor is then left as it was.
    if (box.size.width != 0 && box.size.height != 0) {
        setAnchorPoint(cocos2d::Vec2(_offsetPoint.x / box.size.width, _offsetPoint.y / box.size.height));
    }
}

void Armature::setAnchorPoint(const cocos2d::Vec2& point) {
    // Without this guard a repeated call would subtract the offset a second time.
    if (point == _anchorPoint) return;
    Node::setAnchorPoint(point);
    // Node::setAnchorPoint measures the anchor in points from the box's corner; subtracting the
    // offset measures it from the armature's origin instead, so with the example above the anchor
    // (0.5, 0.25) becomes (0, 0) in points.
    _anchorPointInPoints -= _offsetPoint;
}

} // namespace cocostudio
