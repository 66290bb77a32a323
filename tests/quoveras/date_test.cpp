/*
 * Checks QVDate's calendar setters, its coding and its clock under a fixed local time zone. The
 * fixture's SetUp swaps the TZ variable for a spelled-out rule. Its TearDown puts back the
 * caller's value, or removes it, and each step calls tzset so the C library rereads the zone. The
 * last test uses plain TEST, so it runs in whatever zone is set and puts back the system clock
 * source itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "quoveras/coding/QVCoder.h"
#include "quoveras/date/QVDate.h"

using quoveras::QVDate;

namespace {

// Central European time with its daylight-saving rule, spelled out so no time-zone data is needed.
class QVDateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        _hadZone = old != nullptr;
        if (old) _oldZone = old;
        // POSIX TZ rule: UTC+1, with CEST from the last Sunday of March until 03:00 on the last
        // Sunday of October.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (_hadZone) {
            setenv("TZ", _oldZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // Relies on setDayOfMonth rolling an out-of-range day into the next month, then zeroes the
    // clock fields to land on local midnight.
    static void toNextMidnight(QVDate* date) {
        date->setDayOfMonth(date->getDayOfMonth() + 1);
        date->setHour(0);
        date->setMinute(0);
        date->setSecond(0);
    }

private:
    bool _hadZone = false;
    std::string _oldZone;
};

} // namespace

TEST_F(QVDateTest, DayOutOfRangeRollsIntoTheNextMonthAndDropsTheFraction) {
    QVDate* date = QVDate::dateWithSeconds(1769859296.75); // 31 January 2026, 12:34:56.75 local
    EXPECT_EQ(date->getDayOfMonth(), 31);
    date->setDayOfMonth(32);
    // One day later minus the dropped fraction: 1769859296.75 + 86400 - 0.75 = 1769945696.
    EXPECT_DOUBLE_EQ(date->getSeconds(), 1769945696.0); // 1 February, 12:34:56
    EXPECT_EQ(date->getDayOfMonth(), 1);
}

TEST_F(QVDateTest, NextLocalMidnightOnBothSidesOfTheClockChange) {
    QVDate* winter = QVDate::dateWithSeconds(1774706400); // 28 March 2026, 15:00 CET
    toNextMidnight(winter);
    // Both targets lie 32400 s, nine hours, after their 15:00 start, while the second start is
    // 50400 s after this midnight because the clock jumped an hour in between.
    EXPECT_DOUBLE_EQ(winter->getSeconds(), 1774738800);   // 29 March, 00:00 CET
    QVDate* summer = QVDate::dateWithSeconds(1774789200); // 29 March, 15:00 CEST
    toNextMidnight(summer);
    EXPECT_DOUBLE_EQ(summer->getSeconds(), 1774821600); // 30 March, 00:00 CEST
}

TEST_F(QVDateTest, CodesSecondsAndForgetsOldCalendarFields) {
    QVDate* date = QVDate::dateWithSeconds(1769859296.75);
    EXPECT_EQ(date->getDayOfMonth(), 31);

    auto* coder = new quoveras::QVCoder();
    QVDate::dateWithSeconds(1783159200.5)->encode(coder); // 4 July 2026
    date->decode(coder);
    EXPECT_DOUBLE_EQ(date->getSeconds(), 1783159200.5);
    EXPECT_EQ(date->getDayOfMonth(), 4);

    auto* empty = new quoveras::QVCoder();
    // Decoding a coder that holds no date keeps the current seconds, and null coders are tolerated
    // both ways.
    date->decode(empty);
    EXPECT_DOUBLE_EQ(date->getSeconds(), 1783159200.5);
    date->decode(nullptr);
    date->encode(nullptr);
    coder->release();
    empty->release();
}

TEST_F(QVDateTest, NowIsTheSystemTime) {
    double before = static_cast<double>(std::time(nullptr));
    double now = QVDate::date()->getSeconds();
    EXPECT_GE(now, before);
    EXPECT_LT(now, before + 5);
    EXPECT_NEAR(QVDate::create()->getSeconds(), now, 5);
}

TEST(QVDateClock, EveryNowReadsTheReplaceableClock) {
    QVDate::setTimeSource([] { return 1781555400.25; });
    EXPECT_DOUBLE_EQ(QVDate::now(), 1781555400.25);
    EXPECT_DOUBLE_EQ(QVDate::date()->getSeconds(), 1781555400.25);
    QVDate::setTimeSource(nullptr);
    const double system = static_cast<double>(std::time(nullptr));
    EXPECT_NEAR(QVDate::now(), system, 2.0);
    // Drains the engine's current autorelease pool, releasing what this test put into it.
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
}
