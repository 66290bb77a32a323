#include "quoveras/json/QVNumber.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace quoveras {

namespace {

// Truncates towards zero; values beyond the integer's range saturate and NaN reads 0, where a
// plain cast would be undefined.
template <typename Int> Int truncated(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double beyondHighest = -lowest; // 2^(bits-1), exactly representable
    if (value <= lowest) return std::numeric_limits<Int>::min();
    if (value >= beyondHighest) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

unsigned long long magnitude(long long value) {
    return value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

} // namespace

QVNumber* QVNumber::autoreleased(QVNumber* number) {
    number->autorelease();
    return number;
}

QVNumber* QVNumber::create() {
    return autoreleased(new QVNumber());
}

QVNumber* QVNumber::create(bool b) {
    auto* number = new QVNumber();
    number->setBoolView(b);
    return autoreleased(number);
}

QVNumber* QVNumber::create(int i) {
    auto* number = new QVNumber();
    number->setIntValue(i);
    return autoreleased(number);
}

QVNumber* QVNumber::create(float f) {
    auto* number = new QVNumber();
    number->setFloatValue(f);
    return autoreleased(number);
}

QVNumber* QVNumber::create(double d) {
    auto* number = new QVNumber();
    number->setDoubleValue(d);
    return autoreleased(number);
}

QVNumber* QVNumber::create(cocos2d::__String* text) {
    auto* number = new QVNumber();
    if (text) number->setFromText(*text);
    return autoreleased(number);
}

void QVNumber::setFromText(const cocos2d::__String& text) {
    _boolValue = text.boolValue();
    _intValue = text.intValue();
    _floatValue = text.floatValue();
    _doubleValue = text.doubleValue();
    _longLongValue = std::atoll(text.getCString());
    if (text._string == "true" || text._string == "false") {
        _type = kTypeBool;
    } else {
        _type = magnitude(_longLongValue) > magnitude(_intValue) ? kTypeLongLong : kTypeInt;
    }
}

void QVNumber::setBoolView(bool b) {
    _type = kTypeBool;
    _boolValue = b;
    _intValue = b ? 1 : 0;
    _longLongValue = _intValue;
    _floatValue = b ? 1.0f : 0.0f;
    _doubleValue = b ? 1.0 : 0.0;
}

void QVNumber::setIntValue(int i) {
    _type = kTypeInt;
    _boolValue = i != 0;
    _intValue = i;
    _longLongValue = i;
    _floatValue = static_cast<float>(i);
    _doubleValue = i;
}

void QVNumber::setFloatValue(float f) {
    _type = kTypeFloat;
    _boolValue = f != 0.0f;
    _intValue = truncated<int>(f);
    _longLongValue = truncated<long long>(f);
    _floatValue = f;
    _doubleValue = f;
}

void QVNumber::setDoubleValue(double d) {
    _type = kTypeDouble;
    _boolValue = d != 0.0;
    _intValue = truncated<int>(d);
    _longLongValue = truncated<long long>(d);
    _floatValue = static_cast<float>(d);
    _doubleValue = d;
}

} // namespace quoveras
