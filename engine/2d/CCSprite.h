#pragma once

#include <string>

#include "2d/CCNode.h"
#include "2d/CCProtocols.h"

NS_CC_BEGIN

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

// A textured rectangle: a whole texture, a rectangle of it, or a sprite frame (trimmed and rotated
// frames are placed where the untrimmed picture would be). The content size is the untrimmed size
// in points. Without a texture it draws its rectangle in its colour.
//
// The default blend function follows the texture: premultiplied when the texture says so, plain
// alpha otherwise. Quad colours stay straight whatever opacityModifyRGB says, because the renderer
// blends straight alpha.
class Sprite : public Node, public TextureProtocol {
public:
    static Sprite* create();
    // Null when the file cannot be loaded (reported once by the TextureCache).
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    // Null, with one message per name, when no loaded sheet has the frame.
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    Sprite();
    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

    // The whole texture of the file, or nothing when it cannot be loaded.
    virtual void setTexture(const std::string& filename);
    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return _texture; }

    // rect in points; rotated means stored 90 degrees clockwise in the texture.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    virtual void setSpriteFrame(const std::string& spriteFrameName);
    virtual void setSpriteFrame(SpriteFrame* newFrame);
    void setDisplayFrame(SpriteFrame* newFrame) { setSpriteFrame(newFrame); }
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new frame describing what the sprite shows now.
    virtual SpriteFrame* getSpriteFrame() const;
    SpriteFrame* displayFrame() const { return getSpriteFrame(); }

    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }

    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    // The SpriteBatchNode parent, whose blend function the sprite then draws with.
    SpriteBatchNode* getBatchNode() const { return _batchNode; }
    void setParent(Node* parent) override;

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void updateColor() override;
    void updateBlendFunc();
    void updateQuad();
    void setTextureCoords(const Rect& rectInPoints);
    void setVertexCoords(const Rect& rectInPoints);

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    SpriteBatchNode* _batchNode = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;
    Vec2 _unflippedOffsetPositionFromCenter;
    bool _flippedX = false;
    bool _flippedY = false;
    V3F_C4B_T2F_Quad _quad;
};

NS_CC_END
