#pragma once

#include <string>

#include "base/CCRef.h"
#include "math/CCGeometry.h"

NS_CC_BEGIN

class Texture2D;

// A picture inside a texture: its rectangle (stored rotated 90 degrees clockwise when rotated), and
// for trimmed pictures the untrimmed size and the offset of the trimmed rectangle's centre from the
// untrimmed one's (y up). Each value exists in texture pixels and in points (pixels divided by the
// content scale factor). The frame retains its texture.
class SpriteFrame : public Ref, public Clonable {
public:
    // rect in points; the texture file is loaded through the TextureCache when first needed.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    // rect, offset and originalSize in pixels.
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    // rect in points.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // rect, offset and originalSize in pixels.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);

    SpriteFrame() = default;
    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize);

    const Rect& getRectInPixels() const { return _rectInPixels; }
    void setRectInPixels(const Rect& rectInPixels);
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect);
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    void setOffsetInPixels(const Vec2& offsetInPixels);
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset);
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    void setOriginalSizeInPixels(const Size& sizeInPixels) { _originalSizeInPixels = sizeInPixels; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

    // Loads the texture of a frame made from a file name on first use; null when it cannot.
    Texture2D* getTexture();
    void setTexture(Texture2D* texture);

    SpriteFrame* clone() const override;

private:
    Rect _rect;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offset;
    Vec2 _offsetInPixels;
    Size _originalSize;
    Size _originalSizeInPixels;
    Texture2D* _texture = nullptr;
    std::string _textureFilename;
};

NS_CC_END
