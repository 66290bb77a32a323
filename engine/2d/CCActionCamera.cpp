/*
 * Turns a node in 3D by giving it an additional transform built from a look-at view. ActionCamera
 * keeps eye, centre and up vectors and rebuilds the transform whenever one of them is set.
 * OrbitCamera's update moves the eye each frame over a sphere, with angles interpolated by t, and
 * setEye writes the new transform to the target.
 */
#include "2d/CCActionCamera.h"

#include <cfloat>
#include <cmath>

#include "2d/ActionCreation.h"
#include "2d/CCNode.h"
#include "math/Mat4.h"

NS_CC_BEGIN

// ---- ActionCamera ----

void ActionCamera::setEye(const Vec3& eye) {
    _eye = eye;
    updateTransform();
}

void ActionCamera::setEye(float x, float y, float z) {
    setEye(Vec3(x, y, z));
}

void ActionCamera::setCenter(const Vec3& center) {
    _center = center;
    updateTransform();
}

void ActionCamera::setUp(const Vec3& up) {
    _up = up;
    updateTransform();
}

void ActionCamera::updateTransform() {
    // Setters called before the action starts only store the vector; the transform is built on the
    // next call made with a target.
    if (!_target) return;
    Mat4 lookAt;
    Mat4::createLookAt(_eye, _center, _up, &lookAt);
    // Turn about the anchor point, not the node's corner.
    const Vec2& anchor = _target->getAnchorPointInPoints();
    Mat4 transform;
    // Together the three steps map a point p to A + L(p − A): the anchor moves to the origin, is
    // turned, and moves back, so the anchor point itself stays put.
    transform.translate(anchor.x, anchor.y, 0.0f);
    transform.multiply(lookAt);
    transform.translate(-anchor.x, -anchor.y, 0.0f);
    _target->setAdditionalTransform(&transform);
}

// ---- OrbitCamera ----

OrbitCamera* OrbitCamera::create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return createAutoreleased<OrbitCamera>([&](OrbitCamera* o) {
        return o->initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    });
}

bool OrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    ActionInterval::initWithDuration(t);
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    return true;
}

OrbitCamera* OrbitCamera::clone() const {
    return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

void OrbitCamera::update(float time) {
    // The engine keeps the eye a hair from the centre: the view turns the node without moving it.
    const float r = (_radius + _deltaRadius * time) * FLT_EPSILON;
    // For example, angleZ 0, deltaAngleZ 90 and t = 0.5 give 45 degrees, halfway to edge-on.
    const float za = CC_DEGREES_TO_RADIANS(_angleZ + _deltaAngleZ * time);
    const float xa = CC_DEGREES_TO_RADIANS(_angleX + _deltaAngleX * time);
    // With angleX 0 and angleZ 90 the eye sits at (r, 0, 0) from the centre: sin 90 · cos 0 = 1
    // for x, sin 0 = 0 for y, cos 90 = 0 for z.
    setEye(std::sin(za) * std::cos(xa) * r + _center.x, std::sin(za) * std::sin(xa) * r + _center.y,
           std::cos(za) * r + _center.z);
}

NS_CC_END
