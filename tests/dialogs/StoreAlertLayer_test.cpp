/*
 * Tests the store dialog and its rewarded-video button through the fixture's fake platform and
 * clock. A test opens the store through DialogHost and then plays the platform's video callbacks
 * in order: show, complete, dismiss, or cache. It then checks the gold stored, the gold label, the
 * coins flying on the panel, the cool-down countdown and the video state. Because the clock is
 * held at kNoon and moved only by clock.set or runAndAdvanceClock, cool-down ends and countdown
 * texts come out exact. Further cases cover the daily limit tip, the loading state, refused and
 * accepted closing with sheet unloading, touch swallowing, the day turning over and the banner
 * moving the panel.
 */
#include <gtest/gtest.h>

#include "dialogs/base/DialogHost.h"
#include "dialogs/store/StoreAlertLayer.h"
#include "dialogs/store_spin_fixture.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "services/bridge/RewardedVideo.h"
#include "services/online/QVSocialOnlineConfig.h"

USING_NS_CC;

namespace {

class StoreTest : public StoreSpinScreenTest {
protected:
    // Set in the constructor, so it is in place before SetUp and every test draws frames for its
    // screenshots.
    StoreTest() { drawFrames = true; }

    // The store opened on the screen, its entrance finished.
    StoreAlertLayer* openStore() {
        // An empty BackKeyOrder is enough here. The 0.6 s run lets the entrance finish, and
        // isShowing being false afterwards is the sign that it has.
        StoreAlertLayer* store = DialogHost(screen, BackKeyOrder{}).open(StoreAlertLayer::kZOrder, [] {
            return StoreAlertLayer::create(__String::create("MainMenu"));
        });
        EXPECT_NE(store, nullptr);
        runFor(0.6);
        EXPECT_FALSE(store->isShowing());
        return store;
    }

    static std::string goldText(StoreAlertLayer* store) { return store->getGoldLabel()->getString(); }
    // Coins in flight are panel children at local z 10, so this counts them. The reward launches
    // 10 of them.
    static int flyingCoins(StoreAlertLayer* store) {
        int coins = 0;
        for (Node* child : store->getPanel()->getChildren())
            coins += child->getLocalZOrder() == 10;
        return coins;
    }
    // Watches one video from the button to its reward.
    void watchVideo(StoreAlertLayer* store) {
        tap(store->getVideoButton());
        videoDidShow();
        videoCompleted();
        videoDidDismiss();
    }
};

TEST_F(StoreTest, OpensUnderItsTagWithTheGoldAndTheWatchButton) {
    user()->addGold(57);
    StoreAlertLayer* store = openStore();
    EXPECT_EQ(dialogOn<StoreAlertLayer>(screen), store);
    EXPECT_EQ(store->getLocalZOrder(), 1000);
    EXPECT_EQ(goldText(store), "57");
    ASSERT_NE(store->getVideoButton(), nullptr);
    EXPECT_TRUE(store->getVideoButton()->isVisible());
    EXPECT_EQ(store->getLoadingNode(), nullptr);
    screenshot("store_watch");
}

// Worked numbers: gold 10 + 3 is stored at once as 13, but the label keeps "10" until about 1.65 s
// have passed. The cool-down ends 600 s after kNoon, and the countdown shows that as "00.10.00".
TEST_F(StoreTest, CompletedVideoPaysThreeGoldOnceAndStartsTheCoolDown) {
    user()->addGold(10);
    StoreAlertLayer* store = openStore();
    NotificationLog posted({"kNotificationDidGetMagicFish"});
    // Calls made while the store opened are dropped, so only the tap's showVideoAd is counted.
    platform.takeCalls();

    tap(store->getVideoButton());
    EXPECT_EQ(countCalls(platform.takeCalls(), "showVideoAd"), 1);
    EXPECT_EQ(store->videoState(), RewardedVideo::State::kOnScreen);
    EXPECT_FALSE(store->getVideoButton()->isEnabled());

    videoDidShow();
    videoCompleted();
    videoCompleted();  // a repeat before the next video pays nothing
    videoDidDismiss(); // after a reward the dismissal changes nothing
    EXPECT_EQ(user()->getGold(), 13);
    EXPECT_EQ(user()->getShopVideoAdsCount(), 1);
    EXPECT_DOUBLE_EQ(user()->getShopVideoAdsCoolTimes(), kNoon + 10 * 60);
    EXPECT_EQ(store->videoState(), RewardedVideo::State::kEarned);
    EXPECT_TRUE(store->isLocked());

    // One frame lets the reward's coins appear on the panel.
    step();
    EXPECT_EQ(flyingCoins(store), 10);
    store->dismiss(); // refused while the coins fly
    runFor(1.5);
    // The refused dismiss left the store in place and not dismissing.
    EXPECT_FALSE(store->isDismissing());
    EXPECT_EQ(goldText(store), "10");
    EXPECT_TRUE(posted.received.empty());

    // With 1.65 s gone the coins have landed: the label catches up, the notification is posted
    // once, and the lock and the video state are released.
    runFor(0.15);
    EXPECT_EQ(goldText(store), "13");
    EXPECT_EQ(posted.received, std::vector<std::string>{"kNotificationDidGetMagicFish"});
    EXPECT_EQ(store->videoState(), RewardedVideo::State::kIdle);
    EXPECT_FALSE(store->isLocked());
    // The cool-down has begun: the countdown stands in for the button.
    ASSERT_NE(store->getCountdownLabel(), nullptr);
    EXPECT_TRUE(store->getCountdownLabel()->isVisible());
    EXPECT_FALSE(store->getVideoButton()->isVisible());
    EXPECT_EQ(store->getCountdownLabel()->getString(), "00.10.00");
    screenshot("store_countdown");
    // The last coin lands 0.72 + 1.5 s after the reward.
    runFor(0.7);
    EXPECT_EQ(flyingCoins(store), 0);
}

TEST_F(StoreTest, CountdownShowsHoursMinutesAndSecondsThenGivesTheButtonBack) {
    struct Case {
        double remaining;
        const char* text;
    };
    // One video is on record for the day while the cool-downs are set up.
    user()->addShopVideoCount(1);
    // Worked: 3725.9 s is 1 h 2 min 5.9 s, shown as "01.02.05" with the fraction dropped. 90000 s
    // shows 25 hours, because the hours are not wrapped at 24. 59.5 s shows "00.00.59".
    for (const Case& c : {Case{3725.9, "01.02.05"}, Case{90000, "25.00.00"}, Case{59.5, "00.00.59"}}) {
        // A video watched so long ago that remaining seconds of its cool-down are left.
        clock.set(kNoon + c.remaining - 10 * 60);
        // The cool-down starts at kNoon + remaining − 600 and lasts 600 s, so it ends at kNoon +
        // remaining. For 59.5 s it starts at kNoon − 540.5.
        user()->startShopVideoCoolTime();
        clock.set(kNoon);
        StoreAlertLayer* store = openStore();
        ASSERT_NE(store->getCountdownLabel(), nullptr) << c.text;
        EXPECT_EQ(store->getCountdownLabel()->getString(), c.text);
        // The store is removed and a frame is stepped, so the next openStore builds a new one
        // instead of finding this one under its tag.
        store->removeFromParent();
        step();
    }
    // This store opens with the last case's 59.5 s left, so a 61 s run outlasts the cool-down.
    StoreAlertLayer* store = openStore();
    runAndAdvanceClock(61);
    EXPECT_FALSE(store->getCountdownLabel()->isVisible());
    ASSERT_NE(store->getVideoButton(), nullptr);
    EXPECT_TRUE(store->getVideoButton()->isVisible());
    EXPECT_TRUE(store->getVideoButton()->isEnabled());
}

TEST_F(StoreTest, AtTheDailyMaximumTheButtonShowsTheLimitTipInsteadOfAVideo) {
    // The server may lower the day's eight videos, never raise them.
    struct Case {
        const char* onlineMaximum;
        int videos;
    };
    // An online 12 is held to 8, while 5 lowers the maximum. Twenty additions stop at whichever
    // maximum applies.
    for (const Case& c : {Case{"12", 8}, Case{"5", 5}}) {
        SCOPED_TRACE(c.onlineMaximum);
        DataSource::getInstance()->getOnlineConfig()->decode(
            coderFromJson(std::string(R"({"ShopVideoAdPlayMaxNumber": )") + c.onlineMaximum + "}"));
        // Adds the negative of the current count, bringing it to zero before the 20 additions.
        user()->addShopVideoCount(-user()->getShopVideoAdsCount());
        for (int video = 0; video < 20; ++video)
            user()->addShopVideoCount(1);
        EXPECT_EQ(user()->getShopVideoAdsCount(), c.videos);
        StoreAlertLayer* store = openStore();
        ASSERT_NE(store->getVideoButton(), nullptr);
        EXPECT_TRUE(store->getVideoButton()->isVisible());
        EXPECT_EQ(store->getCountdownLabel(), nullptr);
        platform.takeCalls();

        // At the maximum, a tap asks the platform for nothing and shows the tip instead. The tip
        // is gone within 1.85 s.
        tap(store->getVideoButton());
        EXPECT_EQ(countCalls(platform.takeCalls(), "showVideoAd"), 0);
        ASSERT_NE(store->getLimitTip(), nullptr);
        runFor(0.25);
        if (c.videos == 8) screenshot("store_limit_tip");
        runFor(1.6);
        EXPECT_EQ(store->getLimitTip(), nullptr);
        EXPECT_EQ(store->videoState(), RewardedVideo::State::kIdle);
        store->removeFromParent();
        step();
    }
}

TEST_F(StoreTest, WithoutAVideoItLoadsOneAndTheCachedVideoBringsTheButton) {
    // With the platform answering false there is no video. The store shows its loading node,
    // builds no button and asks for a video to be prepared.
    platform.answer = false;
    StoreAlertLayer* store = openStore();
    ASSERT_NE(store->getLoadingNode(), nullptr);
    EXPECT_TRUE(store->getLoadingNode()->isVisible());
    EXPECT_EQ(store->getVideoButton(), nullptr);
    EXPECT_GE(countCalls(platform.takeCalls(), "prepareVideoAd"), 1);
    screenshot("store_loading");

    platform.answer = true;
    // Once the platform has a video, the cache callback swaps the loading node for the button.
    videoDidCache();
    ASSERT_NE(store->getVideoButton(), nullptr);
    EXPECT_TRUE(store->getVideoButton()->isVisible());
    EXPECT_FALSE(store->getLoadingNode()->isVisible());
}

TEST_F(StoreTest, VideoClosedEarlyOrStartedElsewherePaysNothingAndEnablesTheButtonAgain) {
    StoreAlertLayer* store = openStore();
    // The video here is shown by another RewardedVideo, so its completion belongs to that one and
    // the store pays nothing.
    RewardedVideo elsewhere;
    ASSERT_TRUE(elsewhere.show({}));
    videoDidShow();
    videoCompleted();
    videoDidDismiss();
    EXPECT_EQ(user()->getGold(), 0);
    EXPECT_EQ(user()->getShopVideoAdsCount(), 0);
    EXPECT_EQ(store->videoState(), RewardedVideo::State::kIdle);

    tap(store->getVideoButton());
    // Shown and dismissed without a completion: nothing is paid, and the button comes back
    // enabled.
    videoDidShow();
    videoDidDismiss();
    EXPECT_EQ(user()->getGold(), 0);
    EXPECT_EQ(user()->getShopVideoAdsCount(), 0);
    EXPECT_EQ(store->videoState(), RewardedVideo::State::kIdle);
    EXPECT_TRUE(store->getVideoButton()->isEnabled());
    EXPECT_TRUE(store->getVideoButton()->isVisible());
    // A failed start changes nothing.
    platform.answer = false;
    tap(store->getVideoButton());
    EXPECT_EQ(store->videoState(), RewardedVideo::State::kIdle);
    EXPECT_TRUE(store->getVideoButton()->isEnabled());
}

TEST_F(StoreTest, ClosesOnlyWhenFullyShownAndUnloadsItsSheets) {
    // Opened from "GameLayer" and given a single frame, so the entrance is still running when
    // dismiss is called.
    StoreAlertLayer* store = DialogHost(screen, BackKeyOrder{}).open(StoreAlertLayer::kZOrder, [] {
        return StoreAlertLayer::create(__String::create("GameLayer"));
    });
    step();
    store->dismiss(); // refused during the entrance
    runFor(0.6);
    EXPECT_EQ(dialogOn<StoreAlertLayer>(screen), store);
    EXPECT_TRUE(frameLoaded("Store/Close.png"));
    EXPECT_TRUE(frameLoaded("StoreText/Title.png"));

    // The close button is the menu's first child.
    Node* close = store->getMenu()->getChildren().front();
    tap(close);
    EXPECT_TRUE(store->isDismissing());
    runFor(0.35);
    EXPECT_EQ(dialogOn<StoreAlertLayer>(screen), nullptr);
    // Closing unloads the store's own sheets but leaves CommonResource/gold.png loaded.
    EXPECT_FALSE(frameLoaded("Store/Close.png"));
    EXPECT_FALSE(frameLoaded("StoreText/Title.png"));
    EXPECT_TRUE(frameLoaded("CommonResource/gold.png"));
}

TEST_F(StoreTest, TouchesOutsideItsButtonsReachNothingBelow) {
    int reached = 0;
    // A listener on the screen itself counts the taps that reach below the store. It claims every
    // touch.
    auto* below = EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&reached](Touch*, Event*) { return ++reached, true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, screen);
    tap(Vec2(20, 20));
    EXPECT_EQ(reached, 1);
    openStore();
    tap(Vec2(20, 20));
    EXPECT_EQ(reached, 1);
}

// The clock jumps to twelve hours and a second past kNoon, and the 1.1 s run gives the store a
// tick in which to see the new day.
TEST_F(StoreTest, TickOfANewDayClearsTheCountsAndTheCoolDown) {
    StoreAlertLayer* store = openStore();
    watchVideo(store);
    runAndAdvanceClock(1.7);
    EXPECT_TRUE(store->getCountdownLabel()->isVisible());
    clock.set(kNoon + 12 * 3600 + 1);
    runFor(1.1);
    EXPECT_EQ(user()->getShopVideoAdsCount(), 0);
    EXPECT_TRUE(store->getVideoButton()->isVisible());
    EXPECT_FALSE(store->getCountdownLabel()->isVisible());
}

TEST_F(StoreTest, AVideoCompletedJustAfterMidnightCountsForTheNewDay) {
    // midnight is the reset time the user record holds for the current day.
    const double midnight = user()->getVideoAdCoolTimeOfDay();
    user()->addShopVideoCount(5);
    // Adds the difference, so gold is exactly 10 whatever it was before.
    user()->addGold(10 - user()->getGold());
    clock.set(midnight - 2);
    StoreAlertLayer* store = openStore();
    tap(store->getVideoButton());
    videoDidShow();
    // The day turns between two ticks of the store, and the video ends before the next one.
    clock.set(midnight + 0.3);
    videoCompleted();
    videoDidDismiss();
    runFor(2.0);
    // Worked: 10 + 3 = 13. The count is 1, not 5 + 1 and not a wiped 0. The cool-down ends at
    // midnight + 600.3, and the next reset time is a day later.
    EXPECT_EQ(user()->getGold(), 13);
    EXPECT_EQ(user()->getShopVideoAdsCount(), 1) << "the new day's first video, not wiped";
    EXPECT_DOUBLE_EQ(user()->getShopVideoAdsCoolTimes(), midnight + 0.3 + 10 * 60);
    EXPECT_FALSE(user()->canPlayShopVideo()) << "no free video after the reset";
    EXPECT_DOUBLE_EQ(user()->getVideoAdCoolTimeOfDay(), midnight + 24 * 3600);
    ASSERT_NE(store->getCountdownLabel(), nullptr);
    EXPECT_TRUE(store->getCountdownLabel()->isVisible());
    EXPECT_FALSE(store->getVideoButton()->isVisible());
}

TEST_F(StoreTest, BannerMovesThePanelAndGermanReadsTheEnglishSheet) {
    // German text is looked up in the English text sheet, as the texture path check below shows.
    quoveras::setCurrentLanguageCode(quoveras::kLanguageDe);
    StoreAlertLayer* store = openStore();
    Sprite* title = Sprite::createWithSpriteFrameName("StoreText/Title.png");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(
        director->getTextureCache()->getTextureFilePath(title->getTexture()).find("StoreText_En.pvr.ccz"),
        std::string::npos);

    const float centre = store->getPanel()->getPositionY();
    EXPECT_FLOAT_EQ(centre, 400);
    // With a banner shown, the panel slides down from 400 by 41 / 1.6 = 25.625 to 374.375 within
    // 0.35 s.
    platform.bannerDisplayed = true;
    store->bannerMoved();
    runFor(0.35);
    EXPECT_NEAR(store->getPanel()->getPositionY(), 400 - 41 / 1.6, 0.01);
}

} // namespace
