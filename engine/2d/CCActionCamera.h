#pragma once

#include "2d/CCActionInterval.h"
#include "math/Vec3.h"

NS_CC_BEGIN

// Looks at the target node through a camera of its own: the node is turned in 3D as seen from an
// eye looking at a centre, about the node's anchor point.
//
// The turn reaches the screen through the node's additional transform (Node::setAdditionalTransform),
// so it is part of the node's full Mat4 (getNodeToWorldTransform and the transform handed to draw).
// That Mat4 takes a flat point (x, y, 0) to a point with a z. Drawing it as the engine does, the
// renderer maps each corner (x, y, 0, 1) of a quad through the full Mat4 and then through
// Director::getProjectionMatrix(), and divides by w: a node turned this way then shows in
// perspective, its nearer edge larger. Dropping z and w instead still gives the right flat
// foreshortening (a card turned by 90 degrees is edge-on) but no perspective.
// The transform stays on the node when the action ends.
class ActionCamera : public ActionInterval {
public:
    void setEye(const Vec3& eye);
    void setEye(float x, float y, float z);
    const Vec3& getEye() const { return _eye; }
    void setCenter(const Vec3& center);
    const Vec3& getCenter() const { return _center; }
    void setUp(const Vec3& up);
    const Vec3& getUp() const { return _up; }

protected:
    // Sets the target's additional transform from the eye, centre and up vectors.
    void updateTransform();

    Vec3 _center{0.0f, 0.0f, 0.0f};
    Vec3 _eye{0.0f, 0.0f, 1.0f};
    Vec3 _up{0.0f, 1.0f, 0.0f};
};

// Moves the eye over a sphere round the node: its angle from the z axis (angleZ, degrees) and its
// angle round the z axis from the x axis (angleX) go from their start values by their deltas over
// the duration. Turning angleZ from 0 by 90 turns a card until it is seen edge-on; from 270 by 90
// turns it from edge-on back to face-on: the two halves of a card flip. Only the direction of the
// eye matters; the radius is kept for the engine's signature.
class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);

    OrbitCamera* clone() const override;
    void update(float time) override;

    bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

protected:
    float _radius = 0.0f;
    float _deltaRadius = 0.0f;
    float _angleZ = 0.0f;
    float _deltaAngleZ = 0.0f;
    float _angleX = 0.0f;
    float _deltaAngleX = 0.0f;
};

NS_CC_END
