/*
 * Two-float vector used for points, offsets and anchors, with arithmetic, exact and tolerant
 * comparisons, and length and angle helpers; angles are in radians.
 */
#pragma once

#include <cmath>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class Vec2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    void set(float xx, float yy) {
        x = xx;
        y = yy;
    }
    void setZero() { x = y = 0.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f; }

    Vec2 operator+(const Vec2& v) const { return {x + v.x, y + v.y}; }
    Vec2 operator-(const Vec2& v) const { return {x - v.x, y - v.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    /* Exact comparison; equals and fuzzyEquals allow a tolerance. */
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }
    /* Orders by x, then by y, so a Vec2 can key sorted containers; (1, 5) comes before (2, 0). */
    bool operator<(const Vec2& v) const { return x == v.x ? y < v.y : x < v.x; }

    /* Fixed absolute tolerance of 1e-6 per axis, strict and independent of magnitude. */
    bool equals(const Vec2& v) const { return std::fabs(x - v.x) < 1e-6f && std::fabs(y - v.y) < 1e-6f; }
    /* Inclusive band of variance on each axis; a variance of 0 accepts only exact matches. */
    bool fuzzyEquals(const Vec2& v, float variance) const {
        return x - variance <= v.x && v.x <= x + variance && y - variance <= v.y && v.y <= y + variance;
    }

    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& v) const { return (*this - v).length(); }
    float distanceSquared(const Vec2& v) const { return (*this - v).lengthSquared(); }
    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    /* The z of the 3D cross product, positive when v lies counterclockwise of this: (1, 0) cross
       (0, 1) = 1. */
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }
    /* A zero vector stays zero rather than being divided by zero. */
    void normalize() {
        float n = length();
        if (n > 0.0f) {
            x /= n;
            y /= n;
        }
    }
    Vec2 getNormalized() const {
        Vec2 v(*this);
        v.normalize();
        return v;
    }
    /* The atan2 result, from -pi to pi; (0, 1) gives pi/2. */
    float getAngle() const { return std::atan2(y, x); }
    /* Turns a quarter counterclockwise: (1, 0) becomes (0, 1). */
    Vec2 getPerp() const { return {-y, x}; }
    Vec2 getMidpoint(const Vec2& other) const { return {(x + other.x) / 2.0f, (y + other.y) / 2.0f}; }
    /* alpha 0 gives this and 1 gives other; values outside 0 to 1 extrapolate. */
    Vec2 lerp(const Vec2& other, float alpha) const { return *this * (1.0f - alpha) + other * alpha; }
    /* Rotates counterclockwise about pivot by angle in radians; (2, 0) about (1, 0) by pi/2 gives
       about (1, 1). */
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const {
        Vec2 d = *this - pivot;
        float c = std::cos(angle), s = std::sin(angle);
        return pivot + Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    /* Unit vector at angle a, the reverse of getAngle for unit vectors. */
    static Vec2 forAngle(float a) { return {std::cos(a), std::sin(a)}; }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

using Point = Vec2;

/* Defined after the class because the class is incomplete inside its own body; inline constexpr
   gives one definition across translation units. */
inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ONE{1.0f, 1.0f};
inline constexpr Vec2 Vec2::UNIT_X{1.0f, 0.0f};
inline constexpr Vec2 Vec2::UNIT_Y{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
/* Anchors are fractions of a size with y growing upward, so bottom-left is the same value as ZERO. */
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

NS_CC_END
