/*
 * Drives QVJsonParser through a table of inputs, each paired with the expected tree as written by
 * jsontest::dump or with the exact error trace, innermost error first. One parser object is reused
 * for every case, so each call must replace the trace left by the one before. Separate tests cover
 * the NUL-terminated entry point, the number views of parsed values and the adjustable nesting
 * limit.
 */
#include <gtest/gtest.h>

#include <optional>

#include "quoveras/json/QVJsonParser.h"
#include "quoveras/json_support.h"

using jsontest::dump;
using jsontest::nestedArrays;
using jsontest::nestedObjects;
using jsontest::Trace;
using quoveras::QVJsonParser;

namespace {

struct ParseCase {
    std::optional<std::string> text; // nullopt: a null pointer
    std::string tree;                // dump of the result; empty when parsing fails
    // Expected (code, message) pairs, where empty means the parse must leave no trace at all,
    // since traceOf of a null trace is empty.
    Trace errors;
};

// When the 513th nested array fails, each of the 512 enclosing arrays appends its own code 3 entry
// after the inner errors, so the trace holds inner.size() + 512 entries.
Trace arrayOfDepth512Failing(const Trace& inner) {
    Trace trace = inner;
    for (int i = 0; i < 512; ++i)
        trace.emplace_back(3, "Expected value while parsing array");
    return trace;
}

// Message that every enclosing array adds when the value inside it failed.
const std::string kValueInArray = "Expected value while parsing array";

// The number cases show that dump prints type 1 through the int view, so 1.5 and 1e10 both read as
// i1, while 3000000000 and 4294967296 come back as l. Inputs with an embedded NUL are built with
// an explicit length so the NUL stays part of the text.
std::vector<ParseCase> parseCases() {
    return {
        // Containers, values, white space.
        {"{}", "{}", {}},
        {"[]", "[]", {}},
        {" {\"a\" : 1 , \"b\":[true,false,null]} ", "{\"a\":i1,\"b\":[b1,b0,null]}", {}},
        {"\t\n\v\f\r [ ] \t\n\v\f\r", "[]", {}},
        {"{\"k\":1,\"k\":2}", "{\"k\":i2}", {}},
        {"[{\"x\":{}},[[]]]", "[{\"x\":{}},[[]]]", {}},
        // Missing commas are accepted.
        {"[1 2]", "[i1,i2]", {}},
        {"{\"a\":1 \"b\":2}", "{\"a\":i1,\"b\":i2}", {}},
        // Numbers: type 1 unless the integer needs 64 bits.
        {"[12,1.5,1e10,3000000000,-5,4294967296,0,-0]", "[i12,i1,i1,l3000000000,i-5,l4294967296,i0,i0]", {}},
        // Strings: escapes, \u in UTF-8, raw UTF-8 and "/" pass through.
        {"[\"a\\tb\",\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]",
         "[\"a\\x09b\",\"\\x22\\x5c/\\x08\\x0c\\x0a\\x0d\\x09\"]",
         {}},
        {"[\"\\u00e9\",\"\\u00E9\",\"\\ud83d\\ude00\",\"\\u0041\\u20ac\"]",
         "[\"\\xc3\\xa9\",\"\\xc3\\xa9\",\"\\xf0\\x9f\\x98\\x80\",\"A\\xe2\\x82\\xac\"]",
         {}},
        {"[\"h\xc3\xa9/\x7f\"]", "[\"h\\xc3\\xa9/\\x7f\"]", {}},
        // Top level.
        {std::nullopt, "", {{12, "Json string is NULL"}}},
        {"", "", {{11, "Unexpected end of string"}}},
        {"  ", "", {{11, "Unexpected end of string"}}},
        {"1", "", {{4, "Valid fragment, but not JSON"}}},
        {"true", "", {{4, "Valid fragment, but not JSON"}}},
        {"\"s\"", "", {{4, "Valid fragment, but not JSON"}}},
        {"null", "", {{4, "Valid fragment, but not JSON"}}},
        {"{}x", "", {{10, "Garbage after JSON"}}},
        {"truex", "", {{10, "Garbage after JSON"}}},
        {"{} {}", "", {{10, "Garbage after JSON"}}},
        // A NUL is a byte of the text like any other, never its end.
        {std::string("{}\0", 3), "", {{10, "Garbage after JSON"}}},
        {std::string("{\"a\":1}\0{\"a\":2}", 15), "", {{10, "Garbage after JSON"}}},
        {std::string("[\"a\0b\"]", 7), "", {{5, "Unescaped control character '0x0'"}, {3, kValueInArray}}},
        {std::string("[1,\0]", 5), "", {{3, "Unrecognised leading character"}, {3, kValueInArray}}},
        {"@", "", {{3, "Unrecognised leading character"}}},
        // Objects.
        {"{", "", {{11, "End of input while parsing object"}}},
        {"{ ", "", {{3, "Object key string expected"}}},
        {"{\"a\":1", "", {{11, "End of input while parsing object"}}},
        {"{1:2}", "", {{3, "Object key string expected"}}},
        {"{,}", "", {{3, "Object key string expected"}}},
        {"{\"a\" 1}", "", {{3, "Expected ':' separating key and value"}}},
        {"{\"a\":}", "", {{3, "Unrecognised leading character"}, {3, "Object value expected for key: a"}}},
        {"{\"a\":1,}", "", {{9, "Trailing comma disallowed in object"}}},
        {"{\"a\":1, }", "", {{9, "Trailing comma disallowed in object"}}},
        {"{\"a\n\":1}", "", {{5, "Unescaped control character '0xa'"}, {3, "Object key string expected"}}},
        // Arrays.
        {"[", "", {{11, "End of input while parsing array"}}},
        {"[ ", "", {{11, "Unexpected end of string"}, {3, kValueInArray}}},
        {"[1,", "", {{11, "End of input while parsing array"}}},
        {"[1,]", "", {{9, "Trailing comma disallowed in array"}}},
        {"[truex]", "", {{3, "Unrecognised leading character"}, {3, kValueInArray}}},
        // Literals.
        {"[tru]", "", {{3, "Expected 'true'"}, {3, kValueInArray}}},
        {"[fals]", "", {{3, "Expected 'false'"}, {3, kValueInArray}}},
        {"[nul", "", {{3, "Expected 'null'"}, {3, kValueInArray}}},
        // Numbers.
        {"[01]", "", {{2, "Leading 0 disallowed in number"}, {3, kValueInArray}}},
        {"[-]", "", {{2, "No digits after initial minus"}, {3, kValueInArray}}},
        {"[-a]", "", {{2, "No digits after initial minus"}, {3, kValueInArray}}},
        {"[1.]", "", {{2, "No digits after decimal point"}, {3, kValueInArray}}},
        {"[1e]", "", {{2, "No digits after exponent"}, {3, kValueInArray}}},
        {"[1e+]", "", {{2, "No digits after exponent"}, {3, kValueInArray}}},
        {"[+1]", "", {{2, "Leading + disallowed in number"}, {3, kValueInArray}}},
        // Strings.
        {"[\"a\nb\"]", "", {{5, "Unescaped control character '0xa'"}, {3, kValueInArray}}},
        {"[\"abc", "", {{5, "Unescaped control character '0x0'"}, {3, kValueInArray}}},
        {"[\"a\\n", "", {{11, "Unexpected EOF while parsing string"}, {3, kValueInArray}}},
        {"[\"\\a\"]", "", {{8, "Illegal escape sequence '0x61'"}, {3, kValueInArray}}},
        {"[\"\\\xc3\"]", "", {{8, "Illegal escape sequence '0xffc3'"}, {3, kValueInArray}}},
        {"[\"\\", "", {{8, "Illegal escape sequence '0x0'"}, {3, kValueInArray}}},
        {"[\"\\u12g4\"]",
         "",
         {{6, "Missing hex digit in quad"},
          {6, "Missing hex quad"},
          {6, "Broken unicode character"},
          {3, kValueInArray}}},
        {"[\"\\udc00\"]",
         "",
         {{6, "Invalid high character in surrogate pair"},
          {6, "Broken unicode character"},
          {3, kValueInArray}}},
        {"[\"\\ud83d\"]",
         "",
         {{6, "Missing low character in surrogate pair"},
          {6, "Broken unicode character"},
          {3, kValueInArray}}},
        {"[\"\\ud83d\\u0041\"]",
         "",
         {{6, "Invalid low surrogate char"}, {6, "Broken unicode character"}, {3, kValueInArray}}},
        // A failure deep inside reports at every enclosing level, innermost first.
        {"{\"a\":[1,{\"b\":x}]}",
         "",
         {{3, "Unrecognised leading character"},
          {3, "Object value expected for key: b"},
          {3, kValueInArray},
          {3, "Object value expected for key: a"}}},
        // Nesting limit: 512 containers are fine, the 513th is not.
        {nestedArrays(512), nestedArrays(512), {}},
        {nestedArrays(513), "", arrayOfDepth512Failing({{7, "Nested too deep"}})},
        {nestedObjects(512), nestedObjects(512), {}},
    };
}

} // namespace

TEST(QVJsonParser, TextToTreeOrExactErrorTrace) {
    auto* parser = new QVJsonParser();
    for (const ParseCase& c : parseCases()) {
        // Labels failures with at most 60 bytes of input, which keeps the 512-deep cases readable.
        SCOPED_TRACE(c.text ? c.text->substr(0, 60) : "<null>");
        // The sized form lets an embedded NUL count as text, and only the null case goes through
        // the one-argument form.
        cocos2d::Ref* result =
            c.text ? parser->parse(c.text->data(), c.text->size()) : parser->parse(nullptr);
        // An empty expected tree marks a case that must fail and return null.
        if (c.tree.empty()) {
            EXPECT_EQ(result, nullptr);
        } else {
            EXPECT_EQ(dump(result), c.tree);
        }
        // Checked after every case, successes included, so a stale trace from an earlier failure
        // would show up here.
        EXPECT_EQ(jsontest::traceOf(parser->getErrorTrace()), c.errors);
    }
    parser->release();
}

// The form without a length reads a NUL-terminated text, so its NUL is the end.
TEST(QVJsonParser, ATextWithoutALengthEndsAtItsNul) {
    auto* parser = new QVJsonParser();
    // The literal decays to a pointer, so the parser sees only {} and the bytes after the NUL
    // never count as garbage.
    EXPECT_EQ(dump(parser->parse("{}\0garbage")), "{}");
    parser->release();
}

TEST(QVJsonParser, NumbersFillEveryView) {
    auto* parser = new QVJsonParser();
    auto* array = static_cast<cocos2d::__Array*>(parser->parse("[-0.5e+3, 1.5, 3000000000, 0.0]"));
    ASSERT_NE(array, nullptr);
    auto number = [&](int i) { return static_cast<quoveras::QVNumber*>(array->getObjectAtIndex(i)); };
    // -0.5e+3 evaluates as -0.5 × 1000 = -500 in the double view.
    EXPECT_DOUBLE_EQ(number(0)->getDoubleValue(), -500.0);
    EXPECT_FLOAT_EQ(number(1)->getFloatValue(), 1.5f);
    // The int view of 1.5 truncates to 1, while the float view keeps the fraction.
    EXPECT_EQ(number(1)->getIntValue(), 1);
    // Type 4 is the kind that dump prints through the long long view, chosen here because
    // 3000000000 exceeds the 32-bit int range.
    EXPECT_EQ(number(2)->getType(), 4);
    EXPECT_EQ(number(2)->getLongLongValue(), 3000000000LL);
    // The engine's text rule: only "", "0" and "false" read as false.
    EXPECT_TRUE(number(3)->getBoolValue());
    parser->release();
}

TEST(QVJsonParser, DepthLimitCanBeChangedOrSwitchedOff) {
    auto* parser = new QVJsonParser();
    // Limit 2 admits two levels of containers: [[]] parses, and [[[]]] is one level too deep.
    parser->setMaxDepth(2);
    EXPECT_NE(parser->parse("[[]]"), nullptr);
    EXPECT_EQ(parser->parse("[[[]]]"), nullptr);
    // Zero turns the check off, so 600 levels parse.
    parser->setMaxDepth(0);
    EXPECT_NE(parser->parse(nestedArrays(600).c_str()), nullptr);
    // A successful parse leaves the trace null rather than an empty array.
    EXPECT_EQ(parser->getErrorTrace(), nullptr);
    parser->release();
}
