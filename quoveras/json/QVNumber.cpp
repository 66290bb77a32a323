/*
 * Builds and fills QVNumber's views: each setter writes every view (bool, int, long long, float,
 * double) together with the type, the integer-as-written flag and the kept text, so a reader may
 * take any of them. A number from outside arrives as text through setFromText, which converts with
 * strtoll and strtod so that no digit count or range makes a conversion undefined, and judge then
 * decides whether the text is JSON number syntax at all and whether it was plain digits. A number
 * made in memory clears the kept text and fills its integer views through truncated, which
 * saturates.
 */
#include "quoveras/json/QVNumber.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace quoveras {

namespace {

// Truncates towards zero; values beyond the integer's range saturate and NaN reads 0, where a
// plain cast would be undefined.
template <typename Int> Int truncated(double value) {
    // NaN compares false with everything, so it has to be caught before the range tests.
    if (std::isnan(value)) return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    // For int, lowest is -2147483648, so beyondHighest is 2147483648, one past the largest int:
    // 3e9 saturates to the largest int, and -3.7 truncates to -3.
    constexpr double beyondHighest = -lowest; // 2^(bits-1), exactly representable
    if (value <= lowest) return std::numeric_limits<Int>::min();
    if (value >= beyondHighest) return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

unsigned long long magnitude(long long value) {
    // Negating in unsigned arithmetic gives the magnitude of the smallest long long, whose signed
    // negation would overflow.
    return value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

// strtoll saturates where atoll would be undefined.
long long leadingInteger(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

template <typename Float> bool isWhole(Float value) {
    return std::isfinite(value) && value == std::trunc(value);
}

// The end of the run of digits that starts at `from`, or npos when none does.
size_t afterDigits(std::string_view text, size_t from) {
    size_t end = from;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end == from ? std::string_view::npos : end;
}

// What a text is: JSON number text ([-]digits[.digits][(e|E)[+|-]digits]) at all, and written as
// an integer, digits alone.
struct TextJudgement {
    bool isNumber = false;
    bool integer = false;
};

TextJudgement judge(std::string_view text) {
    // Trace "-12": the digits run from 1 to 3, the end of the text, so it is an integer. For "" or
    // "-" there are no digits and the result is npos, which fails every later test and ends as no
    // number.
    size_t at = afterDigits(text, !text.empty() && text[0] == '-' ? 1 : 0);
    if (at == text.size()) return {true, true};
    // Trace "1.5e3": '.' at 1, fraction digits end at 3, 'e' at 3, exponent digits end at 5, the
    // size, so it is a number but not an integer. "1." has no fraction digits and gives npos, so
    // it is no number.
    if (at != std::string_view::npos && text[at] == '.') at = afterDigits(text, at + 1);
    if (at != std::string_view::npos && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        at = afterDigits(text, at);
    }
    // Trailing text stops the walk early: "12abc" stops at 2 and reads as no number.
    return {at == text.size(), false};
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

std::optional<double> QVNumber::getIntegerAsWritten() const {
    if (!_integerAsWritten) return std::nullopt;
    return _doubleValue;
}

QVNumber* QVNumber::create(cocos2d::__String* text) {
    auto* number = new QVNumber();
    if (text) number->setFromText(*text);
    return autoreleased(number);
}

int QVNumber::intViewOfText(const std::string& text) {
    return static_cast<int>(leadingInteger(text));
}

// Outside text (a server's answer, a save) comes here: no conversion may be undefined on it.
void QVNumber::setFromText(const cocos2d::__String& text) {
    const std::string& written = text._string;
    _boolValue = text.boolValue();
    _longLongValue = leadingInteger(written);
    _intValue = intViewOfText(written);
    _doubleValue = std::strtod(written.c_str(), nullptr);
    _floatValue = static_cast<float>(_doubleValue);
    // The boolean words are matched before typing, so "true" keeps no text and is never an integer
    // as written; its numeric views were already set by the string conversions above.
    if (written == "true" || written == "false") {
        _type = kTypeBool;
        _integerAsWritten = false;
        return;
    }
    // Type 4 only when the 32-bit view lost digits: "3000000000" has the long long view 3000000000
    // but the int view -1294967296, whose magnitude is smaller.
    _type = magnitude(_longLongValue) > magnitude(_intValue) ? kTypeLongLong : kTypeInt;
    const TextJudgement judged = judge(written);
    _integerAsWritten = judged.integer;
    // This runs only on a freshly made number, so text that fails judge leaves getText empty while
    // its views still hold what the conversions read.
    if (judged.isNumber) _text = written;
}

void QVNumber::setBoolView(bool b) {
    _text.clear();
    _type = kTypeBool;
    _integerAsWritten = false;
    _boolValue = b;
    _intValue = b ? 1 : 0;
    _longLongValue = _intValue;
    _floatValue = b ? 1.0f : 0.0f;
    _doubleValue = b ? 1.0 : 0.0;
}

void QVNumber::setIntValue(int i) {
    _text.clear();
    _type = kTypeInt;
    _integerAsWritten = true;
    _boolValue = i != 0;
    _intValue = i;
    _longLongValue = i;
    _floatValue = static_cast<float>(i);
    _doubleValue = i;
}

void QVNumber::setFloatValue(float f) {
    _text.clear();
    _type = kTypeFloat;
    // 2.0f is whole and reads as an integer as written; 2.5f, NaN and the infinities do not.
    _integerAsWritten = isWhole(f);
    _boolValue = f != 0.0f;
    _intValue = truncated<int>(f);
    _longLongValue = truncated<long long>(f);
    _floatValue = f;
    _doubleValue = f;
}

void QVNumber::setDoubleValue(double d) {
    _text.clear();
    _type = kTypeDouble;
    _integerAsWritten = isWhole(d);
    _boolValue = d != 0.0;
    _intValue = truncated<int>(d);
    _longLongValue = truncated<long long>(d);
    _floatValue = static_cast<float>(d);
    _doubleValue = d;
}

} // namespace quoveras
