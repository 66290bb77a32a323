/*
 * Turns a byte range into engine objects by recursive descent. parse() sets the cursor and end,
 * and parseValue() dispatches on the first byte to the string, number, literal, array or
 * dictionary reader. Containers call parseValue() again for each member. Every reader advances the
 * one shared cursor and, on failure, adds its error and returns null. Each caller then adds a
 * broader error on top, so the trace runs from the innermost cause outward. current() answers kEnd
 * instead of reading past the end, so most checks need no separate bounds test.
 */
#include "quoveras/json/QVJsonParser.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "quoveras/json/QVNull.h"
#include "quoveras/json/QVNumber.h"

USING_NS_CC;

namespace quoveras {

namespace {

bool isWhiteSpace(unsigned char c) {
    // Bytes 9 to 13 cover tab, newline, vertical tab, form feed and carriage return, which is
    // wider than JSON's four.
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

// The string scanner stops at a quote, a backslash or a control byte (NUL included).
bool isStopByte(unsigned char c) {
    return c == '"' || c == '\\' || c < 0x20;
}

// Answers -1 for anything that is not a hex digit, so the caller can tell a bad digit from the
// digit 0.
int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Emits one to four bytes by range. Example: 0xE9 is below 0x800, so it becomes 0xC3 0xA9.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

Ref* makeTrue() {
    return QVNumber::create(true);
}
Ref* makeFalse() {
    return QVNumber::create(false);
}
Ref* makeNull() {
    return QVNull::create();
}

} // namespace

void QVJsonParser::addFormattedError(int code, const char* format, unsigned value) {
    char message[64];
    // snprintf truncates to the 63 characters that fit, so a long format cannot overrun the
    // buffer.
    std::snprintf(message, sizeof message, format, value);
    addError(code, message);
}

Ref* QVJsonParser::parse(const char* text) {
    return parse(text, text ? std::strlen(text) : 0);
}

Ref* QVJsonParser::parse(const char* text, size_t length) {
    // Cleared before the null check, so a NoInput error starts a fresh trace instead of joining an
    // older one.
    clearErrorTrace();
    if (!text) {
        addError(kQVJsonErrorNoInput, "Json string is NULL");
        return nullptr;
    }
    startRun();
    // Unsigned bytes keep bytes of 0x80 and above positive, so they compare as large values and
    // never as control bytes.
    _cursor = reinterpret_cast<const unsigned char*>(text);
    _end = _cursor + length;
    Ref* value = parseValue();
    if (!value) return nullptr;
    skipWhiteSpace();
    // Checked before the fragment test, so "1 x" reports garbage, while a bare "1" reports a
    // fragment.
    if (!atEnd()) {
        addError(kQVJsonErrorGarbage, "Garbage after JSON");
        return nullptr;
    }
    if (!dynamic_cast<__Dictionary*>(value) && !dynamic_cast<__Array*>(value)) {
        addError(kQVJsonErrorFragment, "Valid fragment, but not JSON");
        return nullptr;
    }
    return value;
}

Ref* QVJsonParser::parseValue() {
    skipWhiteSpace();
    if (atEnd()) {
        addError(kQVJsonErrorEndOfInput, "Unexpected end of string");
        return nullptr;
    }
    // The leading byte is consumed here, so the string, array, dictionary and literal readers
    // start just past it.
    unsigned char c = *_cursor++;
    switch (c) {
    case '"':
        return parseString();
    case '+':
        addError(kQVJsonErrorBadNumber, "Leading + disallowed in number");
        return nullptr;
    case '[':
        return parseArray();
    case '{':
        return parseDictionary();
    case 't':
        return parseLiteral("rue", "Expected 'true'", makeTrue);
    case 'f':
        return parseLiteral("alse", "Expected 'false'", makeFalse);
    case 'n':
        return parseLiteral("ull", "Expected 'null'", makeNull);
    default:
        if (c == '-' || isDigit(c)) {
            // Stepped back because parseNumber reads the sign or first digit itself.
            --_cursor;
            return parseNumber();
        }
        addError(kQVJsonErrorParse, "Unrecognised leading character");
        return nullptr;
    }
}

Ref* QVJsonParser::parseLiteral(const char* rest, const char* error, Ref* (*make)()) {
    size_t length = std::strlen(rest);
    // The length test comes first so that memcmp never reads past the end. Example: "tru" at the
    // end of the text fails here.
    if (static_cast<size_t>(_end - _cursor) < length || std::memcmp(_cursor, rest, length) != 0) {
        addError(kQVJsonErrorParse, error);
        return nullptr;
    }
    _cursor += length;
    return make();
}

__Dictionary* QVJsonParser::parseDictionary() {
    if (!enterContainer()) return nullptr;
    auto* dictionary = __Dictionary::create();
    for (;;) {
        if (atEnd()) {
            addError(kQVJsonErrorEndOfInput, "End of input while parsing object");
            return nullptr;
        }
        skipWhiteSpace();
        // At the end current() is kEnd, which matches no byte, so the end falls through to the key
        // error.
        if (current() == '}') {
            ++_cursor;
            leaveContainer();
            return dictionary;
        }
        __String* key = nullptr;
        if (current() == '"') {
            ++_cursor;
            key = parseString();
        }
        if (!key) {
            addError(kQVJsonErrorParse, "Object key string expected");
            return nullptr;
        }
        skipWhiteSpace();
        if (current() != ':') {
            addError(kQVJsonErrorParse, "Expected ':' separating key and value");
            return nullptr;
        }
        ++_cursor;
        Ref* value = parseValue();
        if (!value) {
            // The reason for the failed value is already in the trace; this adds which key it
            // belonged to.
            addError(kQVJsonErrorParse, ("Object value expected for key: " + key->_string).c_str());
            return nullptr;
        }
        // A repeated key replaces the earlier value in the dictionary, so the last one wins.
        dictionary->setObject(value, key->_string);
        skipWhiteSpace();
        // With no comma the loop simply goes on, so {"a":1 "b":2} still reads as two entries.
        if (current() == ',') {
            ++_cursor;
            skipWhiteSpace();
            // Whitespace is skipped first, so "1 , }" is caught as a trailing comma as well.
            if (current() == '}') {
                addError(kQVJsonErrorTrailingComma, "Trailing comma disallowed in object");
                return nullptr;
            }
        }
    }
}

__Array* QVJsonParser::parseArray() {
    if (!enterContainer()) return nullptr;
    auto* array = __Array::createWithCapacity(8);
    // Falling out of this loop means the text ended before the closing bracket.
    while (!atEnd()) {
        skipWhiteSpace();
        if (current() == ']') {
            ++_cursor;
            leaveContainer();
            return array;
        }
        Ref* value = parseValue();
        if (!value) {
            addError(kQVJsonErrorParse, "Expected value while parsing array");
            return nullptr;
        }
        array->addObject(value);
        skipWhiteSpace();
        if (current() == ',') {
            ++_cursor;
            skipWhiteSpace();
            if (current() == ']') {
                addError(kQVJsonErrorTrailingComma, "Trailing comma disallowed in array");
                return nullptr;
            }
        }
    }
    addError(kQVJsonErrorEndOfInput, "End of input while parsing array");
    return nullptr;
}

__String* QVJsonParser::parseString() {
    std::string bytes;
    for (;;) {
        // Plain bytes are copied a run at a time, and the loop stops only to handle a quote, an
        // escape or an error.
        const unsigned char* run = _cursor;
        while (!atEnd() && !isStopByte(*_cursor))
            ++_cursor;
        bytes.append(run, _cursor);

        // The end of the text is told as 0, as a NUL would be.
        const unsigned char c = atEnd() ? 0 : *_cursor;
        if (c == '"') {
            ++_cursor;
            return __String::create(bytes);
        }
        if (c != '\\') {
            // The offending byte is printed in hex; the end of the text prints as 0x0.
            addFormattedError(kQVJsonErrorControlCharacter, "Unescaped control character '0x%x'", c);
            return nullptr;
        }

        ++_cursor;
        const int escape = current();
        // At the end the cursor stays put, and the escape falls to the illegal-escape case below.
        if (escape != kEnd) ++_cursor;
        switch (escape) {
        case '"':
        case '/':
        case '\\':
            bytes += static_cast<char>(escape);
            break;
        case 'b':
            bytes += '\b';
            break;
        case 'f':
            bytes += '\f';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 't':
            bytes += '\t';
            break;
        case 'u':
            // parseUnicodeEscape has already logged the exact reason; this error wraps it.
            if (!parseUnicodeEscape(bytes)) {
                addError(kQVJsonErrorUnicode, "Broken unicode character");
                return nullptr;
            }
            break;
        default: {
            // Printed as the 16-bit character the byte widens to, sign included; the end as 0.
            const auto byte = static_cast<signed char>(escape == kEnd ? 0 : escape);
            auto widened = static_cast<uint16_t>(static_cast<int16_t>(byte));
            // Example: byte 0xE9 becomes -23 as a signed char and prints as 0xffe9.
            addFormattedError(kQVJsonErrorIllegalEscape, "Illegal escape sequence '0x%x'", widened);
            return nullptr;
        }
        }
        // A string that ends right after an escape gets this end-of-input error rather than a
        // control-character error on the next pass.
        if (atEnd()) {
            addError(kQVJsonErrorEndOfInput, "Unexpected EOF while parsing string");
            return nullptr;
        }
    }
}

bool QVJsonParser::parseUnicodeEscape(std::string& out) {
    unsigned high = 0;
    if (!parseHexQuad(high)) {
        addError(kQVJsonErrorUnicode, "Missing hex quad");
        return false;
    }
    unsigned code = high;
    // A low surrogate may only follow a high one, so one standing alone is rejected.
    if (high >= 0xDC00 && high <= 0xDFFF) {
        addError(kQVJsonErrorUnicode, "Invalid high character in surrogate pair");
        return false;
    }
    if (high >= 0xD800 && high <= 0xDBFF) {
        unsigned low = 0;
        // current(1) answers kEnd beyond the text, so both bytes can be tested without a bounds
        // check.
        bool hasLow = current() == '\\' && current(1) == 'u';
        if (hasLow) _cursor += 2;
        if (!hasLow || !parseHexQuad(low)) {
            addError(kQVJsonErrorUnicode, "Missing low character in surrogate pair");
            return false;
        }
        if (low < 0xDC00 || low > 0xDFFF) {
            addError(kQVJsonErrorUnicode, "Invalid low surrogate char");
            return false;
        }
        code = 0x10000 + (high - 0xD800) * 0x400 + (low - 0xDC00);
    }
    appendUtf8(out, code);
    return true;
}

// Reads exactly four hex digits and consumes each one, so the value is at most 0xFFFF.
bool QVJsonParser::parseHexQuad(unsigned& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = atEnd() ? -1 : hexValue(*_cursor);
        if (digit < 0) {
            addError(kQVJsonErrorUnicode, "Missing hex digit in quad");
            return false;
        }
        value = value * 16 + static_cast<unsigned>(digit);
        ++_cursor;
    }
    return true;
}

// Only checks the number grammar: an optional minus, then 0 or digits without a leading zero, an
// optional fraction and an optional signed exponent. Example: "-0.5e+3" passes, while "01", "-"
// and "1." fail.
Ref* QVJsonParser::parseNumber() {
    const unsigned char* start = _cursor;
    if (current() == '-') ++_cursor;
    if (current() == '0') {
        ++_cursor;
        if (isDigit(current())) {
            addError(kQVJsonErrorBadNumber, "Leading 0 disallowed in number");
            return nullptr;
        }
    } else if (!isDigit(current())) {
        addError(kQVJsonErrorBadNumber, "No digits after initial minus");
        return nullptr;
    } else {
        skipDigits();
    }
    if (current() == '.') {
        ++_cursor;
        if (!isDigit(current())) {
            addError(kQVJsonErrorBadNumber, "No digits after decimal point");
            return nullptr;
        }
        skipDigits();
    }
    if (current() == 'e' || current() == 'E') {
        ++_cursor;
        if (current() == '+' || current() == '-') ++_cursor;
        if (!isDigit(current())) {
            addError(kQVJsonErrorBadNumber, "No digits after exponent");
            return nullptr;
        }
        skipDigits();
    }
    // The exact source text is kept, so the writer can put the number back as it was read.
    auto* text = __String::create(std::string(start, _cursor));
    if (!text) {
        addError(kQVJsonErrorBadNumber, "Failed creating decimal instance");
        return nullptr;
    }
    return QVNumber::create(text);
}

void QVJsonParser::skipDigits() {
    while (isDigit(current()))
        ++_cursor;
}

void QVJsonParser::skipWhiteSpace() {
    while (!atEnd() && isWhiteSpace(*_cursor))
        ++_cursor;
}

int QVJsonParser::current(size_t ahead) const {
    // The unsigned distance is compared with ahead, so ahead = 1 on the last byte also answers
    // kEnd.
    return static_cast<size_t>(_end - _cursor) > ahead ? _cursor[ahead] : kEnd;
}

} // namespace quoveras
