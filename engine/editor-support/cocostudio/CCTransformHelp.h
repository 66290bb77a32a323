#pragma once

#include "cocostudio/CCDatas.h"
#include "math/Mat4.h"
#include "math/Vec2.h"

namespace cocostudio {

// A 2D affine map: (x, y) -> (a·x + c·y + tx, b·x + d·y + ty).
struct AffineMap {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    cocos2d::Vec2 apply(const cocos2d::Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    cocos2d::Mat4 toMat4() const;
};

class TransformHelp {
public:
    // cocostudio's matrix of a transform: skewX turns the y axis, skewY the x axis.
    static AffineMap nodeToMatrix(const BaseData& node);
    // first, then second: second · first.
    static AffineMap concat(const AffineMap& first, const AffineMap& second);
    // A key's transform on top of the bone's own: positions and skews add, scales multiply.
    static BaseData nodeConcat(const BaseData& bone, const BaseData& key);
};

} // namespace cocostudio
