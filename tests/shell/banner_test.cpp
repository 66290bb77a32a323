/*
 * Drives the banner of the ad helper from helper() against fake ads. It checks the positions,
 * additions and requests the fakes write to log, and the show and dismiss notifications caught by
 * NotificationLog. A show before any ad has arrived places the banner at its hidden origin and
 * requests an ad. The slide to the target waits for receiveAd() and the next frame, and a
 * dismissal in between cancels it. Before the SDK has started, a show asks for consent first and
 * is carried out once the start finishes.
 */
#include <gmock/gmock.h>

#include "services/bridge/NativeBridge.h"
#include "services/bridge_fakes.h"
#include "shell/shell_fakes.h"

using ::testing::ElementsAre;

using BannerTest = ShellTest;

// The bridge's banner: centred (540 wide window, 320 wide banner), 30 points from the top, coming
// down from above the window.
TEST_F(BannerTest, ShowBeforeAnAdArrivedRequestsOneAndSlidesInWhenItComes) {
    startAds();
    NotificationLog notes(
        {NativeBridge::kNotificationWillShowBannerAd, NativeBridge::kNotificationWillDismissBannerAd});
    helper()->showBannerAdAnimation(true, 30.0);
    // The banner is first made at 0,-50 and then centred, still hidden above the window: (540 -
    // 320) / 2 = 110.
    EXPECT_THAT(log, ElementsAre("banner at 0,-50", "banner at 110,-50", "banner added", "banner request"));
    EXPECT_FALSE(helper()->adBannerDidDisplay()) << "nothing is reported before the ad arrives";
    EXPECT_TRUE(notes.received.empty());
    ads.banner->receiveAd();
    nextFrame();
    EXPECT_EQ(log.back(), "banner slides to 110,30 out");
    EXPECT_TRUE(helper()->adBannerDidDisplay());
    EXPECT_THAT(notes.received, ElementsAre(NativeBridge::kNotificationWillShowBannerAd));
}

TEST_F(BannerTest, ShowingAShownBannerDoesNothingAndDismissSlidesItBack) {
    startAds();
    NotificationLog notes(
        {NativeBridge::kNotificationWillShowBannerAd, NativeBridge::kNotificationWillDismissBannerAd});
    helper()->showBannerAdAnimation(true, 30.0);
    ads.banner->receiveAd();
    nextFrame();
    log.clear();
    helper()->showBannerAdAnimation(true, 30.0);
    EXPECT_TRUE(log.empty()) << "already at its place: no move, no request, no report";
    helper()->dismissBannerAd();
    EXPECT_THAT(log, ElementsAre("banner slides to 110,-50 in"));
    EXPECT_FALSE(helper()->adBannerDidDisplay());
    helper()->dismissBannerAd();
    EXPECT_EQ(log.size(), 1u) << "already hidden";
    log.clear();
    helper()->showBannerAdAnimation(true, 30.0);
    EXPECT_THAT(log, ElementsAre("banner at 110,-50", "banner slides to 110,30 out"))
        << "the ad is kept: no new request";
    EXPECT_THAT(notes.received, ElementsAre(NativeBridge::kNotificationWillShowBannerAd,
                                            NativeBridge::kNotificationWillDismissBannerAd,
                                            NativeBridge::kNotificationWillShowBannerAd));
}

TEST_F(BannerTest, AnAdArrivingAfterTheDismissalStaysHidden) {
    startAds();
    helper()->showBannerAdAnimation(true, 30.0);
    helper()->dismissBannerAd();
    ads.banner->receiveAd();
    nextFrame();
    EXPECT_FALSE(helper()->adBannerDidDisplay());
    EXPECT_NE(log.back(), "banner slides to 110,30 out");
}

TEST_F(BannerTest, HiddenOriginFollowsTheDirection) {
    startAds();
    // Creating the banner here keeps its creation at 0,-50 out of the per-case logs, so the first
    // entry of each case is its hidden origin.
    helper()->bannerView();
    struct Case {
        int type;
        const char* hidden;
    };
    // Hidden origins for the target 100,20: type 1 above at y -50, type 2 at y 960, type 3 a
    // banner width (320) left of x 0, type 4 at the window's 540 width, and type 0 at the target
    // itself.
    for (const Case& c :
         {Case{1, "banner at 100,-50"}, Case{2, "banner at 100,960"}, Case{3, "banner at -320,20"},
          Case{4, "banner at 540,20"}, Case{0, "banner at 100,20"}}) {
        // A show of a shown banner does nothing, so each case starts from a dismissed banner.
        helper()->dismissBannerAd();
        log.clear();
        helper()->showBannerAdAnimation(c.type, 100.0, 20.0, 0.25);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.hidden) << "type " << c.type;
    }
}

TEST_F(BannerTest, ShowBeforeTheStartBeginsIt) {
    helper()->showBannerAdAnimation(true, 30.0);
    // With the SDK not yet started no ad is requested; the show starts consent gathering instead.
    EXPECT_THAT(log, ElementsAre("banner at 0,-50", "consent update"));
}

// A screen asks for its banner once, when it enters; a request made while the SDK starts is kept
// and carried out when the start completes, unless the banner was dismissed in between.
TEST_F(BannerTest, AShowAskedWhileTheSdkStartsComesWhenItIsReady) {
    for (bool dismissedMeanwhile : {false, true}) {
        SCOPED_TRACE(dismissedMeanwhile ? "dismissed meanwhile" : "kept");
        // A fresh helper for each pass, so the first pass's kept show or banner cannot carry over
        // into the second.
        QVAdmobHelper_iOS::destroyInstance();
        gatherConsent();
        helper()->showBannerAdAnimation(true, 30.0);
        if (dismissedMeanwhile) helper()->dismissBannerAd();
        log.clear();
        // Completing the start carries out the kept show only on the following frame, and not at
        // all when a dismissal came in between.
        ads.finishStart();
        nextFrame();
        if (dismissedMeanwhile) {
            EXPECT_TRUE(log.empty());
            continue;
        }
        EXPECT_THAT(log, ElementsAre("banner at 110,-50", "banner added", "banner request"));
        ads.banner->receiveAd();
        nextFrame();
        EXPECT_EQ(log.back(), "banner slides to 110,30 out");
        EXPECT_TRUE(helper()->adBannerDidDisplay());
    }
}
