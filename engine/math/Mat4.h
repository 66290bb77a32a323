#pragma once

#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

NS_CC_BEGIN

// 4x4 matrix stored column-major as OpenGL expects: m[12], m[13], m[14] hold the translation.
// Node transforms are affine in x and y; the perspective parts serve the 3D camera actions and the
// Director's default projection.
class Mat4 {
public:
    float m[16];

    // Identity.
    Mat4();
    // Elements given row by row (m11 is row 1, column 1).
    Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
         float m32, float m33, float m34, float m41, float m42, float m43, float m44);
    // Sixteen elements, column-major.
    explicit Mat4(const float* columnMajor);

    static void createTranslation(float x, float y, float z, Mat4* dst);
    static void createScale(float x, float y, float z, Mat4* dst);
    // Right-handed view matrix looking from eye at target.
    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    static void createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                             float upX, float upY, float upZ, Mat4* dst);
    // OpenGL perspective projection; fieldOfView is the vertical angle in degrees.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane,
                                  Mat4* dst);

    bool isIdentity() const;
    void setIdentity();

    // this = this * other.
    void multiply(const Mat4& other);
    static void multiply(const Mat4& a, const Mat4& b, Mat4* dst);
    Mat4 operator*(const Mat4& other) const;
    Mat4& operator*=(const Mat4& other);
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }

    // this = this * translation(x, y, z).
    void translate(float x, float y, float z);

    // False (and the matrix unchanged) when it is singular.
    bool inverse();
    Mat4 getInversed() const;

    // Point with w = 1; the w of the result is ignored (exact for affine matrices).
    void transformPoint(Vec3* point) const { transformPoint(*point, point); }
    void transformPoint(const Vec3& point, Vec3* dst) const;
    Vec2 transformPoint(const Vec2& point) const {
        return {m[0] * point.x + m[4] * point.y + m[12], m[1] * point.x + m[5] * point.y + m[13]};
    }
    // Full homogeneous product, for projections.
    void transformVector(Vec4* vector) const { transformVector(*vector, vector); }
    void transformVector(const Vec4& vector, Vec4* dst) const;

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;
};

inline Vec3& operator*=(Vec3& v, const Mat4& m) {
    m.transformPoint(&v);
    return v;
}

NS_CC_END
