/*
 * Builds sprite frames whose geometry is kept twice, in texture pixels and in points, converted
 * with the content scale factor. Every factory goes through one template that allocates, runs an
 * init overload and autoreleases. The point-based init overloads scale the rect to pixels and then
 * call the full pixel-based init. The rect and offset setters update both forms together, and a
 * frame built from a file name has no texture until getTexture loads it through the texture cache.
 */
#include "2d/CCSpriteFrame.h"

#include "base/CCDirector.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// Example: with a scale factor of 2, a rect of {1,2,3,4} points becomes {2,4,6,8} pixels, and
// toPoints reverses it.
Rect toPixels(const Rect& points) {
    const float s = CC_CONTENT_SCALE_FACTOR();
    return {points.origin.x * s, points.origin.y * s, points.size.width * s, points.size.height * s};
}

Rect toPoints(const Rect& pixels) {
    const float s = CC_CONTENT_SCALE_FACTOR();
    return {pixels.origin.x / s, pixels.origin.y / s, pixels.size.width / s, pixels.size.height / s};
}

// A new autoreleased frame set up by one of its init functions.
template <typename... Args> SpriteFrame* createFrame(bool (SpriteFrame::*init)(Args...), Args... args) {
    auto* frame = new (std::nothrow) SpriteFrame();
    // A frame whose init fails is deleted rather than autoreleased, and the factory returns null.
    if (frame && (frame->*init)(args...)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

} // namespace

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    // The explicit template arguments fix the member-pointer type, which selects this overload
    // from the overloaded init functions.
    return createFrame<const std::string&, const Rect&>(&SpriteFrame::initWithTextureFilename, filename,
                                                        rect);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    return createFrame<const std::string&, const Rect&, bool, const Vec2&, const Size&>(
        &SpriteFrame::initWithTextureFilename, filename, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createFrame<Texture2D*, const Rect&>(&SpriteFrame::initWithTexture, texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return createFrame<Texture2D*, const Rect&, bool, const Vec2&, const Size&>(
        &SpriteFrame::initWithTexture, texture, rect, rotated, offset, originalSize);
}

SpriteFrame::~SpriteFrame() {
    CC_SAFE_RELEASE(_texture);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect) {
    const Rect pixels = toPixels(rect);
    // This gives an untrimmed, unrotated frame: zero offset and an original size equal to the
    // rect's pixel size.
    return initWithTexture(texture, pixels, false, Vec2::ZERO, pixels.size);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    _rotated = rotated;
    // The setters are used so that the point forms follow, each one divided by the content scale
    // factor.
    setRectInPixels(rect);
    setOffsetInPixels(offset);
    _originalSizeInPixels = originalSize;
    _originalSize = originalSize / CC_CONTENT_SCALE_FACTOR();
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect) {
    const Rect pixels = toPixels(rect);
    return initWithTextureFilename(filename, pixels, false, Vec2::ZERO, pixels.size);
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize) {
    // The texture stays null here, and getTexture loads the named file later.
    initWithTexture(nullptr, rect, rotated, offset, originalSize);
    _textureFilename = filename;
    return true;
}

void SpriteFrame::setRectInPixels(const Rect& rectInPixels) {
    _rectInPixels = rectInPixels;
    _rect = toPoints(rectInPixels);
}

void SpriteFrame::setRect(const Rect& rect) {
    _rect = rect;
    _rectInPixels = toPixels(rect);
}

void SpriteFrame::setOffsetInPixels(const Vec2& offsetInPixels) {
    _offsetInPixels = offsetInPixels;
    _offset = offsetInPixels / CC_CONTENT_SCALE_FACTOR();
}

void SpriteFrame::setOffset(const Vec2& offset) {
    _offset = offset;
    _offsetInPixels = offset * CC_CONTENT_SCALE_FACTOR();
}

Texture2D* SpriteFrame::getTexture() {
    // Only frames created from a file name load lazily. After one successful load the stored
    // texture is returned directly, while a failed load is tried again on every call.
    if (!_texture && !_textureFilename.empty()) {
        if (TextureCache* cache = Director::getInstance()->getTextureCache())
            setTexture(cache->addImage(_textureFilename));
    }
    return _texture;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    auto* copy = new (std::nothrow) SpriteFrame();
    if (!copy) return nullptr;
    // The copy shares the texture, retained once more, and gets the same pixel geometry. Its point
    // values are recomputed from the pixels.
    copy->initWithTexture(_texture, _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
    copy->_textureFilename = _textureFilename;
    copy->autorelease();
    return copy;
}

NS_CC_END
