/*
 * Draws a skeleton as one textured quad per region slot and manages the skeleton's lifetime. A
 * renderer is built either from existing skeleton data or from a JSON file plus atlas; the file
 * path owns the atlas, loader and parsed data. While the node is on stage, update advances the
 * skeleton by scaled time. draw and getBoundingBox both go through slotQuad for each slot in draw
 * order. draw works in skeleton space and lets the renderer apply the node transform, while
 * getBoundingBox maps corners into parent space itself.
 */
#include "spine/SkeletonRenderer.h"

#include <algorithm>
#include <limits>

#include "base/ccMacros.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "spine/Cocos2dAttachmentLoader.h"

namespace spine {
namespace {

// Premultiplied textures already carry alpha in their colour, so the normal and additive modes use
// GL_ONE as the source factor instead of GL_SRC_ALPHA; multiply and screen use the same factors
// either way.
cocos2d::BlendFunc blendFor(spBlendMode mode, bool premultiplied) {
    switch (mode) {
    case SP_BLEND_MODE_ADDITIVE:
        return {premultiplied ? GLenum(GL_ONE) : GLenum(GL_SRC_ALPHA), GL_ONE};
    case SP_BLEND_MODE_MULTIPLY:
        return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    case SP_BLEND_MODE_SCREEN:
        return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
    default:
        return {premultiplied ? GLenum(GL_ONE) : GLenum(GL_SRC_ALPHA), GL_ONE_MINUS_SRC_ALPHA};
    }
}

GLubyte channel(float value) {
    return static_cast<GLubyte>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

} // namespace

// The nothrow new yields null on allocation failure, which the delete below tolerates. A
// successful node is autoreleased, so the caller must retain it or add it to a parent.
SkeletonRenderer* SkeletonRenderer::createWithData(spSkeletonData* skeletonData, bool ownsSkeletonData) {
    auto* node = new (std::nothrow) SkeletonRenderer();
    if (node && node->initWithData(skeletonData, ownsSkeletonData)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SkeletonRenderer* SkeletonRenderer::createWithJsonFile(const std::string& skeletonDataFile,
                                                       const std::string& atlasFile, float scale) {
    auto* node = new (std::nothrow) SkeletonRenderer();
    if (node && node->initWithJsonFile(skeletonDataFile, atlasFile, scale)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// The skeleton is disposed before the data it was created from; data is freed only when owned.
SkeletonRenderer::~SkeletonRenderer() {
    spSkeleton_dispose(_skeleton);
    if (_ownsSkeletonData) spSkeletonData_dispose(_skeletonData);
    spAttachmentLoader_dispose(_attachmentLoader);
    spAtlas_dispose(_atlas);
}

bool SkeletonRenderer::initWithData(spSkeletonData* skeletonData, bool ownsSkeletonData) {
    if (!skeletonData || !Node::init()) return false;
    _skeletonData = skeletonData;
    _ownsSkeletonData = ownsSkeletonData;
    initialize();
    return true;
}

bool SkeletonRenderer::initWithJsonFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                        float scale) {
    _atlas = spAtlas_createFromFile(atlasFile.c_str(), nullptr);
    if (!_atlas) return false;
    // The loader is built on the atlas so attachments read from the file resolve to its regions.
    _attachmentLoader = &Cocos2dAttachmentLoader_create(_atlas)->super;
    spSkeletonJson* json = spSkeletonJson_createWithLoader(_attachmentLoader);
    // The scale is set before reading, because the reader applies it to positions, lengths and
    // sizes as it parses.
    json->scale = scale;
    // The reader is only needed for parsing and is disposed right away. The data is handed over as
    // owned, so the destructor frees it.
    spSkeletonData* data = spSkeletonJson_readSkeletonDataFile(json, skeletonDataFile.c_str());
    spSkeletonJson_dispose(json);
    return data && initWithData(data, true);
}

void SkeletonRenderer::initialize() {
    _skeleton = spSkeleton_create(_skeletonData);
    // Computes bone world transforms once so that a draw or bounding box before the first update
    // already has posed vertices.
    spSkeleton_updateWorldTransform(_skeleton);
}

void SkeletonRenderer::onEnter() {
    Node::onEnter();
    // Update runs each frame only while the node is on stage; onExit stops it.
    scheduleUpdate();
}

void SkeletonRenderer::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void SkeletonRenderer::update(float deltaTime) {
    // Time scale stretches playback, e.g. a 0.016 s frame at scale 0.5 advances the skeleton by
    // 0.008 s.
    spSkeleton_update(_skeleton, deltaTime * _timeScale);
}

bool SkeletonRenderer::slotQuad(const spSlot& slot, cocos2d::V3F_C4B_T2F_Quad* quad,
                                cocos2d::Texture2D** texture) const {
    // Only region attachments become quads; empty slots and other attachment types are skipped by
    // the callers.
    if (!slot.attachment || slot.attachment->type != SP_ATTACHMENT_REGION) return false;
    const auto* region = static_cast<const spRegionAttachment*>(slot.attachment);
    const auto* atlasRegion = static_cast<const spAtlasRegion*>(region->rendererObject);
    *texture = static_cast<cocos2d::Texture2D*>(atlasRegion->page->rendererObject);
    float vertices[8];
    // Writes four x,y pairs from offset 0 with stride 2, using the bone's world transform.
    spRegionAttachment_computeWorldVertices(region, slot.bone, vertices, 0, 2);
    cocos2d::V3F_C4B_T2F* corners[4] = {&quad->bl, &quad->tl, &quad->tr, &quad->br};
    // The i-th position pair and the i-th uv pair go to the same corner, keeping positions and
    // texture coordinates matched.
    for (int i = 0; i < 4; ++i) {
        corners[i]->vertices.set(vertices[i * 2], vertices[i * 2 + 1], 0);
        corners[i]->texCoords.u = region->uvs[i * 2];
        corners[i]->texCoords.v = region->uvs[i * 2 + 1];
    }
    return true;
}

void SkeletonRenderer::draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t) {
    const cocos2d::Color3B& tint = getDisplayedColor();
    // Node opacity is scaled to [0,1] so it multiplies with the skeleton, slot and attachment
    // alphas.
    const float opacity = getDisplayedOpacity() / 255.0f;
    const spColor& skeletonColor = _skeleton->color;
    for (const spSlot* slot : _skeleton->drawOrder) {
        cocos2d::V3F_C4B_T2F_Quad quad;
        cocos2d::Texture2D* texture = nullptr;
        if (!slotQuad(*slot, &quad, &texture)) continue;
        const spColor& attachmentColor = static_cast<const spRegionAttachment*>(slot->attachment)->color;
        const float alpha = skeletonColor.a * slot->color.a * attachmentColor.a * opacity;
        // Fully transparent slots are skipped, which saves a quad submission.
        if (alpha <= 0) continue;
        // Each channel multiplies skeleton, slot, attachment and node tint, e.g. 1 × 0.5 × 1 ×
        // 255/255 = 0.5, giving 127.
        const cocos2d::Color4B color(
            channel(skeletonColor.r * slot->color.r * attachmentColor.r * tint.r / 255.0f),
            channel(skeletonColor.g * slot->color.g * attachmentColor.g * tint.g / 255.0f),
            channel(skeletonColor.b * slot->color.b * attachmentColor.b * tint.b / 255.0f), channel(alpha));
        quad.bl.colors = quad.tl.colors = quad.tr.colors = quad.br.colors = color;
        const bool premultiplied = texture && texture->hasPremultipliedAlpha();
        renderer->drawQuad(quad, texture, blendFor(slot->data->blendMode, premultiplied), transform);
    }
}

cocos2d::Rect SkeletonRenderer::getBoundingBox() const {
    // The minimums start at the largest float and the maximums at the lowest, so the first corner
    // sets both.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    // Corners are in skeleton space; the node-to-parent transform puts the box in the parent's
    // space.
    const cocos2d::Mat4& toParent = getNodeToParentTransform();
    for (const spSlot* slot : _skeleton->drawOrder) {
        cocos2d::V3F_C4B_T2F_Quad quad;
        cocos2d::Texture2D* texture = nullptr;
        if (!slotQuad(*slot, &quad, &texture)) continue;
        for (const auto* corner : {&quad.bl, &quad.tl, &quad.tr, &quad.br}) {
            const cocos2d::Vec2 p =
                toParent.transformPoint(cocos2d::Vec2(corner->vertices.x, corner->vertices.y));
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    // If no slot showed a region, the minimum still exceeds the maximum, so an empty rect at the
    // node's position is returned.
    if (minX > maxX) return {getPosition().x, getPosition().y, 0, 0};
    return {minX, minY, maxX - minX, maxY - minY};
}

void SkeletonRenderer::updateWorldTransform() {
    spSkeleton_updateWorldTransform(_skeleton);
}
void SkeletonRenderer::setToSetupPose() {
    spSkeleton_setToSetupPose(_skeleton);
}
void SkeletonRenderer::setBonesToSetupPose() {
    spSkeleton_setBonesToSetupPose(_skeleton);
}
void SkeletonRenderer::setSlotsToSetupPose() {
    spSkeleton_setSlotsToSetupPose(_skeleton);
}

spBone* SkeletonRenderer::findBone(const std::string& boneName) const {
    return spSkeleton_findBone(_skeleton, boneName.c_str());
}

spSlot* SkeletonRenderer::findSlot(const std::string& slotName) const {
    return spSkeleton_findSlot(_skeleton, slotName.c_str());
}

spAttachment* SkeletonRenderer::getAttachment(const std::string& slotName,
                                              const std::string& attachmentName) const {
    const int slotIndex = spSkeletonData_findSlotIndex(_skeleton->data, slotName.c_str());
    // An unknown slot name gives a negative index, and null is returned without asking the
    // skeleton.
    return slotIndex < 0 ? nullptr
                         : spSkeleton_getAttachmentForSlotIndex(_skeleton, slotIndex, attachmentName.c_str());
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    // An empty name becomes null, which hides the slot.
    return setAttachment(slotName, attachmentName.empty() ? nullptr : attachmentName.c_str());
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const char* attachmentName) {
    const bool changed = spSkeleton_setAttachment(_skeleton, slotName.c_str(), attachmentName) != 0;
    // Only a real change marks the node for redraw; the result tells the caller whether one
    // happened.
    if (changed) markVisualChange();
    return changed;
}

} // namespace spine
