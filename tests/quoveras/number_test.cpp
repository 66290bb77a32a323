/*
 * Tests QVNumber, a number that keeps a type code and can be read as bool, int, float, double or
 * long long, and tests QVNull. Every creator and setter is checked against all six readings at
 * once through expectViews. The creators show the type codes: 0 for bool, 1 for int, 2 for float,
 * 3 for double, and 4 for text whose integer does not fit in an int. Text is typed and read by its
 * leading integer. getIntegerAsWritten reports separately whether the text was a plain integer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>

#include "quoveras/json/QVNull.h"
#include "quoveras/json/QVNumber.h"

using quoveras::QVNumber;

namespace {

// Expected values for each of a number's six readings.
struct Views {
    int type;
    bool b;
    int i;
    float f;
    double d;
    long long ll;
};

// Checks every view at once, so a creator or setter must keep all of them in step.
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
    // A bool is type 0, but its numeric views read 1 or 0.
    expectViews(QVNumber::create(true), {0, true, 1, 1.0f, 1.0, 1});
    expectViews(QVNumber::create(false), {0, false, 0, 0.0f, 0.0, 0});
    expectViews(QVNumber::create(-7), {1, true, -7, -7.0f, -7.0, -7});
    expectViews(QVNumber::create(2.75f), {2, true, 2, 2.75f, 2.75, 2});
    // Integer views of a double truncate toward zero: -2.75 gives -2.
    expectViews(QVNumber::create(-2.75), {3, true, -2, -2.75f, -2.75, -2});
    expectViews(QVNumber::create(0.0), {3, false, 0, 0.0f, 0.0, 0});
}

TEST(QVNumber, SettersChangeTypeAndViews) {
    QVNumber* n = QVNumber::create(true);
    n->setFloatValue(-1.5f);
    expectViews(n, {2, true, -1, -1.5f, -1.5, -1});
    n->setDoubleValue(1e10);
    // 1e10 exceeds the int range, so the int view saturates at INT_MAX while the long long view
    // holds it exactly.
    expectViews(n, {3, true, INT_MAX, 1e10f, 1e10, 10000000000LL});
    n->setIntValue(0);
    expectViews(n, {1, false, 0, 0.0f, 0.0, 0});
}

TEST(QVNumber, OutOfRangeAndNanTruncateSafely) {
    // Out-of-range doubles saturate at the bounds of the target type; NaN reads as 0.
    EXPECT_EQ(QVNumber::create(-1e300)->getIntValue(), INT_MIN);
    EXPECT_EQ(QVNumber::create(1e300)->getLongLongValue(), LLONG_MAX);
    QVNumber* nan = QVNumber::create(std::nan(""));
    EXPECT_EQ(nan->getIntValue(), 0);
    EXPECT_EQ(nan->getLongLongValue(), 0);
}

// QVNull is told apart by its class alone, and it is not a QVNumber.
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
    // "1.5" and "1e10" stay type 1 with integer views of 1, from their leading digits.
    // "3000000000" needs type 4, and its int view keeps the low 32 bits: 3000000000-4294967296 =
    // -1294967296.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        expectViews(QVNumber::create(cocos2d::__String::create(c.text)), c.views);
    }
    // Null text gives the same views as create().
    expectViews(QVNumber::create(static_cast<cocos2d::__String*>(nullptr)), {1, false, 0, 0.0f, 0.0, 0});
}

// An integer read from outside (a save, a server's answer) must be written as one, in digits: its
// views may say otherwise (the int view of 1E00 is 1, the double view of 1e-400 is 0).
TEST(QVNumber, AnIntegerIsJudgedOnTheNumberAsWritten) {
    const std::optional<double> none;
    const struct {
        const char* text;
        std::optional<double> integer;
    } texts[] = {
        {"0", 0},
        {"-0", 0},
        {"12", 12},
        {"-4294967196", -4294967196.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"1E00", none},
        {"2e9", none},
        {"1.50e1", none},
        {"100.0", none},
        {"100.5", none},
        {"1e999", none},
        {"1e-400", none},
        {"-1e-400", none},
        {"true", none},
        {"false", none},
        {"12abc", none},
        {" 7", none},
        {"", none},
        {"-", none},
    };
    // Only an optional minus and digits count; exponents, decimal points, spaces, trailing
    // letters, booleans and empty text give no value, and "-0" gives 0.
    for (const auto& c : texts)
        EXPECT_EQ(QVNumber::create(cocos2d::__String::create(c.text))->getIntegerAsWritten(), c.integer)
            << c.text;

    // A number made from a value counts when it is whole and finite and not a bool.
    EXPECT_EQ(QVNumber::create(3)->getIntegerAsWritten(), 3);
    EXPECT_EQ(QVNumber::create(-2.0)->getIntegerAsWritten(), -2);
    EXPECT_EQ(QVNumber::create(4.0f)->getIntegerAsWritten(), 4);
    for (QVNumber* other : {QVNumber::create(2.5f), QVNumber::create(std::nan("")),
                            QVNumber::create(HUGE_VAL), QVNumber::create(true)})
        EXPECT_EQ(other->getIntegerAsWritten(), none);
}
