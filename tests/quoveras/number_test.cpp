#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "quoveras/json/QVNull.h"
#include "quoveras/json/QVNumber.h"

using quoveras::QVNumber;

namespace {

struct Views {
    int type;
    bool b;
    int i;
    float f;
    double d;
    long long ll;
};

void expectViews(const QVNumber* n, const Views& v) {
    EXPECT_EQ(n->getType(), v.type);
    EXPECT_EQ(n->getBoolValue(), v.b);
    EXPECT_EQ(n->getIntValue(), v.i);
    EXPECT_FLOAT_EQ(n->getFloatValue(), v.f);
    EXPECT_DOUBLE_EQ(n->getDoubleValue(), v.d);
    EXPECT_EQ(n->getLongLongValue(), v.ll);
}

} // namespace

TEST(QVNumber, EveryCreateFillsEveryView) {
    expectViews(QVNumber::create(), {1, false, 0, 0.0f, 0.0, 0});
    expectViews(QVNumber::create(true), {0, true, 1, 1.0f, 1.0, 1});
    expectViews(QVNumber::create(false), {0, false, 0, 0.0f, 0.0, 0});
    expectViews(QVNumber::create(-7), {1, true, -7, -7.0f, -7.0, -7});
    expectViews(QVNumber::create(2.75f), {2, true, 2, 2.75f, 2.75, 2});
    expectViews(QVNumber::create(-2.75), {3, true, -2, -2.75f, -2.75, -2});
    expectViews(QVNumber::create(0.0), {3, false, 0, 0.0f, 0.0, 0});
}

TEST(QVNumber, SettersChangeTypeAndViews) {
    QVNumber* n = QVNumber::create(true);
    n->setFloatValue(-1.5f);
    expectViews(n, {2, true, -1, -1.5f, -1.5, -1});
    n->setDoubleValue(1e10);
    expectViews(n, {3, true, INT_MAX, 1e10f, 1e10, 10000000000LL});
    n->setIntValue(0);
    expectViews(n, {1, false, 0, 0.0f, 0.0, 0});
}

TEST(QVNumber, OutOfRangeAndNanTruncateSafely) {
    EXPECT_EQ(QVNumber::create(-1e300)->getIntValue(), INT_MIN);
    EXPECT_EQ(QVNumber::create(1e300)->getLongLongValue(), LLONG_MAX);
    QVNumber* nan = QVNumber::create(std::nan(""));
    EXPECT_EQ(nan->getIntValue(), 0);
    EXPECT_EQ(nan->getLongLongValue(), 0);
}

TEST(QVNull, IsRecognisedByItsClass) {
    cocos2d::Ref* value = quoveras::QVNull::create();
    EXPECT_NE(dynamic_cast<quoveras::QVNull*>(value), nullptr);
    EXPECT_EQ(dynamic_cast<QVNumber*>(value), nullptr);
}

TEST(QVNumber, FromTextTypesByWhatTheIntegerNeeds) {
    struct TextCase {
        const char* text;
        Views views;
    };
    const TextCase cases[] = {
        {"true", {0, true, 0, 0.0f, 0.0, 0}},
        {"false", {0, false, 0, 0.0f, 0.0, 0}},
        {"0", {1, false, 0, 0.0f, 0.0, 0}},
        {"12", {1, true, 12, 12.0f, 12.0, 12}},
        {"1.5", {1, true, 1, 1.5f, 1.5, 1}},
        {"1e10", {1, true, 1, 1e10f, 1e10, 1}},
        {"-5", {1, true, -5, -5.0f, -5.0, -5}},
        {"3000000000", {4, true, -1294967296, 3e9f, 3e9, 3000000000LL}},
        {"4294967296", {4, true, 0, 4294967296.0f, 4294967296.0, 4294967296LL}},
        // Beyond 64 bits the integer views saturate, then keep their low bits, as the C library's
        // conversions do on this platform where they are defined.
        {"123456789012345678901234567890", {4, true, -1, 1.2345679e29f, 1.2345678901234568e29, LLONG_MAX}},
        {"-123456789012345678901234567890", {4, true, 0, -1.2345679e29f, -1.2345678901234568e29, LLONG_MIN}},
        {"1e999", {1, true, 1, HUGE_VALF, HUGE_VAL, 1}},
        {"1e-400", {1, true, 1, 0.0f, 0.0, 1}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        expectViews(QVNumber::create(cocos2d::__String::create(c.text)), c.views);
    }
    expectViews(QVNumber::create(static_cast<cocos2d::__String*>(nullptr)), {1, false, 0, 0.0f, 0.0, 0});
}

// A limit must be a whole number: judged on the text, 1e-400 is none although its double view is 0,
// and 1.50e1 is one although it has a point. A saved integer must also be written as the game
// writes one, digits alone.
TEST(QVNumber, WholenessIsJudgedOnTheNumberAsWritten) {
    const struct {
        const char* text;
        bool whole;
        bool integer;
    } texts[] = {
        {"0", true, true},
        {"-0", true, true},
        {"12", true, true},
        {"123456789012345678901234567890", true, true},
        {"1E00", true, false},
        {"1.50e1", true, false},
        {"100e-2", true, false},
        {"0e-400", true, false},
        {"0.000e-99999999999999999999", true, false},
        {"1e10", true, false},
        {"1e999", true, false},
        {"100.0", true, false},
        {"1e-400", false, false},
        {"-1e-400", false, false},
        {"15e-1", false, false},
        {"1.5", false, false},
        {"1440.0000000000000000001", false, false},
        {"1e-99999999999999999999", false, false},
        {"true", false, false},
        {"false", false, false},
        {"12abc", false, false},
    };
    for (const auto& c : texts) {
        QVNumber* number = QVNumber::create(cocos2d::__String::create(c.text));
        EXPECT_EQ(number->isWholeNumber(), c.whole) << c.text;
        EXPECT_EQ(number->isIntegerAsWritten(), c.integer) << c.text;
    }

    for (QVNumber* whole : {QVNumber::create(3), QVNumber::create(-2.0), QVNumber::create(4.0f)}) {
        EXPECT_TRUE(whole->isWholeNumber());
        EXPECT_TRUE(whole->isIntegerAsWritten());
    }
    for (QVNumber* other : {QVNumber::create(2.5f), QVNumber::create(std::nan("")),
                            QVNumber::create(HUGE_VAL), QVNumber::create(true)}) {
        EXPECT_FALSE(other->isWholeNumber());
        EXPECT_FALSE(other->isIntegerAsWritten());
    }
}
