/*
 * Test helpers that turn parser and writer results into comparable strings and lists. traceOf
 * flattens an error trace into (code, message) pairs while checking each error's domain. dump
 * renders a value tree as compact text in which every number is tagged with its stored type, and
 * dumpString prints non-printable bytes as hex. nestedArrays and nestedObjects build deeply nested
 * JSON text for the depth-limit tests.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "quoveras/coding/QVCoder.h"
#include "quoveras/json/QVError.h"
#include "quoveras/json/QVJsonBase.h"
#include "quoveras/json/QVNull.h"
#include "quoveras/json/QVNumber.h"

namespace jsontest {

using Trace = std::vector<std::pair<int, std::string>>;

// The (code, message) pairs of an error trace, in order.
inline Trace traceOf(cocos2d::__Array* trace) {
    Trace result;
    cocos2d::Ref* entry = nullptr;
    // CCARRAY_FOREACH skips a null array, so a missing trace yields an empty Trace.
    CCARRAY_FOREACH(trace, entry) {
        auto* error = static_cast<quoveras::QVError*>(entry);
        EXPECT_EQ(error->getDomain(), "QVJsonErrorDomain");
        auto* message =
            dynamic_cast<cocos2d::__String*>(error->getUserInfo()->objectForKey("QVLocalizedDescriptionKey"));
        // A missing or non-string message becomes "<no message>", so the comparison fails instead
        // of dereferencing null.
        result.emplace_back(error->getCode(), message ? message->_string : "<no message>");
    }
    return result;
}

inline std::string dumpString(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        // Printable ASCII other than backslash and quote is copied, and every other byte, UTF-8
        // included, becomes \xNN, so a tab prints as \x09 and é as \xc3\xa9.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out + "\"";
}

// A compact picture of a value tree that says which class each value has: numbers as b (bool),
// i (int view), f/d (float/double view) or l (long long view) by their type.
inline std::string dump(cocos2d::Ref* value) {
    using namespace cocos2d;
    if (!value) return "<null pointer>";
    // A coder is shown as the word coder followed by the dump of its dictionary.
    if (auto* coder = dynamic_cast<quoveras::QVCoder*>(value)) return "coder" + dump(coder->getDictionary());
    if (auto* dictionary = dynamic_cast<__Dictionary*>(value)) {
        std::string out = "{";
        DictElement* element = nullptr;
        CCDICT_FOREACH(dictionary, element) {
            // Anything beyond the opening brace means an earlier member, so a comma goes first.
            if (out.size() > 1) out += ",";
            out += dumpString(element->getStrKey()) + ":" + dump(element->getObject());
        }
        return out + "}";
    }
    if (auto* array = dynamic_cast<__Array*>(value)) {
        std::string out = "[";
        for (Ref* element : *array) {
            if (out.size() > 1) out += ",";
            out += dump(element);
        }
        return out + "]";
    }
    if (auto* string = dynamic_cast<__String*>(value)) return dumpString(string->_string);
    if (dynamic_cast<quoveras::QVNull*>(value)) return "null";
    if (auto* number = dynamic_cast<quoveras::QVNumber*>(value)) {
        // Types 0 to 3 pick the bool, int, float and double views, and every other type, such as
        // 4, is read as long long. to_string gives six decimals, so a float 1.5 dumps as
        // f1.500000.
        switch (number->getType()) {
        case 0:
            return number->getBoolValue() ? "b1" : "b0";
        case 1:
            return "i" + std::to_string(number->getIntValue());
        case 2:
            return "f" + std::to_string(number->getFloatValue());
        case 3:
            return "d" + std::to_string(number->getDoubleValue());
        default:
            return "l" + std::to_string(number->getLongLongValue());
        }
    }
    return "<unknown class>";
}

// depth arrays nested in one another.
inline std::string nestedArrays(int depth) {
    // For example, depth 3 gives [[[]]].
    return std::string(depth, '[') + std::string(depth, ']');
}

// depth objects nested in one another under the key k.
inline std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 1; i < depth; ++i)
        text += "{\"k\":";
    // depth - 1 wrappers around one {} make depth objects, so depth 3 gives {"k":{"k":{}}}.
    return text + "{}" + std::string(depth - 1, '}');
}

} // namespace jsontest
