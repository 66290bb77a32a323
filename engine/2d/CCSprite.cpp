/*
 * Builds, keeps up to date and draws a sprite's single quad from its texture, rectangle, frame and
 * flip state. Every init path ends in initWithTexture(texture, rect, rotated), which resets the
 * state, sets the texture and blend function, and then the rectangle. A change of rectangle or
 * flip goes through updateQuad, which recomputes texture coordinates from the rectangle in pixels
 * and vertex positions from the offset and content size. Colours are written separately by
 * updateColor. setSpriteFrame applies the frame's offset, texture and rectangle in that order,
 * because setTextureRect reads the first two.
 */
#include "2d/CCSprite.h"

#include <unordered_set>
#include <utility>

#include "2d/CCSpriteBatchNode.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCDirector.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// A new autoreleased sprite set up by one of its init functions.
template <typename... Args> Sprite* createSprite(bool (Sprite::*init)(Args...), Args... args) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && (sprite->*init)(args...)) {
        sprite->autorelease();
        return sprite;
    }
    // Also covers a failed allocation, since deleting null does nothing.
    delete sprite;
    return nullptr;
}

Texture2D* loadTexture(const std::string& filename) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // An empty name or a missing cache gives null without asking the cache.
    return cache && !filename.empty() ? cache->addImage(filename) : nullptr;
}

} // namespace

Sprite* Sprite::create() {
    return createSprite<>(&Sprite::init);
}

Sprite* Sprite::create(const std::string& filename) {
    return createSprite<const std::string&>(&Sprite::initWithFile, filename);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createSprite<const std::string&, const Rect&>(&Sprite::initWithFile, filename, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createSprite<Texture2D*>(&Sprite::initWithTexture, texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createSprite<Texture2D*, const Rect&, bool>(&Sprite::initWithTexture, texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    return createSprite<SpriteFrame*>(&Sprite::initWithSpriteFrame, spriteFrame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    return createSprite<const std::string&>(&Sprite::initWithSpriteFrameName, spriteFrameName);
}

Sprite::Sprite() = default;

Sprite::~Sprite() {
    CC_SAFE_RELEASE(_spriteFrame);
    CC_SAFE_RELEASE(_texture);
}

// ---- initialisation ----

bool Sprite::init() {
    // No texture and a zero rectangle, so draw skips this sprite until it gets a non-empty
    // rectangle.
    return initWithTexture(nullptr, Rect::ZERO);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    // The rectangle covers the whole texture in content-size units.
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    _flippedX = _flippedY = false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _offsetPosition = Vec2::ZERO;
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    // The quad is cleared before colour, texture and rectangle are written; the rectangle comes
    // last because its texture coordinates need the texture.
    _quad = V3F_C4B_T2F_Quad();
    updateColor();
    setTexture(texture);
    updateBlendFunc();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) return false;
    if (!initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect())) return false;
    // initWithTexture sets only the frame's rectangle; setSpriteFrame then adds the offset,
    // rotation and original size, and retains the frame.
    setSpriteFrame(spriteFrame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        // A static set remembers the names already reported, so each missing name is logged only
        // once while the program runs.
        static std::unordered_set<std::string> reported;
        if (reported.insert(spriteFrameName).second)
            CCLOGERROR("Sprite: no sprite frame \"%s\" in the loaded sheets", spriteFrameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = loadTexture(filename);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = loadTexture(filename);
    return texture && initWithTexture(texture, rect);
}

// ---- texture and rectangle ----

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = loadTexture(filename);
    setTexture(texture);
    // The rectangle becomes the whole new texture, or zero when loading fails.
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    // A new texture brings its own blending; the same one keeps what the caller set.
    updateBlendFunc();
    markVisualChange();
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rectRotated = rotated;
    _rect = rect;
    // The content size is the untrimmed size, so a trimmed frame keeps the node as big as its
    // original picture.
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::updateQuad() {
    setTextureCoords(_rect);
    setVertexCoords(_rect);
    markVisualChange();
}

void Sprite::setTextureCoords(const Rect& rectInPoints) {
    // Without a texture the texture coordinates are left unchanged.
    if (!_texture) return;
    // Rectangles are in points; scaling gives pixels, and dividing by the texture's pixel size
    // gives 0..1. A rect at x 32 and width 64 with scale 2 on a 512-pixel-wide texture gives u
    // from 0.125 to 0.375.
    const float scale = CC_CONTENT_SCALE_FACTOR();
    const float x = rectInPoints.origin.x * scale, y = rectInPoints.origin.y * scale;
    const float w = rectInPoints.size.width * scale, h = rectInPoints.size.height * scale;
    const float atlasW = static_cast<float>(_texture->getPixelsWide());
    const float atlasH = static_cast<float>(_texture->getPixelsHigh());
    if (_rectRotated) {
        // Stored turned clockwise: the picture's left edge is the stored top edge.
        float left = x / atlasW, right = (x + h) / atlasW, top = y / atlasH, bottom = (y + w) / atlasH;
        if (_flippedX) std::swap(top, bottom);
        if (_flippedY) std::swap(left, right);
        _quad.bl.texCoords = {left, top};
        _quad.br.texCoords = {left, bottom};
        _quad.tl.texCoords = {right, top};
        _quad.tr.texCoords = {right, bottom};
    } else {
        float left = x / atlasW, right = (x + w) / atlasW, top = y / atlasH, bottom = (y + h) / atlasH;
        if (_flippedX) std::swap(left, right);
        if (_flippedY) std::swap(top, bottom);
        _quad.bl.texCoords = {left, bottom};
        _quad.br.texCoords = {right, bottom};
        _quad.tl.texCoords = {left, top};
        _quad.tr.texCoords = {right, top};
    }
}

void Sprite::setVertexCoords(const Rect& rectInPoints) {
    // Offsets describe the unflipped picture, so a flip mirrors them.
    Vec2 offset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) offset.x = -offset.x;
    if (_flippedY) offset.y = -offset.y;
    // The rectangle is centred in the content box and then moved by the offset: content width 100,
    // rect width 60 and offset x 5 put the left edge at 25.
    _offsetPosition.x = offset.x + (_contentSize.width - rectInPoints.size.width) / 2;
    _offsetPosition.y = offset.y + (_contentSize.height - rectInPoints.size.height) / 2;
    const float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    const float x2 = x1 + rectInPoints.size.width, y2 = y1 + rectInPoints.size.height;
    _quad.bl.vertices = Vec3(x1, y1, 0.0f);
    _quad.br.vertices = Vec3(x2, y1, 0.0f);
    _quad.tl.vertices = Vec3(x1, y2, 0.0f);
    _quad.tr.vertices = Vec3(x2, y2, 0.0f);
}

// ---- frames ----

void Sprite::setSpriteFrame(const std::string& spriteFrameName) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName))
        setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* newFrame) {
    if (!newFrame) return;
    // Setting the same frame again skips retain and release but still applies the frame.
    if (newFrame != _spriteFrame) {
        newFrame->retain();
        CC_SAFE_RELEASE(_spriteFrame);
        _spriteFrame = newFrame;
    }
    _unflippedOffsetPositionFromCenter = newFrame->getOffset();
    Texture2D* texture = newFrame->getTexture();
    // The texture is set before the rectangle because setTextureRect computes coordinates from it.
    if (texture != _texture) setTexture(texture);
    setTextureRect(newFrame->getRect(), newFrame->isRotated(), newFrame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares rectangle, texture and offset rather than the frame pointer, so an equal frame from
    // elsewhere also counts as displayed.
    return frame && frame->getRect().equals(_rect) && frame->getTexture() == _texture &&
           frame->getOffset().equals(_unflippedOffsetPositionFromCenter);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (_spriteFrame) return _spriteFrame;
    // With no stored frame, one is built from the current state, with point values converted back
    // to pixels by the content scale factor.
    const float scale = CC_CONTENT_SCALE_FACTOR();
    const Rect pixels(_rect.origin * scale, _rect.size * scale);
    return SpriteFrame::createWithTexture(_texture, pixels, _rectRotated,
                                          _unflippedOffsetPositionFromCenter * scale, _contentSize * scale);
}

void Sprite::setFlippedX(bool flippedX) {
    if (_flippedX == flippedX) return;
    _flippedX = flippedX;
    // Flipping changes both texture coordinates and the mirrored offset, so the whole quad is
    // rebuilt.
    updateQuad();
}

void Sprite::setFlippedY(bool flippedY) {
    if (_flippedY == flippedY) return;
    _flippedY = flippedY;
    updateQuad();
}

void Sprite::setParent(Node* parent) {
    Node::setParent(parent);
    // Null unless the new parent is a SpriteBatchNode; draw then uses that node's blend function.
    _batchNode = dynamic_cast<SpriteBatchNode*>(parent);
}

// ---- colour and blending ----

void Sprite::updateColor() {
    // All four corners get the displayed colour and opacity as they are, not premultiplied.
    const Color4B color(_displayedColor, _displayedOpacity);
    _quad.bl.colors = _quad.br.colors = _quad.tl.colors = _quad.tr.colors = color;
}

void Sprite::setOpacityModifyRGB(bool modify) {
    _opacityModifyRGB = modify;
}

void Sprite::setBlendFunc(const BlendFunc& blendFunc) {
    // Setting an equal function does not mark a visual change.
    if (blendFunc == _blendFunc) return;
    _blendFunc = blendFunc;
    markVisualChange();
}

void Sprite::updateBlendFunc() {
    // Without a texture the non-premultiplied function is chosen.
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    setBlendFunc(premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED);
    setOpacityModifyRGB(premultiplied);
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // A zero or negative rectangle size draws nothing.
    if (!renderer || _rect.size.width <= 0.0f || _rect.size.height <= 0.0f) return;
    const BlendFunc& blend = _batchNode ? _batchNode->getBlendFunc() : _blendFunc;
    const BlendMode mode = blendModeFor(blend);
    // An opacity of 0 is skipped only in the BLEND and ADD modes; other modes still draw it.
    if (_displayedOpacity == 0 && (mode == BlendMode::BLEND || mode == BlendMode::ADD)) return;
    renderer->drawQuad(_quad, _texture, blend, transform);
}

NS_CC_END
