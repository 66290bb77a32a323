/*
 * Implements the string object: construction from C or C++ strings, printf-style formatting into
 * the held text, numeric and boolean views with C library rules, and comparison. Formatting
 * measures the output first and then writes it, so text of any length fits.
 */
#include "base/CCString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

NS_CC_BEGIN

__String::__String(const char* str) : _string(str ? str : "") {}

__String::__String(const std::string& str) : _string(str) {}

// The bases are built afresh, so a copy gets its own reference state and takes only the text from
// the source.
__String::__String(const __String& other) : Ref(), Clonable(), _string(other._string) {}

__String& __String::operator=(const __String& other) {
    _string = other._string;
    return *this;
}

__String* __String::create(const std::string& str) {
    auto* ret = new (std::nothrow) __String(str);
    if (ret) ret->autorelease();
    return ret;
}

__String* __String::createWithFormat(const char* format, ...) {
    __String* ret = create("");
    va_list ap;
    va_start(ap, format);
    ret->initWithFormatAndValist(format, ap);
    va_end(ap);
    return ret;
}

bool __String::initWithFormat(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    bool ok = initWithFormatAndValist(format, ap);
    va_end(ap);
    return ok;
}

// Measures with a copy of the list because vsnprintf uses up a va_list, then formats with the
// original into needed + 1 bytes and keeps only the needed characters. For "%d-%s" with 42 and
// "ab", needed is 5, the buffer is 6 and the text is "42-ab".
bool __String::initWithFormatAndValist(const char* format, va_list ap) {
    // Cleared first, so a null format or a formatting error leaves no text behind.
    _string.clear();
    if (!format) return false;
    va_list probe;
    va_copy(probe, ap);
    int needed = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (needed < 0) return false;
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, ap);
    _string.assign(buffer.data(), static_cast<size_t>(needed));
    return true;
}

int __String::intValue() const {
    return _string.empty() ? 0 : std::atoi(_string.c_str());
}

unsigned int __String::uintValue() const {
    // Converts the result of intValue, so "-1" becomes UINT_MAX.
    return static_cast<unsigned int>(intValue());
}

float __String::floatValue() const {
    return static_cast<float>(doubleValue());
}

double __String::doubleValue() const {
    return _string.empty() ? 0.0 : std::atof(_string.c_str());
}

bool __String::boolValue() const {
    return !(_string.empty() || _string == "0" || _string == "false");
}

int __String::compare(const char* str) const {
    return std::strcmp(getCString(), str);
}

bool __String::isEqual(const Ref* object) {
    const auto* other = dynamic_cast<const __String*>(object);
    return other && other->_string == _string;
}

__String* __String::clone() const {
    return create(_string);
}

NS_CC_END
