/*
 * Four floats that default to zero, w included, with exact per-component equality;
 * Mat4::transformVector reads and writes it.
 */
#pragma once

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// Homogeneous point, for projecting through a perspective matrix.
class Vec4 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

    bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
};

NS_CC_END
