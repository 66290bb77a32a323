/*
 * Checks QVJsonWriter against a table of value trees, each built fresh by a lambda and paired with
 * the exact output text or the exact error trace. It then checks the human-readable layout and the
 * QVJSON wrapper that combines parsing and writing. The wrapper tests show text surviving a
 * parse-and-write round trip byte for byte, and the error trace outliving later successful calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "quoveras/json/QVJSON.h"
#include "quoveras/json/QVJsonWriter.h"
#include "quoveras/json_support.h"

USING_NS_CC;
using jsontest::Trace;
using quoveras::QVNull;
using quoveras::QVNumber;

namespace {

__Dictionary* dictionary(std::initializer_list<std::pair<const char*, Ref*>> members) {
    auto* d = __Dictionary::create();
    for (const auto& [key, value] : members)
        d->setObject(value, key);
    return d;
}

__Array* array(std::initializer_list<Ref*> elements) {
    auto* a = __Array::create();
    for (Ref* e : elements)
        a->addObject(e);
    return a;
}

__String* str(const std::string& text) {
    return __String::create(text);
}

// Builds the tree bottom-up: depth 1 is a lone [], and each further pass wraps the previous value
// in a new one-element array.
Ref* nestedArrays(int depth) {
    Ref* value = __Array::create();
    for (int i = 1; i < depth; ++i)
        value = array({value});
    return value;
}

struct WriteCase {
    const char* name;
    // Called only when the case runs, so every case gets its own tree.
    std::function<Ref*()> make;
    const char* text; // null when writing fails
    Trace errors;
};

// Expected errors run innermost first, then one entry for each enclosing container that gave up,
// then code 4 for the call as a whole.
std::vector<WriteCase> writeCases() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    return {
        {"empty containers",
         [] {
             return array({__Dictionary::create(), __Array::create()});
         },
         "[{},[]]",
         {}},
        {"members in insertion order",
         [] {
             // Keys b, a and c come out in the order they were set, not sorted.
             return dictionary({{"b", str("x")}, {"a", QVNumber::create(2)}, {"c", QVNull::create()}});
         },
         "{\"b\":\"x\",\"a\":2,\"c\":null}",
         {}},
        {"a replaced key moves to the end",
         [] {
             auto* d = dictionary({{"a", QVNumber::create(1)}, {"b", QVNumber::create(2)}});
             // Setting an existing key again moves it to the end, so a comes out behind b.
             d->setObject(QVNumber::create(3), "a");
             return d;
         },
         "{\"b\":2,\"a\":3}",
         {}},
        {"numbers by type",
         [] {
             // Values created from doubles or floats print with six decimals, so 1e10 becomes
             // 10000000000.000000 and -2.5e-7 rounds to -0.000000, while 3000000000 comes from
             // text and prints as an integer.
             return array({QVNumber::create(true), QVNumber::create(false), QVNumber::create(-7),
                           QVNumber::create(str("3000000000")), QVNumber::create(0.5), QVNumber::create(0.1f),
                           QVNumber::create(1.6), QVNumber::create(1e10), QVNumber::create(-2.5e-7)});
         },
         "[true,false,-7,3000000000,0.500000,0.100000,1.600000,10000000000.000000,-0.000000]",
         {}},
        {"numbers from text as they were read",
         [] {
             auto* numbers = __Array::create();
             // Numbers made from text are written back as that text when it is a JSON number,
             // while "true" is written as true and "0x10" as 0.
             for (const char* text :
                  {"1.5", "123.456789", "1E22", "-0", "1e-400", "3000000000", "true", "0x10"})
                 numbers->addObject(QVNumber::create(str(text)));
             return numbers;
         },
         "[1.5,123.456789,1E22,-0,1e-400,3000000000,true,0]",
         {}},
        {"non-finite numbers stay readable",
         [=] {
             // NaN and both infinities, as double or as float, are each written as null.
             return array(
                 {QVNumber::create(nan), QVNumber::create(inf), QVNumber::create(static_cast<float>(-inf))});
         },
         "[null,null,null]",
         {}},
        {"escapes",
         [] {
             return array({str("line\nfeed"), str("q\"b\\s/"), str("\b\f\r\t"),
                           str(std::string("\x1b\x01\x00\x7f", 4))});
         },
         "[\"line\\nfeed\",\"q\\\"b\\\\s/\",\"\\b\\f\\r\\t\",\"\\u001b\\u0001\\u0000\x7f\"]",
         {}},
        {"UTF-8 and slash unchanged",
         [] {
             // Multi-byte UTF-8 and the slash go out unescaped, in keys as well as in values.
             return dictionary({{"h\xc3\xa9/", str("\xe2\x82\xac/\xf0\x9f\x98\x80")}});
         },
         "{\"h\xc3\xa9/\":\"\xe2\x82\xac/\xf0\x9f\x98\x80\"}",
         {}},
        {"512 nested arrays", [] { return nestedArrays(512); }, nullptr, {}},
        // Failures.
        {"top-level string", [] { return str("x"); }, nullptr, {{4, "Not valid type for JSON"}}},
        {"top-level number", [] { return QVNumber::create(1); }, nullptr, {{4, "Not valid type for JSON"}}},
        {"top-level null", [] { return QVNull::create(); }, nullptr, {{4, "Not valid type for JSON"}}},
        {"null pointer", [] { return nullptr; }, nullptr, {{4, "Not valid type for JSON"}}},
        {"engine integer in a dictionary",
         [] {
             // The engine's own __Integer is refused, and the trace then adds the key it sat under
             // and the top-level failure.
             return dictionary({{"ok", QVNumber::create(1)}, {"n", __Integer::create(5)}});
         },
         nullptr,
         {{1, "JSON serialisation not supported"},
          {1, "Unsupported value for key n in object"},
          {4, "Not valid type for JSON"}}},
        {"engine double in an array",
         [] { return array({__Double::create(1.0)}); },
         nullptr,
         {{1, "JSON serialisation not supported"}, {4, "Not valid type for JSON"}}},
        {"integer keys",
         [] {
             auto* d = __Dictionary::create();
             // An intptr_t key makes an integer-keyed dictionary, which the writer rejects.
             d->setObject(QVNumber::create(1), static_cast<intptr_t>(3));
             return array({d});
         },
         nullptr,
         {{1, "JSON object key must be string"}, {4, "Not valid type for JSON"}}},
        {"513 nested arrays",
         [] { return nestedArrays(513); },
         nullptr,
         {{7, "Nested too deep"}, {4, "Not valid type for JSON"}}},
    };
}

} // namespace

TEST(QVJsonWriter, ExactTextOrExactErrorTrace) {
    auto* writer = new quoveras::QVJsonWriter();
    for (const WriteCase& c : writeCases()) {
        SCOPED_TRACE(c.name);
        __String* text = writer->write(c.make());
        // With no expected text, an empty expected trace only requires some output, as for the
        // 512-deep case.
        if (c.text) {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->_string, c.text);
        } else if (c.errors.empty()) {
            EXPECT_NE(text, nullptr);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        // Since one writer is reused, each call must leave exactly its own trace.
        EXPECT_EQ(jsontest::traceOf(writer->getErrorTrace()), c.errors);
    }
    writer->release();
}

TEST(QVJsonWriter, HumanReadableIndentsTwoSpacesPerLevel) {
    auto* writer = new quoveras::QVJsonWriter();
    writer->setHumanReadable(true);
    auto* tree = dictionary({{"a", str("x")}, {"b", array({QVNumber::create(2), __Dictionary::create()})}});
    // Members and elements go on their own lines, indented two spaces per level, with " : "
    // between key and value, and an empty container stays {}.
    EXPECT_EQ(writer->write(tree)->_string, "{\n  \"a\" : \"x\",\n  \"b\" : [\n    2,\n    {}\n  ]\n}");
    writer->release();
}

// Numbers too go back as they were read, fraction and exponent included.
TEST(QVJSON, WritesBackWhatItParsed) {
    const char* text = "{\"s\":\"a\\\"\\\\\\n\xc3\xa9\",\"n\":[true,-3,3000000000,-0,123.456789,1E22,null],"
                       "\"o\":{\"k\":{}}}";
    auto* json = quoveras::QVJSON::create();
    Ref* tree = json->parse(text);
    ASSERT_NE(tree, nullptr);
    __String* written = json->write(tree);
    ASSERT_NE(written, nullptr);
    // Output must match the input byte for byte, escapes, number text and member order included.
    EXPECT_EQ(written->_string, text);
}

TEST(QVJSON, KeepsTheTraceOfTheLastFailedCall) {
    auto* json = quoveras::QVJSON::create();
    EXPECT_EQ(json->parse("[1,]"), nullptr);
    EXPECT_EQ(jsontest::traceOf(json->getErrorTrace()), (Trace{{9, "Trailing comma disallowed in array"}}));
    EXPECT_NE(json->parse("[]"), nullptr);
    // A successful parse keeps the previous failure's trace.
    EXPECT_EQ(jsontest::traceOf(json->getErrorTrace()).size(), 1u);

    quoveras::QVError* error = nullptr;
    EXPECT_EQ(json->writeWithError(dictionary({{"n", __Integer::create(5)}}), &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(jsontest::traceOf(json->getErrorTrace()).back().second, "Not valid type for JSON");
    // The error handed back is the last, outermost entry of the trace.
    EXPECT_EQ(error, json->getErrorTrace()->getLastObject());

    quoveras::QVError* untouched = error;
    // On success the out-parameter is left as it was.
    EXPECT_NE(json->writeWithError(__Array::create(), &untouched), nullptr);
    EXPECT_EQ(untouched, error);
    EXPECT_FALSE(json->isHumanReadable());
}
