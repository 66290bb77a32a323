/*
 * Checks the native bridge's static ad, banner, inset, notification and configuration calls
 * against the recording platform and records from bridge_fakes.h. It also checks RewardedVideo,
 * which routes video events to the owner that showed the video last. Each Bridge test gets a fresh
 * platform and records from the fixture, so the ads-started state, the removed-ads flag and the
 * online configuration begin the same way in every test. Platform events are fed in through the
 * bridge's static callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge_fakes.h"
#include "engine/engine_fixture.h"
#include "quoveras/coding/QVCoder.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/bridge/RewardedVideo.h"

USING_NS_CC;
using Calls = std::vector<std::string>;

namespace {

class Bridge : public EngineTest {
protected:
    // Members are built in order, platform then records, and torn down in reverse, so the platform
    // stays registered until the records are gone.
    RecordingPlatform platform;
    FakeRecords records;
};

// Calls every gated advertising operation and returns what the gated queries answered.
std::vector<bool> callGatedOperations() {
    // The order matters, because the first test compares the platform's log with the calls in this
    // order.
    NativeBridge::prepareInterstitialAd();
    NativeBridge::prepareInterstitialAdLevelSuccess();
    std::vector<bool> answers = {
        NativeBridge::isInterstitialAvailable(), NativeBridge::isInterstitialAvailableLevelSuccess(),
        NativeBridge::showInterstitialAd(), NativeBridge::showInterstitialAdLevelSuccess()};
    // When 34.76f is widened to double it becomes 34.759998..., which is what std::to_string
    // writes into the log.
    NativeBridge::showBannerAd(true, 34.76f);
    return answers;
}

} // namespace

TEST_F(Bridge, RemovedAdsSkipTheGatedCallsButNotVideosOrTheBannerDismissal) {
    records.adRemoved = true;
    EXPECT_EQ(callGatedOperations(), std::vector<bool>(4, false));
    EXPECT_TRUE(platform.takeCalls().empty()) << "the platform is never asked";
    // Videos, banner dismissal and muting bypass the removed-ads check and reach the platform,
    // which answers true.
    EXPECT_TRUE(NativeBridge::prepareVideoAd());
    EXPECT_TRUE(NativeBridge::isVideoAdAvailable());
    EXPECT_TRUE(NativeBridge::showVideoAd());
    NativeBridge::dismissBannerAd();
    NativeBridge::setAppMuted(true);
    EXPECT_EQ(platform.takeCalls(), (Calls{"prepareVideoAd", "isVideoAdAvailable", "showVideoAd",
                                           "dismissBannerAd", "setAppMuted 1"}));

    records.adRemoved = false;
    EXPECT_EQ(callGatedOperations(), std::vector<bool>(4, true)) << "the flag is read at every call";
    EXPECT_EQ(platform.takeCalls(),
              (Calls{"prepareInterstitialAd", "prepareInterstitialAdLevelSuccess", "isInterstitialAvailable",
                     "isInterstitialAvailableLevelSuccess", "showInterstitialAd",
                     "showInterstitialAdLevelSuccess", "showBannerAd 1 34.759998"}));
}

// Advertising starts once per run, on the first call: later calls do nothing, and a first call
// skipped for removed ads still counts.
TEST_F(Bridge, InitAdsRunsOncePerRun) {
    for (const bool removedAtFirst : {false, true}) {
        SCOPED_TRACE(removedAtFirst ? "ads removed at the first call" : "ads shown");
        // The reset inside the loop lets both variants start from a first call.
        NativeBridge::forgetAdsStarted();
        records.adRemoved = removedAtFirst;
        NativeBridge::initAds();
        // With ads removed, the first call reaches nothing but still marks advertising as started.
        // The later calls, with ads allowed, therefore also do nothing.
        EXPECT_EQ(platform.takeCalls(), removedAtFirst ? Calls{} : Calls{"initAdmob"});
        records.adRemoved = false;
        NativeBridge::initAds();
        NativeBridge::initAds();
        EXPECT_TRUE(platform.takeCalls().empty());
    }
}

TEST_F(Bridge, BannerOverlapIsThePartInsideTheViewport) {
    // A 540 x 1000 window showing the 540 x 960 design: bars of 20 pixels above and below.
    view->setFrameSize(540, 1000);
    view->setDesignResolutionSize(540, 960, ResolutionPolicy::SHOW_ALL);
    ASSERT_EQ(view->getViewPortRect(), Rect(0, 20, 540, 960));
    platform.bannerDisplayed = true;
    // Each banner covers top to top plus height in window pixels, and the overlap is the part
    // inside the viewport's 20 to 980. Top -10 covers 20 to 90, so 70; top 930 covers 930 to 980,
    // so 50; tops -200 and 1000 miss the viewport entirely.
    struct Case {
        float top, height, overlap;
    } cases[] = {
        {-10, 100, 70}, {100, 100, 100}, {-200, 100, 0}, {930, 100, 50}, {1000, 100, 0}, {20, 960, 960},
    };
    for (const Case& c : cases) {
        NativeBridgeIOS::onBannerFrame(c.top, c.height);
        EXPECT_FLOAT_EQ(NativeBridge::getBannerHeight(), c.overlap) << c.top;
    }
    EXPECT_EQ(platform.takeCalls().size(), std::size(cases)) << "each read asks for the banner view";

    // At 1080 x 2000 the scale is min(2, 2.083) = 2, so the viewport is 1920 high and starts at
    // 40. A banner from -20 to 180 overlaps 40 to 180, which is 140 pixels or 70 design units.
    view->setFrameSize(1080, 2000);
    view->setDesignResolutionSize(540, 960, ResolutionPolicy::SHOW_ALL);
    NativeBridge::updateBannerOverlap(-20, 200);
    EXPECT_FLOAT_EQ(NativeBridge::getBannerHeight(), 70) << "pixels become design units";

    platform.takeCalls();
    // A hidden banner has no overlap, and in that case the bridge does not query the banner view
    // at all.
    platform.bannerDisplayed = false;
    EXPECT_FLOAT_EQ(NativeBridge::getBannerHeight(), 0);
    EXPECT_TRUE(platform.takeCalls().empty());
}

TEST_F(Bridge, TopInsetOnlyForWindowsTallerThan960) {
    // These two design heights mark the cut-off: 961 gets a 44-unit inset and 960 gets none.
    view->setDesignResolutionSize(540, 961, ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(NativeBridge::getTopInset(), 44);
    view->setDesignResolutionSize(540, 960, ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(NativeBridge::getTopInset(), 0);
}

TEST_F(Bridge, PlatformEventsBecomeNotifications) {
    // Each platform event is posted under its own notification name, in the order the events
    // arrive.
    NotificationLog log({"kNotificationVideoAdsCompleted", "kNotificationVideoAdsDidShow",
                         "kNotificationVideoAdsDidDismiss", "kNotificationVideoAdsDidCache",
                         "kNotificationWillShowBannerAd", "kNotificationWillDismissBannerAd"});
    NativeBridge::onVideoAdDidCache(5);
    NativeBridge::onVideoAdDidShow(5);
    NativeBridge::onVideoAdCompleted(5);
    NativeBridge::onVideoAdDidDismiss(5);
    NativeBridgeIOS::onBannerWillShow();
    NativeBridgeIOS::onBannerWillDismiss();
    EXPECT_EQ(log.received, (Calls{"kNotificationVideoAdsDidCache", "kNotificationVideoAdsDidShow",
                                   "kNotificationVideoAdsCompleted", "kNotificationVideoAdsDidDismiss",
                                   "kNotificationWillShowBannerAd", "kNotificationWillDismissBannerAd"}));
}

TEST_F(Bridge, VideoLimitsComeFromTheRecordsOnlineConfiguration) {
    // Decoding a coder built from nothing leaves the records at their defaults before the answer's
    // values are applied. The values arrive as strings such as "7" and are read as numbers.
    records.config->decode(quoveras::QVCoder::create(nullptr));
    auto* configs = __Dictionary::create();
    configs->setObject(__String::create("7"), "ShopVideoAdCoolTime");
    configs->setObject(__String::create("3"), "ShopVideoAdPlayMaxNumber");
    configs->setObject(__String::create("12"), "RouletteVideoAdCoolTime");
    auto* data = __Dictionary::create();
    data->setObject(configs, "configs");
    records.config->updateFrom(QVSocialOnlineConfig::createFromJson(data));
    EXPECT_EQ(NativeBridge::getShopVideoAdCoolTime(), 7);
    EXPECT_EQ(NativeBridge::getShopVideoAdPlayMaxNumber(), 3);
    EXPECT_EQ(NativeBridge::getRouletteVideoAdCoolTime(), 12);

    // With no configuration attached, the bridge falls back to 10 and 8, the values a new
    // configuration starts with in the online configuration tests.
    NativeBridge::setOnlineConfig(nullptr);
    EXPECT_EQ(NativeBridge::getShopVideoAdCoolTime(), 10) << "defaults before the records exist";
    EXPECT_EQ(NativeBridge::getShopVideoAdPlayMaxNumber(), 8);
}

TEST_F(Bridge, ConstantAnswers) {
    // These answers are fixed. The store address is checked only by its path part and its ending.
    EXPECT_EQ(NativeBridge::getPlatformCode(), 1);
    EXPECT_TRUE(NativeBridge::isSoundAvailable());
    std::string store = NativeBridge::getStoreUrl()->_string;
    EXPECT_NE(store.find("/app/id"), std::string::npos);
    EXPECT_EQ(store.substr(store.size() - 5), "?mt=8");
}

// The events a video's owner heard, in order.
struct VideoEvents {
    Calls heard;
    // Gives the shown, completed and closed handlers for one owner, each appending the owner's
    // name and the event. The lambdas capture this, so the events object must outlive any video
    // using them.
    RewardedVideo::Callbacks callbacks(const std::string& owner) {
        return {[this, owner] { heard.push_back(owner + " shown"); },
                [this, owner] { heard.push_back(owner + " completed"); },
                [this, owner] { heard.push_back(owner + " closed"); }};
    }
};

TEST_F(Bridge, AVideoEndsOnceForTheOwnerThatShowedItLast) {
    VideoEvents events;
    RewardedVideo dialog, store;
    // With answer false, showVideoAd fails, so show returns false and the dialog never becomes the
    // owner. The did-show event then reaches nobody.
    platform.answer = false;
    EXPECT_FALSE(dialog.show(events.callbacks("dialog")));
    NativeBridge::onVideoAdDidShow(0);
    EXPECT_TRUE(events.heard.empty()) << "no video, no owner";

    platform.answer = true;
    ASSERT_TRUE(dialog.show(events.callbacks("dialog")));
    EXPECT_EQ(dialog.state(), RewardedVideo::State::kOnScreen);
    NativeBridge::onVideoAdDidShow(0);
    // A video that never reported its end loses to the next one shown.
    ASSERT_TRUE(store.show(events.callbacks("store")));
    // The store now owns the video, so its completion is heard once. The dismissal after a
    // completion reports nothing, and the second completion is ignored. The video stays kEarned
    // until rewardShown returns it to idle.
    NativeBridge::onVideoAdCompleted(0);
    NativeBridge::onVideoAdDidDismiss(0);
    NativeBridge::onVideoAdCompleted(0);
    EXPECT_EQ(events.heard, (Calls{"dialog shown", "store completed"}));
    EXPECT_EQ(store.state(), RewardedVideo::State::kEarned);
    store.rewardShown();
    EXPECT_EQ(store.state(), RewardedVideo::State::kIdle);

    events.heard.clear();
    ASSERT_TRUE(dialog.show(events.callbacks("dialog")));
    // Dismissing before completion reports closed and returns the owner to idle, so the late
    // completion finds no owner.
    NativeBridge::onVideoAdDidDismiss(0);
    NativeBridge::onVideoAdCompleted(0);
    EXPECT_EQ(events.heard, (Calls{"dialog closed"})) << "closed early: no reward after";
    EXPECT_EQ(dialog.state(), RewardedVideo::State::kIdle);
}

TEST_F(Bridge, AVideoWhoseOwnerLeftEndsForNobody) {
    VideoEvents events;
    RewardedVideo staying;
    {
        // Destroying the owner while its video plays drops its callbacks, so the completion is
        // heard by nobody.
        RewardedVideo leaving;
        ASSERT_TRUE(leaving.show(events.callbacks("gone")));
    }
    NativeBridge::onVideoAdCompleted(0);
    ASSERT_TRUE(staying.show(events.callbacks("staying")));
    // stopListening makes an owner that is showing a video deaf to later events, the same as
    // leaving.
    staying.stopListening();
    NativeBridge::onVideoAdDidShow(0);
    NativeBridge::onVideoAdCompleted(0);
    EXPECT_TRUE(events.heard.empty());
}
