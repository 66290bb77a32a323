/*
 * Exercises the engine's text object, its variant Value and its retaining Map through their public
 * calls. Text cases pin how text reads as numbers and booleans, long and multibyte formatting, and
 * equality. Value cases pin each conversion, deep copies of nested containers and what a move
 * leaves behind. Map cases count live TrackedRef objects after draining the autorelease pool, so
 * only the map's own references keep objects alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "tracked_ref.h"

USING_NS_CC;

TEST(String, NumericAndBooleanViews) {
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
    };
    // Numbers come from the leading text and stop at the first other character ("-12abc" gives
    // -12, " 7" gives 7); only empty text, "0" and "false" read as false, so "0.0" and "abc" are
    // true.
    const Case cases[] = {
        {"", 0, 0.0f, false},     {"0", 0, 0.0f, false}, {"false", 0, 0.0f, false},
        {"true", 0, 0.0f, true},  {"1", 1, 1.0f, true},  {"-12abc", -12, -12.0f, true},
        {"2.75", 2, 2.75f, true}, {" 7", 7, 7.0f, true}, {"0.0", 0, 0.0f, true},
        {"abc", 0, 0.0f, true},
    };
    for (const auto& c : cases) {
        auto* s = __String::create(c.text);
        EXPECT_EQ(s->intValue(), c.i) << c.text;
        EXPECT_FLOAT_EQ(s->floatValue(), c.f) << c.text;
        EXPECT_DOUBLE_EQ(s->doubleValue(), static_cast<double>(c.f)) << c.text;
        EXPECT_EQ(s->boolValue(), c.b) << c.text;
    }
    // Ties uintValue to whatever std::atoi gives, cast to unsigned, rather than to a fixed number.
    EXPECT_EQ(__String::create("4000000000")->uintValue(),
              static_cast<unsigned int>(std::atoi("4000000000")));
}

TEST(String, FormattingComparisonAndEquality) {
    auto* s = __String::createWithFormat("%d_%d", 3, 7);
    EXPECT_STREQ(s->getCString(), "3_7");
    EXPECT_EQ(s->length(), 3);
    EXPECT_EQ(s->compare("3_7"), 0);
    EXPECT_LT(s->compare("4"), 0);
    EXPECT_EQ(s->m_sString, "3_7");

    // 5000 characters plus '!' must come back as 5001, so formatted text is not cut at a fixed
    // buffer size.
    std::string longText(5000, 'x');
    EXPECT_EQ(__String::createWithFormat("%s!", longText.c_str())->length(), 5001);
    EXPECT_TRUE(s->initWithFormat("%s", "ไทย 中文"));
    EXPECT_STREQ(s->getCString(), "ไทย 中文");

    EXPECT_TRUE(s->isEqual(__String::create("ไทย 中文")));
    EXPECT_FALSE(s->isEqual(__String::create("other")));
    EXPECT_FALSE(s->isEqual(__Integer::create(1)));
    EXPECT_FALSE(s->isEqual(nullptr));

    // A copy owns its own text: appending to it leaves the source unchanged.
    __String copy(*s);
    copy.m_sString += "!";
    EXPECT_STREQ(copy.getCString(), "ไทย 中文!");
    EXPECT_STREQ(s->getCString(), "ไทย 中文");
    auto* cloned = s->clone();
    EXPECT_NE(cloned, s);
    EXPECT_TRUE(cloned->isEqual(s));
}

TEST(Value, ConversionsBetweenTypes) {
    struct Case {
        Value value;
        Value::Type type;
        int i;
        double d;
        bool b;
        const char* s;
    };
    // Numeric reads truncate toward zero (1.5 gives 1, -2.25 gives -2) and 1e300 reads as the
    // largest int; floats print with 7 decimals and doubles with 16. Unlike the text object, empty
    // STRING text reads as true, and a VECTOR reads as 0 and false.
    const Case cases[] = {
        {Value(), Value::Type::NONE, 0, 0.0, false, ""},
        {Value(static_cast<unsigned char>(65)), Value::Type::BYTE, 65, 65.0, true, "65"},
        {Value(-3), Value::Type::INTEGER, -3, -3.0, true, "-3"},
        {Value(7u), Value::Type::UNSIGNED, 7, 7.0, true, "7"},
        {Value(1.5f), Value::Type::FLOAT, 1, 1.5, true, "1.5000000"},
        {Value(-2.25), Value::Type::DOUBLE, -2, -2.25, true, "-2.2500000000000000"},
        {Value(1e300), Value::Type::DOUBLE, 2147483647, 1e300, true, nullptr},
        {Value(true), Value::Type::BOOLEAN, 1, 1.0, true, "true"},
        {Value(false), Value::Type::BOOLEAN, 0, 0.0, false, "false"},
        {Value("12.5x"), Value::Type::STRING, 12, 12.5, true, "12.5x"},
        {Value("0"), Value::Type::STRING, 0, 0.0, false, "0"},
        {Value("false"), Value::Type::STRING, 0, 0.0, false, "false"},
        {Value(""), Value::Type::STRING, 0, 0.0, true, ""},
        {Value(ValueVector{Value(1)}), Value::Type::VECTOR, 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.asString());
        EXPECT_EQ(c.value.getType(), c.type);
        EXPECT_EQ(c.value.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.d);
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.d));
        EXPECT_EQ(c.value.asBool(), c.b);
        if (c.s) {
            EXPECT_EQ(c.value.asString(), c.s);
        }
    }
    EXPECT_TRUE(Value::Null.isNull());
}

TEST(Value, ContainersCopyDeeplyAndMoveOut) {
    ValueMap map;
    map["list"] = ValueVector{Value(1), Value("two")};
    map["name"] = "ชื่อ";
    Value original(map);
    Value copy = original;
    // Growing the copy's nested list leaves the original's at two, so copying a Value copies its
    // containers.
    copy.asValueMap()["list"].asValueVector().push_back(Value(3.0));
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 3u);
    EXPECT_NE(copy, original);
    copy.asValueMap()["list"].asValueVector().pop_back();
    EXPECT_EQ(copy, original);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull()); // NOLINT(bugprone-use-after-move): moved-from values are NONE
    EXPECT_EQ(moved.asValueMap().at("name").asString(), "ชื่อ");

    // A const scalar asked for a container gives an empty one; the non-const call on a scalar
    // below turns the value into a VECTOR.
    const Value scalar(5);
    EXPECT_TRUE(scalar.asValueMap().empty());
    EXPECT_TRUE(scalar.asValueVector().empty());
    Value filled(5);
    filled.asValueVector().push_back(Value(1));
    EXPECT_EQ(filled.getType(), Value::Type::VECTOR);

    ValueMapIntKey byInt{{3, Value("three")}};
    EXPECT_EQ(Value(byInt).asIntKeyMap().at(3).asString(), "three");
}

TEST(Map, RetainsAndReplaces) {
    {
        Map<std::string, TrackedRef*> map;
        auto* first = TrackedRef::create();
        map.insert("a", first);
        map.insert("b", TrackedRef::create());
        map.insert("a", first); // same object again: kept
        drainAutoreleasePool();
        EXPECT_EQ(TrackedRef::alive, 2);
        EXPECT_EQ(map.at("a"), first);
        EXPECT_EQ(map.at("none"), nullptr);
        EXPECT_EQ(map.size(), 2);

        // Replacing "a" with a new object releases the first, so the count stays at two.
        map.insert("a", TrackedRef::create());
        drainAutoreleasePool();
        EXPECT_EQ(TrackedRef::alive, 2);
        EXPECT_EQ(map.keys(map.at("b")), std::vector<std::string>{"b"});
        // erase returns how many entries went, and erasing "b" releases the last reference to it.
        EXPECT_EQ(map.erase("b"), 1u);
        EXPECT_EQ(map.erase("b"), 0u);
        EXPECT_EQ(TrackedRef::alive, 1);
        EXPECT_NE(map.find("a"), map.end());

        // The copy holds its own reference to "a", so clearing the source frees nothing until the
        // copy leaves scope.
        Map<std::string, TrackedRef*> copy(map);
        map.clear();
        EXPECT_EQ(TrackedRef::alive, 1);
    }
    EXPECT_EQ(TrackedRef::alive, 0);
}
