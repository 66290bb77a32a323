#include "quoveras/resolution/QVResNumber.h"

#include "quoveras/resolution/QVResValues.h"
#include "quoveras/resolution/QVResolutionHelper.h"

namespace quoveras {

QVResNumber* QVResNumber::create() {
    auto* value = new (std::nothrow) QVResNumber();
    if (value) value->autorelease();
    return value;
}

QVResNumber::QVResNumber() : _number(QVNumber::create(0)) {
    _number->retain();
}

QVResNumber::~QVResNumber() {
    CC_SAFE_RELEASE(_number);
}

// An int given in art pixels becomes a fraction of a design unit, so it is kept as a float.
void QVResNumber::setInt(int value, int kind) {
    setFloat(static_cast<float>(value), kind);
}

void QVResNumber::setFloat(float value, int kind) {
    if (appliesToRunningDevice(kind)) _number->setFloatValue(value / QVResolutionHelper::getScaleOf(kind));
}

void QVResNumber::setDouble(double value, int kind) {
    if (appliesToRunningDevice(kind)) _number->setDoubleValue(value / QVResolutionHelper::getScaleOf(kind));
}

} // namespace quoveras
