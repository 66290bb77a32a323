/*
 * Defines value types for 2D sizes and rectangles. A Rect is an origin corner plus a Size, and its
 * min, mid and max edges are derived from those two. The comparison, containment, overlap and
 * union operations all work on those derived edges.
 */
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "math/Vec2.h"

NS_CC_BEGIN

class Size {
public:
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit Size(const Vec2& point) : width(point.x), height(point.y) {}
    // Converts implicitly, so a Size can be passed wherever a Vec2 is expected.
    operator Vec2() const { return {width, height}; }

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    Size operator+(const Size& s) const { return {width + s.width, height + s.height}; }
    Size operator-(const Size& s) const { return {width - s.width, height - s.height}; }
    Size operator*(float a) const { return {width * a, height * a}; }
    Size operator/(float a) const { return {width / a, height / a}; }
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }
    // Equal within the float epsilon on both sides.
    bool equals(const Size& target) const {
        // The tolerance is absolute, so for large values it is no looser than exact comparison.
        return std::fabs(width - target.width) < FLT_EPSILON && std::fabs(height - target.height) < FLT_EPSILON;
    }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}

    void setRect(float x, float y, float w, float h) {
        origin.set(x, y);
        size.setSize(w, h);
    }
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    // Tolerant comparison goes through the tolerant member comparisons; == below is exact.
    bool equals(const Rect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }
    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    // Edges are inclusive: Rect(0,0,10,10) contains (10,10).
    bool containsPoint(const Vec2& point) const {
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    // Touching edges count as overlap: (0,0,10,10) and (10,0,5,5) intersect, because neither max
    // edge is strictly below the other's min.
    bool intersectsRect(const Rect& rect) const {
        return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
                 rect.getMaxY() < getMinY());
    }
    // Takes the outer edges of both, e.g. (0,0,2,2) and (5,5,1,1) give (0,0,6,6).
    Rect unionWithRect(const Rect& rect) const {
        float minX = std::min(getMinX(), rect.getMinX()), minY = std::min(getMinY(), rect.getMinY());
        float maxX = std::max(getMaxX(), rect.getMaxX()), maxY = std::max(getMaxY(), rect.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    void merge(const Rect& rect) { *this = unionWithRect(rect); }

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

NS_CC_END
