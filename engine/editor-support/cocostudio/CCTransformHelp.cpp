/*
 * Builds the 2D affine matrices bones use. nodeConcat merges a key onto a bone's rest transform,
 * nodeToMatrix turns that into an AffineMap, concat chains a child's map under its parent's, and
 * toMat4 copies the result into a 4x4 matrix.
 */
#include "cocostudio/CCTransformHelp.h"

#include <cmath>

namespace cocostudio {

cocos2d::Mat4 AffineMap::toMat4() const {
    cocos2d::Mat4 m;
    // Mat4 starts as the identity and is column-major: (a, b) fill column 0, (c, d) column 1, and
    // tx, ty the translation column.
    m.m[0] = a, m.m[1] = b, m.m[4] = c, m.m[5] = d, m.m[12] = tx, m.m[13] = ty;
    return m;
}

AffineMap TransformHelp::nodeToMatrix(const BaseData& node) {
    // With scaleX 2 and skewY 0, a is 2 and b is 0; equal skewX and skewY give a pure rotation.
    return {node.scaleX * std::cos(node.skewY),
            node.scaleX * std::sin(node.skewY),
            node.scaleY * std::sin(node.skewX),
            node.scaleY * std::cos(node.skewX),
            node.x,
            node.y};
}

AffineMap TransformHelp::concat(const AffineMap& first, const AffineMap& second) {
    return {second.a * first.a + second.c * first.b,
            second.b * first.a + second.d * first.b,
            second.a * first.c + second.c * first.d,
            second.b * first.c + second.d * first.d,
            second.a * first.tx + second.c * first.ty + second.tx,
            second.b * first.tx + second.d * first.ty + second.ty};
}

BaseData TransformHelp::nodeConcat(const BaseData& bone, const BaseData& key) {
    // Colour, frame and blend fields come from the key unchanged.
    BaseData result = key;
    result.x += bone.x;
    result.y += bone.y;
    result.skewX += bone.skewX;
    result.skewY += bone.skewY;
    result.scaleX *= bone.scaleX;
    result.scaleY *= bone.scaleY;
    result.zOrder += bone.zOrder;
    return result;
}

} // namespace cocostudio
