/*
 * Draws part of a wrapped sprite, either as one rectangle (bar) or as a triangle fan (radial), cut
 * by a percentage. The setters clamp the percentage and midpoint and call markVisualChange. Colour
 * and opacity are forwarded to the sprite, which the timer retains. draw picks drawBar or
 * drawRadial on every call. Both build their vertices through vertexAt, which maps a fraction of
 * the sprite to a position, texture coordinate and colour by interpolating between the bottom-left
 * and top-right corners of the sprite's quad.
 */
#include "2d/CCProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "2d/CCSprite.h"
#include "renderer/CCRenderer.h"

NS_CC_BEGIN

namespace {

constexpr float kTwoPi = 6.28318530718f;

float lerp(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

// Clockwise angle of p around centre, from straight up, in [0, 2 pi).
float clockwiseAngle(const Vec2& centre, const Vec2& p) {
    // The arguments of atan2 are swapped so that 0 is straight up and angles grow towards +x: a
    // point to the right gives pi/2, below gives pi, and left gives -pi/2, which becomes 3pi/2.
    float angle = std::atan2(p.x - centre.x, p.y - centre.y);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

// Where the ray from inside the unit square leaves it.
Vec2 exitPoint(const Vec2& from, const Vec2& direction) {
    // t starts very large, and each axis the ray moves along offers a smaller exit distance; the
    // nearest one wins. Near-zero components are skipped so they are never divided by. From (0.5,
    // 0.5) going (1, 1), both axes give 0.5 and the exit is (1, 1).
    float t = 1e9f;
    if (direction.x > 1e-6f) t = std::min(t, (1.0f - from.x) / direction.x);
    if (direction.x < -1e-6f) t = std::min(t, -from.x / direction.x);
    if (direction.y > 1e-6f) t = std::min(t, (1.0f - from.y) / direction.y);
    if (direction.y < -1e-6f) t = std::min(t, -from.y / direction.y);
    return from + direction * t;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

ProgressTimer::~ProgressTimer() {
    // Releases the sprite retained by setSprite.
    CC_SAFE_RELEASE(_sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    // The content size follows the sprite, or becomes zero when the sprite is cleared.
    setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
    markVisualChange();
}

void ProgressTimer::setType(Type type) {
    if (type == _type) return;
    _type = type;
    markVisualChange();
}

void ProgressTimer::setPercentage(float percentage) {
    // Clamping comes first, so 150 becomes 100, and setting the stored value again does nothing.
    percentage = std::clamp(percentage, 0.0f, 100.0f);
    if (percentage == _percentage) return;
    _percentage = percentage;
    markVisualChange();
}

void ProgressTimer::setReverseDirection(bool reverse) {
    if (reverse == _reverseDirection) return;
    _reverseDirection = reverse;
    markVisualChange();
}

void ProgressTimer::setMidpoint(const Vec2& point) {
    // Each coordinate is clamped to the sprite, so (1.5, -1) becomes (1, 0).
    _midpoint = Vec2(std::clamp(point.x, 0.0f, 1.0f), std::clamp(point.y, 0.0f, 1.0f));
    markVisualChange();
}

void ProgressTimer::setBarChangeRate(const Vec2& barChangeRate) {
    // Stored as given; drawBar uses each component as the weight between a whole axis and the
    // percentage.
    _barChangeRate = barChangeRate;
    markVisualChange();
}

void ProgressTimer::setColor(const Color3B& color) {
    // With no sprite the colour is not stored anywhere, and getColor falls back to the node's own
    // colour.
    if (_sprite) _sprite->setColor(color);
    markVisualChange();
}

const Color3B& ProgressTimer::getColor() const {
    return _sprite ? _sprite->getColor() : Node::getColor();
}

void ProgressTimer::setOpacity(GLubyte opacity) {
    if (_sprite) _sprite->setOpacity(opacity);
    markVisualChange();
}

GLubyte ProgressTimer::getOpacity() const {
    return _sprite ? _sprite->getOpacity() : Node::getOpacity();
}

// A point of the sprite's picture given in fractions of it, (0, 0) bottom left.
V3F_C4B_T2F ProgressTimer::vertexAt(const Vec2& alpha) const {
    // Needs a sprite; draw has already checked for one before either draw path calls this.
    const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
    V3F_C4B_T2F vertex;
    // Interpolating between bl and tr, (0.5, 0.5) lands at the centre of the sprite's quad.
    vertex.vertices = Vec3(lerp(quad.bl.vertices.x, quad.tr.vertices.x, alpha.x),
                           lerp(quad.bl.vertices.y, quad.tr.vertices.y, alpha.y), 0.0f);
    // A frame stored turned has its picture's x along the texture's v.
    const Vec2 t = _sprite->isTextureRectRotated() ? Vec2(alpha.y, alpha.x) : alpha;
    vertex.texCoords = {lerp(quad.bl.texCoords.u, quad.tr.texCoords.u, t.x),
                        lerp(quad.bl.texCoords.v, quad.tr.texCoords.v, t.y)};
    const Color3B& c = _sprite->getDisplayedColor();
    // Multiplies two bytes as fractions of 255, in int so the product cannot wrap: 255 and 128
    // give 128, and 128 and 128 give 64.
    auto times = [](GLubyte a, GLubyte b) { return static_cast<GLubyte>(a * b / 255); };
    vertex.colors =
        Color4B(times(c.r, _displayedColor.r), times(c.g, _displayedColor.g), times(c.b, _displayedColor.b),
                times(_sprite->getDisplayedOpacity(), _displayedOpacity));
    return vertex;
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // Nothing is drawn at 0 percent or without a sprite.
    if (!renderer || !_sprite || _percentage <= 0.0f) return;
    if (_type == Type::BAR) {
        drawBar(renderer, transform);
    } else {
        drawRadial(renderer, transform);
    }
}

void ProgressTimer::drawBar(Renderer* renderer, const Mat4& transform) {
    // The shown part grows from the midpoint; an axis with rate 0 is always whole.
    const float alpha = _percentage / 100.0f;
    // Each axis spans lerp(1, alpha, rate): rate 0 keeps 1 and rate 1 gives alpha. At 40 percent
    // with rate (1, 0) the half sizes are (0.2, 0.5), so around midpoint (0.5, 0.5) the bar covers
    // x 0.3 to 0.7 at full height.
    const Vec2 half(lerp(1.0f, alpha, _barChangeRate.x) / 2.0f, lerp(1.0f, alpha, _barChangeRate.y) / 2.0f);
    Vec2 min = _midpoint - half, max = _midpoint + half;
    // Kept inside the sprite by sliding, so a midpoint at an edge grows away from it.
    auto slideInside = [](float& low, float& high) {
        // A midpoint x of 0 at 40 percent gives -0.2 to 0.2, which slides to 0 to 0.4.
        if (low < 0.0f) {
            high -= low;
            low = 0.0f;
        }
        if (high > 1.0f) {
            low -= high - 1.0f;
            high = 1.0f;
        }
    };
    slideInside(min.x, max.x);
    slideInside(min.y, max.y);
    V3F_C4B_T2F_Quad quad;
    quad.bl = vertexAt(min);
    quad.br = vertexAt(Vec2(max.x, min.y));
    quad.tl = vertexAt(Vec2(min.x, max.y));
    quad.tr = vertexAt(max);
    renderer->drawQuad(quad, _sprite->getTexture(), _sprite->getBlendFunc(), transform);
}

void ProgressTimer::drawRadial(Renderer* renderer, const Mat4& transform) {
    // 100 percent gives a full 2 pi turn.
    const float sweep = kTwoPi * _percentage / 100.0f;
    // Angles are measured the way the sweep goes.
    auto sweepAngle = [&](const Vec2& p) {
        const float clockwise = clockwiseAngle(_midpoint, p);
        // When reversed, the angle is mirrored so anticlockwise angles increase; 0 stays 0 rather
        // than becoming 2 pi.
        return _reverseDirection && clockwise > 0.0f ? kTwoPi - clockwise : clockwise;
    };
    std::vector<Vec2> corners = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Sorting by sweep angle makes the fan visit the corners in the order the sweep passes them.
    std::sort(corners.begin(), corners.end(),
              [&](const Vec2& a, const Vec2& b) { return sweepAngle(a) < sweepAngle(b); });

    // The hub comes first, then the point straight above the midpoint on the top edge, where the
    // sweep starts.
    std::vector<V3F_C4B_T2F> fan = {vertexAt(_midpoint), vertexAt(Vec2(_midpoint.x, 1.0f))};
    for (const Vec2& corner : corners) {
        const float angle = sweepAngle(corner);
        // Only corners strictly inside the sweep are added. With a centred midpoint, 50 percent
        // sweeps pi and takes (1, 1) at pi/4, then (1, 0) at 3pi/4.
        if (angle > 0.0f && angle < sweep) fan.push_back(vertexAt(corner));
    }
    const float direction = _reverseDirection ? -1.0f : 1.0f;
    // The last rim point is where the sweep's edge leaves the square; (±sin, cos) follows the
    // up-is-zero convention. At 50 percent from the centre it is (0.5, 0).
    fan.push_back(vertexAt(exitPoint(_midpoint, Vec2(direction * std::sin(sweep), std::cos(sweep)))));

    std::vector<unsigned short> indices;
    // Triangles (0, i, i+1) fan out from the hub between neighbouring rim points, so four fan
    // points give 0-1-2 and 0-2-3.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const auto index = static_cast<unsigned short>(i);
        indices.insert(indices.end(), {0, index, static_cast<unsigned short>(index + 1)});
    }
    renderer->drawTriangles(fan.data(), fan.size(), indices.data(), indices.size(), _sprite->getTexture(),
                            _sprite->getBlendFunc(), transform);
}

NS_CC_END
