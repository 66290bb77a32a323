/*
 * Checks the daily video allowance kept on the player's record: the store and lucky-spin video
 * counts, their cool-downs, the gift-box counters, and the reset at local midnight that clears
 * them. Every test runs under a fixed clock and a time zone given as a POSIX rule, so each
 * midnight is an exact instant. Tests move the clock with set and advance and switch zones partway
 * through. DailyVideosTest works on a bare QVGameUser, sometimes with an online configuration
 * handed to the native bridge. DailyAllowanceTest goes through the DataSource singleton and the
 * DailyVideos wrapper, whose answers must match the record's own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordsSupport.h"
#include "engine/temp_dir.h"
#include "game/records/DailyVideos.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "services/bridge/NativeBridge.h"
#include "services/online/QVSocialOnlineConfig.h"

USING_NS_CC;

namespace {

// Zones as POSIX rules: Central Europe, New York, Tokyo.
const char* const kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
const char* const kNewYork = "EST5EDT,M3.2.0,M11.1.0";
const char* const kTokyo = "JST-9";

// kJune15At2030Utc lies 5400 seconds (an hour and a half) before kJune16MidnightCest, so each
// fixture starts on the evening before the first reset.
constexpr double kJune15At2030Utc = 1781555400;       // 22:30 in Central Europe
constexpr double kJune16MidnightCest = 1781560800;    // 22:00 UTC on the 15th
// New York's midnight comes 21600 seconds (six hours) after the Central European one, and Tokyo's
// next midnight comes 39600 seconds after New York's.
constexpr double kJune16MidnightNewYork = 1781582400; // 04:00 UTC on the 16th
constexpr double kJune17MidnightTokyo = 1781622000;   // 15:00 UTC on the 16th
// The two year-end instants are 86401 seconds apart: one second to the new year, then a whole day
// to 2 January.
constexpr double kNewYearsEveLastSecondCet = 1798757999;
constexpr double kJanuary2MidnightCet = 1798844400;

} // namespace

class DailyVideosTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The user is retained so it outlives the pool clear in TearDown; the release there
        // balances this retain.
        user = QVGameUser::create();
        user->retain();
    }
    void TearDown() override {
        // The bridge is detached from the configuration before the fixture drops its reference, so
        // no later test reaches this one's configuration through the bridge.
        NativeBridge::setOnlineConfig(nullptr);
        CC_SAFE_RELEASE(onlineConfig);
        user->release();
        // Clearing the current pool disposes of the objects that create() or autorelease() handed
        // to it during the test, such as the players made in the loops.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // The online configuration as the server sent it.
    void useOnlineConfig(const std::string& json) {
        // A second call drops the previous configuration before decoding the next, so only the
        // last JSON given is in force.
        CC_SAFE_RELEASE(onlineConfig);
        onlineConfig = new QVSocialOnlineConfig();
        onlineConfig->decode(coderFromJson(json));
        NativeBridge::setOnlineConfig(onlineConfig);
    }

    // Leaves a day's usage that a reset must visibly undo: 3 store videos, 2 lucky-spin videos and
    // 4 opened gift boxes, with both cool-downs running and the gift box's video count at 2.
    void watchTodaysVideos() {
        user->addShopVideoCount(3);
        user->startShopVideoCoolTime();
        user->addRouletteVideoPlayCount(2);
        user->startRouletteVideoCoolTime();
        user->setOpenGiftBoxCount(4);
        user->setVideoCountOfGiftBox(2);
    }
    // After a reset every daily counter and both cool-down end times must read zero, while the
    // gift box's video count keeps the 2 that watchTodaysVideos set.
    void expectCountersCleared() {
        EXPECT_EQ(user->getShopVideoAdsCount(), 0);
        EXPECT_EQ(user->getShopVideoAdsCoolTimes(), 0);
        EXPECT_EQ(user->getRouletteVideoAdsPlayCount(), 0);
        EXPECT_EQ(user->getRouletteVideoAdsCoolTimes(), 0);
        EXPECT_EQ(user->getOpenGiftBoxCount(), 0);
        EXPECT_EQ(user->getVideoCountOfGiftBox(), 2); // kept across days
    }

    // Members are built before SetUp runs, so the zone and the clock already hold when SetUp
    // creates the user.
    ScopedTimeZone zone{kCentralEurope};
    FixedClock clock{kJune15At2030Utc};
    QVGameUser* user = nullptr;
    QVSocialOnlineConfig* onlineConfig = nullptr;
};

TEST_F(DailyVideosTest, CountersClearAtLocalMidnight) {
    // A new player's first check resets at once.
    EXPECT_TRUE(user->checkDailyReset());
    // After the first reset, scheduling at 20:30 UTC (22:30 local) picks the coming local
    // midnight, 22:00 UTC, 5400 seconds later.
    user->scheduleNextDailyReset();
    EXPECT_EQ(user->getVideoAdCoolTimeOfDay(), kJune16MidnightCest);

    watchTodaysVideos();
    // One second before midnight no reset is due and the counts stay; at the midnight instant
    // itself the reset is due, so the boundary is inclusive.
    clock.set(kJune16MidnightCest - 1);
    EXPECT_FALSE(user->checkDailyReset());
    EXPECT_EQ(user->getShopVideoAdsCount(), 3);
    EXPECT_EQ(user->getRouletteVideoAdsPlayCount(), 2);
    EXPECT_EQ(user->getOpenGiftBoxCount(), 4);

    clock.set(kJune16MidnightCest);
    EXPECT_TRUE(user->checkDailyReset());
    expectCountersCleared();
}

TEST_F(DailyVideosTest, NextMidnightAcrossTheEndOfTheYear) {
    // From the last second of the year the next midnight is one second away; after the reset
    // there, the next one is 86400 seconds later, on 2 January.
    clock.set(kNewYearsEveLastSecondCet);
    user->scheduleNextDailyReset();
    EXPECT_EQ(user->getVideoAdCoolTimeOfDay(), kNewYearsEveLastSecondCet + 1);
    clock.advance(1);
    EXPECT_TRUE(user->checkDailyReset());
    user->scheduleNextDailyReset();
    EXPECT_EQ(user->getVideoAdCoolTimeOfDay(), kJanuary2MidnightCet);
}

TEST_F(DailyVideosTest, ResetTimeStaysPutWhenTheZoneChangesAndTheNextFollowsTheNewZone) {
    // The reset time is fixed when it is scheduled in Central Europe; moving to New York leaves it
    // at the Central European midnight, not six hours later.
    user->scheduleNextDailyReset();
    ScopedTimeZone::set(kNewYork);
    watchTodaysVideos();
    clock.set(kJune16MidnightCest - 1);
    EXPECT_FALSE(user->checkDailyReset());
    clock.set(kJune16MidnightCest);
    EXPECT_TRUE(user->checkDailyReset());
    // Scheduling again in New York at 22:00 UTC on the 15th (18:00 there) picks New York's
    // midnight, 04:00 UTC on the 16th.
    user->scheduleNextDailyReset();
    EXPECT_EQ(user->getVideoAdCoolTimeOfDay(), kJune16MidnightNewYork);

    // Flying east: the next scheduling picks the new zone's midnight.
    ScopedTimeZone::set(kTokyo);
    // Sixty seconds before New York's midnight it is already 12:59 on the 16th in Tokyo, so the
    // next midnight there is that of the 17th, at 15:00 UTC on the 16th.
    clock.set(kJune16MidnightNewYork - 60);
    user->scheduleNextDailyReset();
    EXPECT_EQ(user->getVideoAdCoolTimeOfDay(), kJune17MidnightTokyo);
}

TEST_F(DailyVideosTest, MovingTheResetTimeOnNeverSkipsADueReset) {
    // No reset is due at this point, so scheduling again further down only sets the time and
    // leaves the counts alone.
    user->scheduleNextDailyReset();
    watchTodaysVideos();

    // Not due: the counters stay.
    user->scheduleNextDailyReset();
    EXPECT_EQ(user->getShopVideoAdsCount(), 3);

    // The play screen moves the reset time on without asking first.
    clock.set(kJune16MidnightCest + 3600);
    // An hour after the missed midnight, scheduleNextDailyReset resets first and then schedules
    // from the new day: the counters clear and the next reset is the following midnight, 86400
    // seconds later.
    user->scheduleNextDailyReset();
    expectCountersCleared();
    EXPECT_EQ(user->getVideoAdCoolTimeOfDay(), kJune16MidnightCest + 86400);
}

TEST_F(DailyVideosTest, LuckySpinVideosWaitForTheirCoolDownAndStopAtTheDailyMaximum) {
    EXPECT_TRUE(user->canPlayRouletteVideo());
    user->addRouletteVideoPlayCount(1);
    user->startRouletteVideoCoolTime();
    EXPECT_EQ(user->getRouletteVideoAdsCoolTimes(), kJune15At2030Utc + 600); // 10 minutes by default
    // At 599 seconds the cool-down still holds; at 600 it has ended, so its end instant already
    // counts as passed.
    clock.advance(599);
    EXPECT_FALSE(user->canPlayRouletteVideo());
    clock.advance(1);
    EXPECT_TRUE(user->canPlayRouletteVideo());

    // Adding 20 to a count of 1 stops at the daily maximum of 8 instead of reaching 21; raising
    // the maximum to 10 lets a video play again.
    user->addRouletteVideoPlayCount(20);
    EXPECT_EQ(user->getRouletteVideoAdsPlayCount(), 8);
    EXPECT_FALSE(user->canPlayRouletteVideo());
    user->setRouletteVideoAdsMaxCount(10);
    EXPECT_TRUE(user->canPlayRouletteVideo());

    // The online cool-downs are given in minutes: 3 gives 180 seconds and 5 gives 300, counted
    // from the clock, which is now 600 seconds past the start.
    useOnlineConfig(R"({"RouletteVideoAdCoolTime": 3, "ShopVideoAdCoolTime": 5})");
    user->startRouletteVideoCoolTime();
    EXPECT_EQ(user->getRouletteVideoAdsCoolTimes(), kJune15At2030Utc + 600 + 180);
    user->startShopVideoCoolTime();
    EXPECT_EQ(user->getShopVideoAdsCoolTimes(), kJune15At2030Utc + 600 + 300);
    // The store's cool-down has just started, so no store video may play even though none has been
    // counted.
    EXPECT_FALSE(user->canPlayShopVideo());
}

// The limits read where the record keeps them: the menu's question and the dialogs' allowance both
// follow a change there.
class TwoVideosADay : public QVGameUser {
public:
    // Only the getters are overridden, so any rule that reads its limit through them sees 2 and
    // reports used up after the second video.
    int getRouletteVideoAdsMaxCount() const override { return 2; }
    int getShopVideoAdsMaxCount() const override { return 2; }
};

TEST_F(DailyVideosTest, TheRecordsQuestionsAndTheAllowanceAnswerFromOneRule) {
    // Each case pairs a DailyVideos kind with the QVGameUser members that count it, so one loop
    // checks both kinds through member pointers.
    struct Case {
        DailyVideos::Kind kind;
        bool (QVGameUser::*canPlay)() const;
        void (QVGameUser::*count)(int);
        void (QVGameUser::*startCoolDown)();
    };
    const Case cases[] = {
        {DailyVideos::Kind::kStore, &QVGameUser::canPlayShopVideo, &QVGameUser::addShopVideoCount,
         &QVGameUser::startShopVideoCoolTime},
        {DailyVideos::Kind::kLuckySpin, &QVGameUser::canPlayRouletteVideo,
         &QVGameUser::addRouletteVideoPlayCount, &QVGameUser::startRouletteVideoCoolTime},
    };
    using State = DailyVideos::State;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Autoreleased, each player is disposed of by the pool clear in TearDown.
        QVGameUser* player = new TwoVideosADay();
        player->autorelease();
        // Every check asks both DailyVideos::stateOf and the record's canPlay method; they must
        // agree, with canPlay true exactly when the state is ready.
        const auto expectAnswer = [&](State expected) {
            EXPECT_EQ(DailyVideos::stateOf(*player, c.kind), expected);
            EXPECT_EQ(((*player).*c.canPlay)(), expected == State::kReady);
        };
        for (int video = 1; video <= 2; ++video) {
            expectAnswer(State::kReady);
            ((*player).*c.count)(1);
            ((*player).*c.startCoolDown)();
            // After the first video the cool-down holds; after the second the limit of 2 is
            // reached, and the state reads used up even though a cool-down is also running.
            // Advancing 600 seconds then passes the default cool-down.
            expectAnswer(video < 2 ? State::kCoolingDown : State::kUsedUp);
            clock.advance(600);
        }
        expectAnswer(State::kUsedUp);
    }
}

TEST_F(DailyVideosTest, StoreVideosStopAtEightOrALowerOnlineDailyMaximum) {
    struct Case {
        const char* config;
        int maximum;
    };
    // With no configuration the limit is 8; an online 5 lowers it; an online 12 is held to 8, so
    // the online value can only lower the limit.
    const Case cases[] = {
        {nullptr, 8}, {R"({"ShopVideoAdPlayMaxNumber": 5})", 5}, {R"({"ShopVideoAdPlayMaxNumber": 12})", 8}};
    for (const auto& c : cases) {
        if (c.config) useOnlineConfig(c.config);
        QVGameUser* player = QVGameUser::create();
        EXPECT_EQ(player->getShopVideoAdsMaxCount(), c.maximum);
        // Counting one video fewer than the maximum leaves one to play; adding 5 more then stops
        // exactly at the maximum.
        for (int video = 1; video < c.maximum; ++video)
            player->addShopVideoCount(1);
        EXPECT_TRUE(player->canPlayShopVideo()) << c.maximum;
        player->addShopVideoCount(5);
        EXPECT_EQ(player->getShopVideoAdsCount(), c.maximum);
        EXPECT_FALSE(player->canPlayShopVideo()) << c.maximum;
    }
}

TEST_F(DailyVideosTest, GiftBoxCountersNeverGoBelowZero) {
    user->addOpenGiftBoxCount(1);
    // Subtracting 3 from 1 stops at 0 instead of going negative; the gift box's video count below
    // does the same with 2 minus 5.
    user->addOpenGiftBoxCount(-3);
    EXPECT_EQ(user->getOpenGiftBoxCount(), 0);
    user->addVideoCountOfGiftBox(2);
    EXPECT_EQ(user->getVideoCountOfGiftBox(), 2);
    user->addVideoCountOfGiftBox(-5);
    EXPECT_EQ(user->getVideoCountOfGiftBox(), 0);
}

// A clock that was wrong when a video was watched, then set right, or a clock set back since,
// leaves times ahead, by hours or by years. They are held to what the rules can set, a cool-down of
// a day and the next reset a day (and the hour a change of clocks adds) ahead, so the videos and the
// day's gift boxes come back within a day; quietly, as nothing in them is unreadable. A time before
// any clock's start is damage.
TEST_F(DailyVideosTest, SavedTimesFurtherAheadThanTheRulesAllowAreHeldToTheirRange) {
    // Expected loads: cool-downs are held to now plus a day and the reset to now plus 25 hours.
    // Past times stay as they were saved. Only a negative time, earlier than any clock's start, is
    // set to 0 and reported as damage under "user/<key>".
    constexpr double kHour = 60 * 60;
    constexpr double kDay = 24 * kHour;
    constexpr double kYears = 3 * 365 * kDay;
    constexpr double kNow = kJune15At2030Utc;
    const struct Case {
        const char* key;
        double saved;
        double loaded;
        bool damaged;
    } cases[] = {
        {"ShopVideoAdsCoolTimes", kNow + kYears, kNow + kDay, false},
        {"ShopVideoAdsCoolTimes", kNow + kDay + 2 * kHour, kNow + kDay, false},
        {"ShopVideoAdsCoolTimes", kNow + kDay, kNow + kDay, false},
        {"ShopVideoAdsCoolTimes", kNow - kYears, kNow - kYears, false},
        {"ShopVideoAdsCoolTimes", -5, 0, true},
        {"RouletteVideoAdsCoolTimes", kNow + kYears, kNow + kDay, false},
        {"RouletteVideoAdsCoolTimes", kNow + 600, kNow + 600, false},
        {"VideoAdCoolTimeOfDay", kNow + kYears, kNow + kDay + kHour, false},
        {"VideoAdCoolTimeOfDay", kNow + 27.5 * kHour, kNow + kDay + kHour, false},
        {"VideoAdCoolTimeOfDay", kJune16MidnightCest, kJune16MidnightCest, false},
    };
    // Each case's key picks its getter; any key other than the two cool-downs reads the daily
    // reset time.
    auto timeOf = [](QVGameUser* loaded, const std::string& key) {
        if (key == "ShopVideoAdsCoolTimes") return loaded->getShopVideoAdsCoolTimes();
        if (key == "RouletteVideoAdsCoolTimes") return loaded->getRouletteVideoAdsCoolTimes();
        return loaded->getVideoAdCoolTimeOfDay();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved - kNow));
        // Each case decodes a record with a single field, so every other field keeps its default
        // and only that key can be reported.
        quoveras::QVCoder* coder =
            coderFromJson("{\"" + std::string(c.key) + "\": " + std::to_string(c.saved) + "}");
        QVGameUser* loaded = QVGameUser::create();
        loaded->decode(coder);
        EXPECT_DOUBLE_EQ(timeOf(loaded, c.key), c.loaded);
        EXPECT_EQ(coder->findDamage("user"),
                  c.damaged ? std::vector<std::string>{"\"user/" + std::string(c.key) + "\" is out of range"}
                            : std::vector<std::string>{});
    }

    // A whole record is saved with all three times years ahead and the counts at their limits.
    // Right after the load no reset is due. A day and an hour later the reset comes, and both
    // videos can play again, since their cool-downs were held to a day.
    const std::string yearsAhead = std::to_string(kNow + kYears);
    user->decode(
        coderFromJson(R"({"ShopVideoAdsCount": 8, "RouletteVideoAdsPlayCount": 8, "OpenGiftBoxCount": 3,)"
                      R"("ShopVideoAdsCoolTimes": )" +
                      yearsAhead + R"(, "RouletteVideoAdsCoolTimes": )" + yearsAhead +
                      R"(, "VideoAdCoolTimeOfDay": )" + yearsAhead + "}"));
    EXPECT_FALSE(user->checkDailyReset());
    clock.set(kNow + kDay + 3600);
    EXPECT_TRUE(user->checkDailyReset());
    EXPECT_TRUE(user->canPlayShopVideo());
    EXPECT_TRUE(user->canPlayRouletteVideo());
    EXPECT_EQ(user->getOpenGiftBoxCount(), 0);
}

// The allowance as the store and the lucky spin use it, on the player's own record.
class DailyAllowanceTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        FileUtils::getInstance()->setWritablePath(root.string());
    }
    void TearDown() override {
        DataSource::destroyInstance();
        TempDirTest::TearDown();
    }

    ScopedTimeZone zone{kCentralEurope};
    FixedClock clock{kJune15At2030Utc};
};

TEST_F(DailyAllowanceTest, EachKindCountsItsVideosWaitsOutItsCoolDownAndStartsAgainAtMidnight) {
    using State = DailyVideos::State;
    struct Case {
        DailyVideos::Kind kind, other;
        int (QVGameUser::*watched)() const;
    };
    const Case cases[] = {
        {DailyVideos::Kind::kStore, DailyVideos::Kind::kLuckySpin, &QVGameUser::getShopVideoAdsCount},
        {DailyVideos::Kind::kLuckySpin, DailyVideos::Kind::kStore, &QVGameUser::getRouletteVideoAdsPlayCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        DataSource::destroyInstance(); // a new player
        clock.set(kJune15At2030Utc);
        gameUser()->scheduleNextDailyReset();
        const DailyVideos videos(c.kind);
        EXPECT_EQ(videos.state(), State::kReady);
        videos.countWatched();
        EXPECT_EQ((gameUser()->*c.watched)(), 1);
        EXPECT_EQ(videos.state(), State::kCoolingDown);
        EXPECT_EQ(DailyVideos(c.other).state(), State::kReady) << "each kind keeps its own count";
        ASSERT_GT(videos.coolDownLeft(), 0);
        clock.advance(videos.coolDownLeft() - 1);
        EXPECT_EQ(videos.state(), State::kCoolingDown);
        clock.advance(1);
        EXPECT_EQ(videos.state(), State::kReady);
        for (int video = 2; video <= 8; ++video) {
            videos.countWatched();
            clock.advance(videos.coolDownLeft());
        }
        EXPECT_EQ(videos.state(), State::kUsedUp);

        EXPECT_FALSE(DailyVideos::startNewDayIfDue());
        clock.set(kJune16MidnightCest);
        EXPECT_TRUE(DailyVideos::startNewDayIfDue());
        EXPECT_FALSE(DailyVideos::startNewDayIfDue()) << "once a day";
        EXPECT_EQ(videos.state(), State::kReady);

        // A video that pays after midnight, before the tick noticed, counts in the new day.
        clock.set(kJune16MidnightCest + 86400 + 5);
        videos.countWatched();
        EXPECT_FALSE(DailyVideos::startNewDayIfDue());
        EXPECT_EQ((gameUser()->*c.watched)(), 1);
    }
}
