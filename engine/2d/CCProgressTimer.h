#pragma once

#include <vector>

#include "2d/CCNode.h"

NS_CC_BEGIN

class Sprite;

// Shows part of a sprite by a percentage: a bar growing from the midpoint along the axes whose bar
// change rate is 1 (a rate of 0 keeps that axis whole), or a radial sweep clockwise (anticlockwise
// when reversed) from twelve o'clock around the midpoint. Colour and opacity are the sprite's, times
// what the timer itself displays (a cascade from its parent).
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer() = default;
    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sprite);

    Type getType() const { return _type; }
    void setType(Type type);
    // 0 to 100.
    float getPercentage() const { return _percentage; }
    void setPercentage(float percentage);
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool reverse);
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
    // In fractions of the sprite, (0, 0) bottom left.
    void setMidpoint(const Vec2& point);
    Vec2 getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& barChangeRate);
    Vec2 getBarChangeRate() const { return _barChangeRate; }

    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override;
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() const override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    V3F_C4B_T2F vertexAt(const Vec2& alpha) const;
    void drawBar(Renderer* renderer, const Mat4& transform);
    void drawRadial(Renderer* renderer, const Mat4& transform);

    Type _type = Type::RADIAL;
    float _percentage = 0.0f;
    Sprite* _sprite = nullptr;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.0f, 1.0f};
    bool _reverseDirection = false;
};

NS_CC_END
