/*
 * Drives the iOS ad helper against fake SDK and bridge objects and checks what it asked of them.
 * `log` collects the calls the fakes received, and `ads.answerLoad` completes the oldest pending
 * load and hands back the fake ad whose callbacks the test fires. Results of those callbacks show
 * up only after `nextFrame`, which is why every answer or callback is followed by one before
 * anything is checked. The helper has two interstitial units, each with its own availability, and
 * one video, each loaded at most once at a time.
 */
#include <gmock/gmock.h>

#include "services/bridge/NativeBridge.h"
#include "services/bridge_fakes.h"
#include "shell/shell_fakes.h"

using ::testing::ElementsAre;

namespace {

// The two units appear in `log` as "load " plus the unit, which is how the tests tell the general
// interstitial from the stage-clear one.
constexpr const char* kInterstitialUnit = "ca-app-pub-7355608104437781/3000000001";
constexpr const char* kLevelSuccessUnit = "ca-app-pub-7355608104437781/3000000002";

} // namespace

using InterstitialTest = ShellTest;
using VideoTest = ShellTest;

// Before `startAds`, shows answer false without touching any fake, and a prepare starts the
// consent update instead of a load.
TEST_F(InterstitialTest, NothingLoadsOrShowsBeforeTheSdkStarted) {
    EXPECT_FALSE(helper()->showInterstitialAd());
    EXPECT_FALSE(helper()->showVideoAd());
    EXPECT_TRUE(log.empty());
    helper()->prepareInterstitialAd();
    EXPECT_THAT(log, ElementsAre("consent update")) << "a prepare before the start begins it";
}

TEST_F(InterstitialTest, LoadsOnceShowsAndReloadsAfterItCloses) {
    startAds();
    helper()->prepareInterstitialAd();
    // The second prepare finds a load already pending and logs nothing.
    helper()->prepareInterstitialAd();
    EXPECT_THAT(log, ElementsAre(std::string("load ") + kInterstitialUnit)) << "one load at a time";
    EXPECT_FALSE(helper()->isInterstitialAvailable());
    auto ad = ads.answerLoad(true);
    nextFrame();
    EXPECT_TRUE(helper()->isInterstitialAvailable());
    // A loaded general ad leaves the stage-clear unit unavailable, because each unit keeps its own
    // state.
    EXPECT_FALSE(helper()->isInterstitialAvailableLevelSuccess()) << "the stage-clear unit is apart";
    EXPECT_TRUE(helper()->showInterstitialAd());
    ad->presented();
    // The dismissal drops the shown ad and asks for the next one, which gives the third log entry,
    // and leaves the unit unavailable until that load answers.
    ad->dismissed();
    nextFrame();
    EXPECT_THAT(log, ElementsAre(std::string("load ") + kInterstitialUnit,
                                 std::string("present ") + kInterstitialUnit,
                                 std::string("load ") + kInterstitialUnit));
    EXPECT_FALSE(helper()->isInterstitialAvailable());
}

// A failed load clears the pending state, so the second prepare loads again. A loaded ad that can
// no longer present makes the show answer false and load a third time.
TEST_F(InterstitialTest, FailedLoadAllowsTheNextPrepareAndUnavailableShowReloads) {
    startAds();
    helper()->prepareInterstitialAdLevelSuccess();
    ads.answerLoad(false);
    nextFrame();
    helper()->prepareInterstitialAdLevelSuccess();
    auto ad = ads.answerLoad(true);
    nextFrame();
    ad->presentable = false;
    EXPECT_FALSE(helper()->showInterstitialAdLevelSuccess());
    EXPECT_THAT(log, ElementsAre(std::string("load ") + kLevelSuccessUnit,
                                 std::string("load ") + kLevelSuccessUnit,
                                 std::string("load ") + kLevelSuccessUnit));
}

TEST_F(InterstitialTest, FailureToPresentDropsTheAdAndLoadsAnother) {
    startAds();
    helper()->prepareInterstitialAd();
    auto ad = ads.answerLoad(true);
    nextFrame();
    ASSERT_TRUE(helper()->showInterstitialAd());
    // A failed presentation clears the ad's delegate and logs exactly one fresh load.
    ad->failedToPresent();
    nextFrame();
    EXPECT_EQ(ad->delegate, nullptr);
    EXPECT_EQ(log.back(), std::string("load ") + kInterstitialUnit);
    EXPECT_EQ(ads.loads.size(), 1u);
}

// `prepareVideoAd` answers false before the start and true afterwards, even while a load is
// pending or after the video is cached.
TEST_F(VideoTest, PrepareAnswersAndLoadsOnce) {
    EXPECT_FALSE(helper()->prepareVideoAd()) << "before the start";
    startAds();
    // `NotificationLog` records, in order, only the notification names it was given.
    NotificationLog notes({NativeBridge::kNotificationVideoAdsDidCache});
    EXPECT_TRUE(helper()->prepareVideoAd());
    EXPECT_TRUE(helper()->prepareVideoAd());
    EXPECT_THAT(log, ElementsAre("load video"));
    ads.answerLoad(true);
    nextFrame();
    EXPECT_TRUE(helper()->isVideoAdAvailable());
    EXPECT_THAT(notes.received, ElementsAre(NativeBridge::kNotificationVideoAdsDidCache));
    EXPECT_TRUE(helper()->prepareVideoAd());
    EXPECT_THAT(log, ElementsAre("load video")) << "a loaded video is not loaded again";
}

// A load that comes back empty or failed leaves the offer waiting, with no video announced, and
// lets the next prepare ask again.
TEST_F(VideoTest, FailedLoadAllowsTheNextPrepare) {
    startAds();
    NotificationLog notes({NativeBridge::kNotificationVideoAdsDidCache});
    EXPECT_TRUE(helper()->prepareVideoAd());
    ads.answerLoad(false);
    nextFrame();
    EXPECT_FALSE(helper()->isVideoAdAvailable());
    EXPECT_TRUE(notes.received.empty());
    EXPECT_TRUE(helper()->prepareVideoAd());
    EXPECT_THAT(log, ElementsAre("load video", "load video"));
}

// The reward reaches the game before the dismissal, and only when the video earned it.
TEST_F(VideoTest, RewardOnlyWhenEarnedAndBeforeTheDismissal) {
    // The same flow runs unwatched and then watched. Each pass ends by answering its pending load
    // and destroying the helper, so the next `startAds` begins from a fresh instance.
    for (bool watchedToTheEnd : {false, true}) {
        startAds();
        NotificationLog notes({NativeBridge::kNotificationVideoAdsCompleted,
                               NativeBridge::kNotificationVideoAdsDidShow,
                               NativeBridge::kNotificationVideoAdsDidDismiss});
        helper()->prepareVideoAd();
        auto ad = ads.answerLoad(true);
        nextFrame();
        ASSERT_TRUE(helper()->showVideoAd());
        ad->presented();
        // The reward comes between the presentation and the dismissal, which yields Completed
        // between DidShow and DidDismiss.
        if (watchedToTheEnd) ad->earnReward();
        ad->dismissed();
        nextFrame();
        if (watchedToTheEnd) {
            EXPECT_THAT(notes.received, ElementsAre(NativeBridge::kNotificationVideoAdsDidShow,
                                                    NativeBridge::kNotificationVideoAdsCompleted,
                                                    NativeBridge::kNotificationVideoAdsDidDismiss));
        } else {
            EXPECT_THAT(notes.received, ElementsAre(NativeBridge::kNotificationVideoAdsDidShow,
                                                    NativeBridge::kNotificationVideoAdsDidDismiss));
        }
        EXPECT_FALSE(helper()->isVideoAdAvailable());
        log.clear();
        EXPECT_TRUE(helper()->prepareVideoAd());
        EXPECT_THAT(log, ElementsAre("load video")) << "the next prepare loads again";
        ads.answerLoad(false);
        nextFrame();
        QVAdmobHelper_iOS::destroyInstance();
    }
}

TEST_F(VideoTest, FailedPresentationDismissesWithoutReward) {
    startAds();
    NotificationLog notes(
        {NativeBridge::kNotificationVideoAdsCompleted, NativeBridge::kNotificationVideoAdsDidDismiss});
    helper()->prepareVideoAd();
    auto ad = ads.answerLoad(true);
    nextFrame();
    ASSERT_TRUE(helper()->showVideoAd());
    // A video that fails to present still posts the dismissal, so the game leaves its waiting
    // state, but it never posts Completed.
    ad->failedToPresent();
    nextFrame();
    EXPECT_THAT(notes.received, ElementsAre(NativeBridge::kNotificationVideoAdsDidDismiss));
}

TEST_F(VideoTest, ShowWithoutAPresentableVideoDropsItAndAnswersNo) {
    startAds();
    helper()->prepareVideoAd();
    auto ad = ads.answerLoad(true);
    nextFrame();
    // A loaded video that cannot present is dropped by the show, so the following prepare logs a
    // second load.
    ad->presentable = false;
    EXPECT_FALSE(helper()->showVideoAd());
    EXPECT_TRUE(helper()->prepareVideoAd());
    EXPECT_THAT(log, ElementsAre("load video", "load video"));
}
