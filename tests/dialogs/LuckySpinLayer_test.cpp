/*
 * Tests the lucky spin wheel: its weighted prize table, spins paid for by a rewarded video, the
 * cool-down countdown, the daily reset, the loading and retry states, and banner handling. The
 * fixture opens each wheel through a DialogHost and lets the 0.5 s entrance run. RiggedSpin fixes
 * which item a spin lands on. Tests drive the fake video callbacks in the platform's order (shown,
 * completed, dismissed) and treat the appearance of the glow tag as the wheel stopping. Wall time
 * is moved separately from frames, with clock.set or runAndAdvanceClock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/base/DialogHost.h"
#include "dialogs/spin/LuckySpinLayer.h"
#include "dialogs/spin/RefreshTimesLayer.h"
#include "dialogs/spin/SpinItem.h"
#include "dialogs/spin/TimesNode.h"
#include "dialogs/store_spin_fixture.h"
#include "quoveras/date/QVDate.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "services/bridge/RewardedVideo.h"

USING_NS_CC;

namespace {

// A wheel whose draw the test decides.
class RiggedSpin : public LuckySpinLayer {
public:
    // The pick is stored before init so the fixed draw is already in place when the layer builds
    // itself; autorelease follows the create convention, so the caller does not own the layer.
    static RiggedSpin* create(int pick) {
        auto* layer = new RiggedSpin();
        layer->pick = pick;
        layer->init();
        layer->autorelease();
        return layer;
    }
    // The weights are bypassed and the chosen index is always returned.
    int pickSpinItem() override { return pick; }
    int pick = 0;
};

class LuckySpinTest : public StoreSpinScreenTest {
protected:
    void SetUp() override {
        StoreSpinScreenTest::SetUp();
        // The wheel's frames are loaded for every test because closing the wheel unloads them, as
        // the banner test checks.
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/LuckySpinLayer.plist");
    }

    template <class Layer> Layer* open(Layer* spin) {
        // The host is a temporary that opens the layer at order 5 through the factory lambda; once
        // the 0.5 s entrance has run, the layer must no longer report showing.
        DialogHost(screen, BackKeyOrder{}).open(5, [spin] { return spin; });
        runFor(0.5);
        EXPECT_FALSE(spin->isShowing());
        return spin;
    }
    LuckySpinLayer* openSpin(int pick) { return open<LuckySpinLayer>(RiggedSpin::create(pick)); }
    // Opens the wheel at noon, its video played and its cool-down 1 h 2 min 5.9 s from its end.
    LuckySpinLayer* openSpinCoolingDown() {
        user()->addRouletteVideoPlayCount(1);
        // With a 10-minute cool-down started at noon − 600 + 3725.9, it ends at noon + 3725.9, so
        // at noon 3725.9 s (1 h 2 min 5.9 s) remain and the countdown shows 01.02.05.
        clock.set(kNoon - 10 * 60 + 3725.9);
        user()->startRouletteVideoCoolTime();
        clock.set(kNoon);
        return openSpin(1);
    }

    // Plays one video from the spin button: returns the seconds from its completion to the wheel's stop.
    double spinOnce(LuckySpinLayer* spin) {
        // The wheel only starts once the video is dismissed after completing, so all three
        // callbacks are needed before waiting.
        tap(spin->getSpinButton());
        videoDidShow();
        videoCompleted();
        videoDidDismiss();
        return waitForStop(spin);
    }
    // Steps until the wheel stops and shows its prize (the glow behind it), at most 20 s.
    double waitForStop(LuckySpinLayer* spin) {
        int frames = 0;
        // The frame cap keeps a wheel that never stops from hanging the test; the time returned is
        // the frame count times kStep.
        while (!spin->getContent()->getChildByTag(LuckySpinLayer::kGlowTag) && frames < 20 * 60) {
            step();
            ++frames;
        }
        return frames * kStep;
    }

    static std::string shownTime(RefreshTimesLayer* times) {
        std::string text;
        // The boxes' digit pairs are joined with dots, hours first, for example 01.02.05.
        for (TimesNode* box : {times->getHoursBox(), times->getMinutesBox(), times->getSecondsBox()}) {
            if (!text.empty()) text += ".";
            text += box->getFirstDigit()->getString() + box->getSecondDigit()->getString();
        }
        return text;
    }
};

class DrawnLuckySpinTest : public LuckySpinTest {
protected:
    // Set in the constructor so frames are drawn from the fixture's SetUp on, which the
    // screenshots need.
    DrawnLuckySpinTest() { drawFrames = true; }
};

TEST_F(LuckySpinTest, WeightsGiveEachItemItsRangeAndTheFishOfWeightZeroIsNeverWon) {
    LuckySpinLayer* spin = LuckySpinLayer::create();
    struct Range {
        int low, high;
    };
    // The ranges are running totals of the weights 15, 51, 6, 15, 3, 6, 0, 4: 1–15, 16–66, up to
    // 91–96; the weight-zero item gets the empty range 97–96, and the last item gets 97–100.
    const std::vector<Range> expected = {{1, 15},  {16, 66}, {67, 72}, {73, 87},
                                         {88, 90}, {91, 96}, {97, 96}, {97, 100}};
    // A fixed seed makes the 20000 draws repeatable.
    std::srand(5);
    std::vector<int> wins(8, 0);
    for (int draw = 0; draw < 20000; ++draw) {
        const int index = spin->pickSpinItem();
        ASSERT_GE(index, 0);
        ++wins[index];
    }
    for (int i = 0; i < 8; ++i) {
        auto* item = static_cast<SpinItem*>(spin->getItems()->getObjectAtIndex(i));
        EXPECT_EQ(item->getRangeLow(), expected[i].low) << i;
        EXPECT_EQ(item->getRangeHigh(), expected[i].high) << i;
    }
    // The empty range 97–96 can never hold a draw.
    EXPECT_EQ(wins[6], 0);
    // Draws run from 1 to 99: the last item keeps 3 of the 99.
    EXPECT_NEAR(wins[7] / 20000.0, 3 / 99.0, 0.006);
    // Item 1's 51 slots out of 99 give a larger spread, so the tolerance is wider.
    EXPECT_NEAR(wins[1] / 20000.0, 51 / 99.0, 0.015);
}

TEST_F(LuckySpinTest, ItemsFollowTheirTable) {
    struct Row {
        int type, count, weight;
        const char* name;
        const char* icon;
    };
    const std::vector<Row> table = {
        {2, 1, 15, "MagicFish_X1", "LuckySpinLayer/bonusItem1.png"},
        {1, 2, 51, "Gold_X2", "LuckySpinLayer/bonusItem2.png"},
        {2, 2, 6, "MagicFish_X2", "LuckySpinLayer/bonusItem1.png"},
        {1, 4, 15, "Gold_X4", "LuckySpinLayer/bonusItem4.png"},
        {2, 3, 3, "MagicFish_X3", "LuckySpinLayer/bonusItem1.png"},
        {1, 8, 6, "Gold_X8", "LuckySpinLayer/bonusItem6.png"},
        {2, 5, 0, "MagicFish_X5", "LuckySpinLayer/bonusItem1.png"},
        {1, 10, 4, "Gold_X10", "LuckySpinLayer/bonusItem8.png"},
    };
    for (int i = 0; i < 8; ++i) {
        // Items are built from their index alone; every magic-fish prize shares the bonusItem1
        // icon, and the count label shows the reward count.
        SpinItem* item = SpinItem::create(i);
        EXPECT_EQ(item->getRewardType(), table[i].type) << i;
        EXPECT_EQ(item->getRewardCount(), table[i].count) << i;
        EXPECT_EQ(item->getWeight(), table[i].weight) << i;
        EXPECT_STREQ(item->getPrizeName()->getCString(), table[i].name);
        EXPECT_EQ(SpinItem::iconFrameName(i), table[i].icon);
        EXPECT_EQ(item->getCountLabel()->getString(), std::to_string(table[i].count));
    }
    // An index outside the table still yields an item, with weight 0 and no prize name.
    SpinItem* outside = SpinItem::create(9);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->getWeight(), 0);
    EXPECT_EQ(outside->getPrizeName(), nullptr);
}

TEST_F(DrawnLuckySpinTest, CompletedVideoSpinsToThePickedItemAndPaysItOnce) {
    // Item 0 is one magic fish, so the 20 gold added here must be unchanged at the end.
    user()->addGold(20);
    const int fishBefore = user()->getPropCount(1);
    LuckySpinLayer* spin = openSpin(0);
    screenshot("lucky_spin");
    NotificationLog posted({"kNotificationDidGetMagicFish"});
    // takeCalls empties the log, so the count after the tap covers only the spin.
    platform.takeCalls();

    tap(spin->getSpinButton());
    EXPECT_EQ(countCalls(platform.takeCalls(), "showVideoAd"), 1);
    EXPECT_EQ(spin->videoState(), RewardedVideo::State::kOnScreen);
    videoDidShow();
    videoCompleted();
    videoCompleted(); // a repeat before the next video starts nothing
    videoDidDismiss();
    EXPECT_TRUE(spin->isSpinning());
    // 2858 degrees is 7 × 360 + 338, which is why the wheel comes to rest at 338.
    EXPECT_FLOAT_EQ(spin->getTargetRotation(), 2858);
    EXPECT_NEAR(spin->getCruiseTime(), 2.73, 0.01);
    // The spin and its prize are the player's as the wheel starts; the counters wait for the wheel.
    EXPECT_EQ(user()->getRouletteVideoAdsPlayCount(), 1);
    EXPECT_DOUBLE_EQ(user()->getRouletteVideoAdsCoolTimes(), kNoon + 10 * 60);
    EXPECT_EQ(user()->getPropCount(1), fishBefore + 1);
    EXPECT_EQ(spin->getFishLabel()->getString(), std::to_string(fishBefore));
    spin->dismiss(true); // refused while the wheel turns
    EXPECT_FALSE(spin->isDismissing());

    // About 6.8 s pass from the video's end to the stop.
    const double turning = waitForStop(spin);
    EXPECT_NEAR(turning, 6.8, 0.2);
    EXPECT_FLOAT_EQ(spin->getWheel()->getRotation(), 338);
    EXPECT_EQ(user()->getRouletteVideoAdsPlayCount(), 1);
    EXPECT_EQ(user()->getPropCount(1), fishBefore + 1) << "the stop pays nothing more";
    EXPECT_EQ(spin->getFishLabel()->getString(), std::to_string(fishBefore));
    runFor(0.5);
    screenshot("lucky_spin_prize");
    // At 0.5 s after the stop nothing has been posted; by 1.6 s the fish notification has arrived
    // and the label catches up.
    EXPECT_TRUE(posted.received.empty());
    runFor(1.1);
    EXPECT_EQ(posted.received, std::vector<std::string>{"kNotificationDidGetMagicFish"});
    EXPECT_FALSE(spin->isSpinning());
    EXPECT_EQ(spin->videoState(), RewardedVideo::State::kIdle);
    EXPECT_EQ(spin->getFishLabel()->getString(), std::to_string(user()->getPropCount(1)));
    EXPECT_EQ(user()->getGold(), 20);
    // The cool-down now greys the wheel and counts down.
    ASSERT_NE(spin->getGreyCover(), nullptr);
    EXPECT_TRUE(spin->getGreyCover()->isVisible());
    EXPECT_FALSE(spin->getSpinButton()->isEnabled());
    ASSERT_NE(spin->getCountdown(), nullptr);
    // A cool-down that has just started shows its full 10 minutes.
    EXPECT_EQ(shownTime(spin->getCountdown()), "00.10.00");
    screenshot("lucky_spin_cooldown");
}

TEST_F(LuckySpinTest, TheLastItemTurnsFromTheRestOfTheFirst) {
    user()->addGold(1);
    RiggedSpin* spin = RiggedSpin::create(7);
    open<RiggedSpin>(spin);
    // The wheel starts from 338, where the previous spin left it; the target 2543 is 7 × 360 + 23,
    // so it ends at 23.
    spin->getWheel()->setRotation(338);
    const double turning = spinOnce(spin);
    EXPECT_FLOAT_EQ(spin->getTargetRotation(), 2543);
    EXPECT_NEAR(turning, 5.7, 0.2);
    EXPECT_FLOAT_EQ(spin->getWheel()->getRotation(), 2543 % 360);
    // Item 7 is ten gold, so 1 + 10 = 11.
    EXPECT_EQ(user()->getGold(), 11);
    runFor(1.6);
    EXPECT_EQ(spin->getGoldLabel()->getString(), "11");
}

TEST_F(LuckySpinTest, CoolDownCountsDownThenGivesTheSpinBack) {
    LuckySpinLayer* spin = openSpinCoolingDown();
    ASSERT_NE(spin->getCountdown(), nullptr);
    // 3725.9 s remaining is shown truncated to 01.02.05.
    EXPECT_EQ(shownTime(spin->getCountdown()), "01.02.05");
    EXPECT_TRUE(spin->getGreyCover()->isVisible());
    // With the clock set to noon + 3725, 0.9 s remain, so the next tick shows zeros; running past
    // the end then removes the countdown and gives the spin back.
    clock.set(kNoon + 3725);
    runFor(1.05);
    EXPECT_EQ(shownTime(spin->getCountdown()), "00.00.00");
    runAndAdvanceClock(2.1);
    EXPECT_EQ(spin->getCountdown(), nullptr);
    EXPECT_FALSE(spin->getGreyCover()->isVisible());
    EXPECT_TRUE(spin->getSpinButton()->isEnabled());
    EXPECT_TRUE(spin->getSpinButton()->isVisible());
}

// The wheel's clock runs on its two switches: switched off, the countdown holds its figure and a new
// day goes unnoticed; switched on again, each catches up at once.
TEST_F(LuckySpinTest, TheClockStopsAndStartsWithItsSwitches) {
    LuckySpinLayer* spin = openSpinCoolingDown();
    ASSERT_TRUE(spin->isCountdownScheduled());
    ASSERT_TRUE(spin->isTickScheduled());
    ASSERT_NE(spin->getCountdown(), nullptr);

    spin->setCountdownScheduled(false);
    EXPECT_FALSE(spin->isCountdownScheduled());
    // The clock moves 60 s while the countdown is off, so its figure must stay at 01.02.05, and
    // switching it on must refresh it to 01.01.05 straight away, without waiting for a tick.
    runAndAdvanceClock(60);
    EXPECT_EQ(shownTime(spin->getCountdown()), "01.02.05");
    spin->setCountdownScheduled(true);
    EXPECT_TRUE(spin->isCountdownScheduled());
    EXPECT_EQ(shownTime(spin->getCountdown()), "01.01.05");
    runAndAdvanceClock(1.1);
    EXPECT_EQ(shownTime(spin->getCountdown()), "01.01.04");

    spin->setCountdownScheduled(false);
    spin->setTickScheduled(false);
    EXPECT_FALSE(spin->isTickScheduled());
    // Noon plus 12 h and 1 s is past the next reset, but with the tick off the count stays at 1
    // until the tick is switched on, when the reset applies at once.
    clock.set(kNoon + 12 * 3600 + 1);
    runFor(2.1);
    EXPECT_EQ(user()->getRouletteVideoAdsPlayCount(), 1) << "no new day without the tick";
    EXPECT_TRUE(spin->getGreyCover()->isVisible());
    spin->setTickScheduled(true);
    EXPECT_TRUE(spin->isTickScheduled());
    EXPECT_EQ(user()->getRouletteVideoAdsPlayCount(), 0);
    EXPECT_FALSE(spin->getGreyCover()->isVisible());
    EXPECT_TRUE(spin->getSpinButton()->isEnabled());
}

TEST_F(LuckySpinTest, AtTheDailyMaximumTheWheelIsGreyUntilTheNextDay) {
    // The daily maximum greys the wheel without a countdown, since no cool-down was started.
    user()->addRouletteVideoPlayCount(user()->getRouletteVideoAdsMaxCount());
    LuckySpinLayer* spin = openSpin(1);
    EXPECT_EQ(spin->getCountdown(), nullptr);
    EXPECT_TRUE(spin->getGreyCover()->isVisible());
    EXPECT_FALSE(spin->getSpinButton()->isEnabled());
    clock.set(kNoon + 12 * 3600 + 1);
    runFor(1.1);
    EXPECT_EQ(user()->getRouletteVideoAdsPlayCount(), 0);
    EXPECT_FALSE(spin->getGreyCover()->isVisible());
    EXPECT_TRUE(spin->getSpinButton()->isEnabled());
}

// A spin is counted on the day its video ended: one that ends after midnight is the new day's, and
// the reset does not wipe it; one that ends before is the old day's, and the new day starts afresh.
TEST_F(LuckySpinTest, ASpinCountsForTheDayItsVideoEnded) {
    double midnight = user()->getVideoAdCoolTimeOfDay();
    for (const bool duringTheVideo : {true, false}) {
        SCOPED_TRACE(duringTheVideo ? "midnight during the video" : "midnight while the wheel turns");
        // Each pass starts 2 s before the reset. Spending 3.5 s during the video makes the spin
        // end after the reset, so it counts for the new day; spending them while the wheel turns
        // puts the spin in the old day, which the reset then clears.
        clock.set(midnight - 2);
        LuckySpinLayer* spin = openSpin(3);
        tap(spin->getSpinButton());
        videoDidShow();
        if (duringTheVideo) runAndAdvanceClock(3.5);
        videoCompleted();
        videoDidDismiss();
        if (!duringTheVideo) runAndAdvanceClock(3.5);
        ASSERT_GT(quoveras::QVDate::now(), midnight);
        runAndAdvanceClock(10.0);
        EXPECT_EQ(spin->videoState(), RewardedVideo::State::kIdle);
        EXPECT_EQ(user()->getRouletteVideoAdsPlayCount(), duringTheVideo ? 1 : 0);
        EXPECT_EQ(user()->canPlayRouletteVideo(), !duringTheVideo) << "no free spin after the reset";
        const bool grey = spin->getGreyCover() && spin->getGreyCover()->isVisible();
        EXPECT_EQ(grey, duringTheVideo);
        // The next reset is a day later, so the second pass starts 2 s before it.
        midnight += 24 * 3600;
        EXPECT_DOUBLE_EQ(user()->getVideoAdCoolTimeOfDay(), midnight);
        spin->removeFromParent();
    }
}

TEST_F(LuckySpinTest, WithoutAVideoItWaitsForOneAndAClosedOrForeignVideoGivesNothing) {
    // With no video ready, the wheel shows its loading centre and asks for a video; the cache
    // callback then swaps in the spin button.
    platform.answer = false;
    LuckySpinLayer* spin = openSpin(1);
    ASSERT_NE(spin->getLoadingCentre(), nullptr);
    EXPECT_TRUE(spin->getLoadingCentre()->isVisible());
    EXPECT_GE(countCalls(platform.takeCalls(), "prepareVideoAd"), 1);
    platform.answer = true;
    videoDidCache();
    ASSERT_NE(spin->getSpinButton(), nullptr);
    EXPECT_TRUE(spin->getSpinButton()->isVisible());
    EXPECT_FALSE(spin->getLoadingCentre()->isVisible());

    // A video shown by another RewardedVideo goes through the same callbacks but must not spin
    // this wheel.
    RewardedVideo elsewhere;
    ASSERT_TRUE(elsewhere.show({}));
    videoDidShow();
    videoCompleted();
    videoDidDismiss();
    EXPECT_FALSE(spin->isSpinning()) << "a video another screen started";

    tap(spin->getSpinButton());
    // A video dismissed without completing gives no spin and no count, and the menu works again.
    videoDidShow();
    videoDidDismiss();
    EXPECT_EQ(spin->videoState(), RewardedVideo::State::kIdle);
    EXPECT_FALSE(spin->isSpinning());
    EXPECT_EQ(user()->getRouletteVideoAdsPlayCount(), 0);
    EXPECT_TRUE(spin->getMenu()->isEnabled());
}

TEST_F(LuckySpinTest, ServerTimeFailureOffersARetryThatLoadsAVideo) {
    LuckySpinLayer* spin = openSpin(1);
    // When loading the server time fails, a retry button replaces the spin button; tapping it asks
    // for a video and shows the loading centre, and once the server time loads the spin button
    // comes back.
    __NotificationCenter::getInstance()->postNotification("kNotificationQVDateKitLoadServerTimeFailed");
    ASSERT_NE(spin->getRetryButton(), nullptr);
    EXPECT_TRUE(spin->getRetryButton()->isVisible());
    EXPECT_FALSE(spin->getSpinButton()->isVisible());
    platform.takeCalls();
    tap(spin->getRetryButton());
    EXPECT_EQ(countCalls(platform.takeCalls(), "prepareVideoAd"), 1);
    EXPECT_TRUE(spin->getLoadingCentre()->isVisible());
    EXPECT_FALSE(spin->getRetryButton()->isVisible());
    __NotificationCenter::getInstance()->postNotification("kNotificationQVDateKitDidLoadServerTime");
    EXPECT_TRUE(spin->getSpinButton()->isVisible());
}

TEST_F(LuckySpinTest, OpeningHidesTheBannerAndClosingBringsItBack) {
    platform.takeCalls();
    LuckySpinLayer* spin = openSpin(1);
    EXPECT_EQ(dialogOn<LuckySpinLayer>(screen), spin);
    EXPECT_EQ(countCalls(platform.takeCalls(), "dismissBannerAd"), 1);
    spin->dismiss(true);
    runFor(0.5);
    EXPECT_EQ(dialogOn<LuckySpinLayer>(screen), nullptr);
    const std::vector<std::string> calls = platform.takeCalls();
    // The banner comes back with the top inset scaled by 0.79, and closing the wheel unloads its
    // frames.
    EXPECT_EQ(countCalls(calls, "showBannerAd 1 " + std::to_string(NativeBridge::getTopInset() * 0.79f)), 1);
    EXPECT_FALSE(frameLoaded("LuckySpinLayer/spinItemBg.png"));
}

TEST_F(LuckySpinTest, CountdownShowsHoursMinutesAndSecondsOnTwoDigitsEach) {
    RefreshTimesLayer* times = RefreshTimesLayer::create();
    ASSERT_NE(times, nullptr);
    auto digits = [times] {
        std::string text;
        for (TimesNode* box : {times->getHoursBox(), times->getMinutesBox(), times->getSecondsBox()})
            text += box->getFirstDigit()->getString() + box->getSecondDigit()->getString();
        return text;
    };
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{3725.9, "010205"}, Case{90000, "010000"}, Case{0, "000000"}, Case{-1, "000000"}}) {
        // A different time is set first so each case must overwrite the digits. 3725.9 s truncates
        // to 01 02 05, 90000 s (25 h) shows 01 00 00, and zero or negative times show all zeros.
        times->setTime(7);
        times->setTime(c.seconds);
        EXPECT_EQ(digits(), c.text) << c.seconds;
    }
    TimesNode* box = TimesNode::create(TimesNode::kMinutes);
    for (auto [value, text] :
         std::vector<std::pair<int, std::string>>{{7, "07"}, {123, "00"}, {-4, "00"}, {59, "59"}}) {
        // A box pads 7 to 07; 123, being above 59, and −4 both show 00.
        box->setNumber(value);
        EXPECT_EQ(box->getFirstDigit()->getString() + box->getSecondDigit()->getString(), text) << value;
    }
    // A box put in by hand is held by the countdown, not only by its creator.
    TimesNode* spare = TimesNode::create(TimesNode::kHours);
    times->setHoursBox(spare);
    EXPECT_EQ(spare->getReferenceCount(), 2u);
}

} // namespace
