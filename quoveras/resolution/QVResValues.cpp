/*
 * Stores a point or size only when the given device class belongs to the running design family,
 * dividing it by that class's scale, so setting it once per class leaves the running family's
 * value. Example: kind 7 has scale 1.6, so the point (160, 80) given for it is kept as (100, 50);
 * values for classes of other families are ignored.
 */
#include "quoveras/resolution/QVResValues.h"

#include "quoveras/resolution/QVResolutionHelper.h"

USING_NS_CC;

namespace quoveras {

bool appliesToRunningDevice(int kind) {
    return QVResolutionHelper::getDesignKindOf(kind) == QVResolutionHelper::getInstance()->getDesignKind();
}

QVResPoint* QVResPoint::create() {
    auto* value = new (std::nothrow) QVResPoint();
    if (value) value->autorelease();
    return value;
}

void QVResPoint::setPoint(const Vec2& point, int kind) {
    if (appliesToRunningDevice(kind)) _point = point / QVResolutionHelper::getScaleOf(kind);
}

QVResSize* QVResSize::create() {
    auto* value = new (std::nothrow) QVResSize();
    if (value) value->autorelease();
    return value;
}

void QVResSize::setSize(const Size& size, int kind) {
    if (appliesToRunningDevice(kind)) _size = size / QVResolutionHelper::getScaleOf(kind);
}

} // namespace quoveras
