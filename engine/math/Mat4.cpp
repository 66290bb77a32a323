/*
 * Implements a 4x4 float matrix kept as sixteen column-major values, where the element at row r,
 * column c sits at m[c * 4 + r]. The translation, scale, look-at and perspective builders
 * overwrite a destination matrix in full. multiply, translate and inverse combine or change
 * matrices in place, and the transform calls apply a matrix to points and homogeneous vectors.
 * Products are written through temporaries, so a destination may also be an operand.
 */
#include "math/Mat4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ccMacros.h"

NS_CC_BEGIN

namespace {
// Shared by the default constructor, setIdentity and isIdentity, so all three agree bit for bit.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kZero[16] = {};
} // namespace

const Mat4 Mat4::IDENTITY{kIdentity};
const Mat4 Mat4::ZERO{kZero};

Mat4::Mat4() {
    std::memcpy(m, kIdentity, sizeof(m));
}

// Transposes the row-by-row arguments into column-major storage: m12 (row 1, column 2) lands in
// m[4], and m14 lands in m[12], the translation x.
Mat4::Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
           float m32, float m33, float m34, float m41, float m42, float m43, float m44)
    : m{m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44} {}

// Reads exactly sixteen floats from the pointer.
Mat4::Mat4(const float* columnMajor) {
    std::memcpy(m, columnMajor, sizeof(m));
}

void Mat4::createTranslation(float x, float y, float z, Mat4* dst) {
    // Resets to identity first, so none of the destination's old contents survive outside the
    // translation column.
    dst->setIdentity();
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}

void Mat4::createScale(float x, float y, float z, Mat4* dst) {
    // Leaves w at 1 and the translation at zero; only the first three diagonal entries change.
    dst->setIdentity();
    dst->m[0] = x;
    dst->m[5] = y;
    dst->m[10] = z;
}

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst) {
    // zAxis points from target back to eye, so the camera looks down its negative z. If up is
    // parallel to that direction, the cross product below is zero and normalize leaves it zero, so
    // the matrix loses its x and y axes.
    Vec3 zAxis = (eye - target).getNormalized();
    Vec3 xAxis = up.cross(zAxis).getNormalized();
    Vec3 yAxis = zAxis.cross(xAxis).getNormalized();
    // The axes become the rows of the rotation part, and the last column holds minus each axis
    // dotted with eye, so eye itself maps to the origin.
    const float columns[16] = {
        xAxis.x, yAxis.x, zAxis.x, 0.0f, xAxis.y,         yAxis.y,         zAxis.y,         0.0f,
        xAxis.z, yAxis.z, zAxis.z, 0.0f, -xAxis.dot(eye), -yAxis.dot(eye), -zAxis.dot(eye), 1.0f};
    std::memcpy(dst->m, columns, sizeof(columns));
}

void Mat4::createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                        float upX, float upY, float upZ, Mat4* dst) {
    createLookAt(Vec3(eyeX, eyeY, eyeZ), Vec3(targetX, targetY, targetZ), Vec3(upX, upY, upZ), dst);
}

void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNearPlane, float zFarPlane,
                             Mat4* dst) {
    CCASSERT(zFarPlane != zNearPlane && aspectRatio != 0.0f, "degenerate perspective");
    // focal is the cotangent of half the vertical angle: 90 degrees gives tan(45 degrees) = 1, so
    // focal = 1.
    float focal = 1.0f / std::tan(CC_DEGREES_TO_RADIANS(fieldOfView) * 0.5f);
    float depth = 1.0f / (zFarPlane - zNearPlane);
    // Clears every element first, so only the five set below are non-zero; m[15] stays 0 so that w
    // takes -z.
    std::memset(dst->m, 0, sizeof(dst->m));
    dst->m[0] = focal / aspectRatio;
    dst->m[5] = focal;
    // With near 1 and far 3, depth = 0.5, m[10] = -2 and m[14] = -3. A point at z = -1 gets clip z
    // -1 and w 1, and one at z = -3 gets z 3 and w 3, so depths map onto -1 to 1.
    dst->m[10] = -(zFarPlane + zNearPlane) * depth;
    dst->m[11] = -1.0f;
    dst->m[14] = -2.0f * zFarPlane * zNearPlane * depth;
}

bool Mat4::isIdentity() const {
    // Compares bits, so an entry of -0.0 or one off by rounding makes this false.
    return std::memcmp(m, kIdentity, sizeof(m)) == 0;
}

void Mat4::setIdentity() {
    std::memcpy(m, kIdentity, sizeof(m));
}

void Mat4::multiply(const Mat4& a, const Mat4& b, Mat4* dst) {
    // Built in a local array and copied last, so dst may be a or b itself.
    float product[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Entry (row, column) of a times b: the row of a, read at stride 4, dotted with the
            // column of b, which is contiguous.
            product[column * 4 + row] = a.m[row] * b.m[column * 4] + a.m[4 + row] * b.m[column * 4 + 1] +
                                        a.m[8 + row] * b.m[column * 4 + 2] +
                                        a.m[12 + row] * b.m[column * 4 + 3];
        }
    }
    std::memcpy(dst->m, product, sizeof(product));
}

void Mat4::multiply(const Mat4& other) {
    // Order matters: when the result transforms a point, other is applied first.
    multiply(*this, other, this);
}

Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 result;
    multiply(*this, other, &result);
    return result;
}

Mat4& Mat4::operator*=(const Mat4& other) {
    multiply(other);
    return *this;
}

bool Mat4::operator==(const Mat4& other) const {
    // Exact float comparison: -0.0 equals 0.0, and a matrix holding NaN never equals itself.
    return std::equal(m, m + 16, other.m);
}

void Mat4::translate(float x, float y, float z) {
    // Adds the first three columns, weighted by x, y and z, to the translation column, which is
    // this times a translation. From identity, translate(2, 3, 4) leaves m[12], m[13] and m[14] at
    // 2, 3 and 4.
    for (int row = 0; row < 4; ++row)
        m[12 + row] += m[row] * x + m[4 + row] * y + m[8 + row] * z;
}

bool Mat4::inverse() {
    // Cofactors through the 2x2 minors of the first two and the last two columns. The array is read as the
    // transpose; the inverse of the transpose is the transpose of the inverse, so it is stored back alike.
    auto a = [this](int row, int column) { return m[row * 4 + column]; };
    float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Checked before anything is written, so a singular or overflowing matrix is left as it was.
    if (det == 0.0f || !std::isfinite(det)) return false;
    float k = 1.0f / det;
    const float inv[16] = {
        (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k,  (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k,
        (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k,  (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k,
        (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k, (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k,
        (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k, (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k,
        (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k,  (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k,
        (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k,  (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k,
        (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k, (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k,
        (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k, (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k,
    };
    std::memcpy(m, inv, sizeof(inv));
    return true;
}

Mat4 Mat4::getInversed() const {
    // When inverse fails on a singular matrix, the copy comes back unchanged.
    Mat4 result(*this);
    result.inverse();
    return result;
}

void Mat4::transformPoint(const Vec3& p, Vec3* dst) const {
    // Computed into locals first, so dst may be p.
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    dst->set(x, y, z);
}

void Mat4::transformVector(const Vec4& v, Vec4* dst) const {
    // Built in a temporary so dst may alias v; unlike transformPoint, this uses the bottom row
    // too.
    Vec4 r(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
           m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
           m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
           m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
    *dst = r;
}

NS_CC_END
