#include <gmock/gmock.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include "desktop/ads/SimulatedAdSdk.h"
#include "desktop/consent/SimulatedConsentSdk.h"
#include "desktop/overlay/PlatformOverlay.h"
#include "desktop/tracking/SimulatedTrackingPrompt.h"
#include "support/picture_check.h"

USING_NS_CC;
using ::testing::ElementsAre;

namespace {

// Writes down the SDK's calls and the threads they came on.
class Recorder : public FullScreenAdDelegate, public BannerViewDelegate {
public:
    void adDidPresentFullScreenContent(FullScreenAd*) override { note("presented"); }
    void adDidDismissFullScreenContent(FullScreenAd*) override { note("dismissed"); }
    void adDidFailToPresentFullScreenContent(FullScreenAd*, const AdError&) override {
        note("failed to present");
    }
    void bannerViewDidReceiveAd() override { note("banner filled"); }
    void bannerViewDidFailToReceiveAd(const AdError& error) override { note("banner: " + error.message); }

    void note(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
        onMainThread.push_back(std::this_thread::get_id() == mainThread);
    }

    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<bool> onMainThread;
    std::thread::id mainThread = std::this_thread::get_id();
};

} // namespace

// The simulated SDKs draw into the window of a headless drawing view, a frame at a time.
class SimulatedPlatformTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        FileUtils::getInstance()->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources");
        startDirector();
    }

    void TearDown() override { endDirector(); }

    void startDirector() {
        director = Director::getInstance();
        view = GLViewImpl::createHeadless("Kelvor", Size(540, 960));
        director->setOpenGLView(view);
        view->setDesignResolutionSize(480, 853.33f, ResolutionPolicy::SHOW_ALL);
        director->setClock([] { return kStep; });
        director->runWithScene(Scene::create());
        runSeconds(kStep);
    }

    void endDirector() {
        director->end();
        director->mainLoop();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void runSeconds(float seconds) {
        for (int frames = static_cast<int>(seconds / kStep + 0.5f); frames > 0; --frames)
            director->mainLoop();
    }

    // Saves the next frame as <build>/test-output/shell/<name>.png and compares it with its golden.
    void capture(const std::string& name) {
        const auto folder = std::filesystem::path(KELVOR_BINARY_DIR) / "test-output" / "shell";
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        bool saved = false;
        view->captureNextFrame(path, [&](bool ok, const std::string&) { saved = ok; });
        view->setNeedsRedraw();
        runSeconds(kStep);
        ASSERT_TRUE(saved) << name;
        picture_check::expectMatchesGolden(path, "shell", name);
    }

    OverlayWindow* topModal() { return PlatformOverlay::getInstance()->getTopModal(); }

    std::shared_ptr<FullScreenAd> loadVideo(SimulatedAdSdk& sdk) {
        std::shared_ptr<FullScreenAd> loaded;
        sdk.start([] {});
        runSeconds(sdk.getSettings().startDelay + kStep);
        sdk.loadRewarded("video", [&](std::shared_ptr<FullScreenAd> ad, AdResult) { loaded = ad; });
        runSeconds(sdk.getSettings().loadDelay + kStep);
        return loaded;
    }

    Director* director = nullptr;
    GLViewImpl* view = nullptr;
    Recorder recorder;
};

namespace {

// The root view as the phone's: it pauses and stops the game while an ad covers it.
class RootView : public PresentingViewController {
public:
    explicit RootView(Recorder* recorder) : _recorder(recorder) {}
    void viewWillDisappear() override {
        Director::getInstance()->pause();
        Director::getInstance()->stopAnimation();
        _recorder->note("view disappeared");
    }
    void viewDidAppear() override {
        Director::getInstance()->resume();
        Director::getInstance()->startAnimation();
        _recorder->note("view appeared");
    }

private:
    Recorder* _recorder;
};

} // namespace

// The reward comes only when the video ran to its end; closing early gives none. The video covers
// the view it is presented from, which stops the game, and runs its countdown all the same; the
// view is back before the dismissal is reported. The SDK's calls come from a thread of its own.
TEST_F(SimulatedPlatformTest, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    SimulatedAdSdk sdk(SimulatedAdSdk::Settings{});
    RootView root(&recorder);
    for (bool watch : {false, true}) {
        std::shared_ptr<FullScreenAd> video = loadVideo(sdk);
        ASSERT_NE(video, nullptr);
        video->setDelegate(&recorder);
        bool rewarded = false;
        video->present(&root, [&] { rewarded = true; });
        ASSERT_NE(topModal(), nullptr);
        EXPECT_THAT(topModal()->getButtonTitles(), ElementsAre("Close"));
        runSeconds(watch ? sdk.getSettings().videoSeconds + 0.1f : 2.0f);
        EXPECT_EQ(rewarded, watch);
        EXPECT_TRUE(director->isPaused());
        ASSERT_TRUE(topModal()->pressButton("Close"));
        EXPECT_EQ(topModal(), nullptr);
        EXPECT_EQ(rewarded, watch);
        EXPECT_FALSE(director->isPaused());
        EXPECT_FALSE(video->canPresent()) << "an ad is shown once";
    }
    const std::vector<std::string> once = {"view disappeared", "presented", "view appeared", "dismissed"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(recorder.events, twice);
    EXPECT_THAT(recorder.onMainThread, ElementsAre(true, false, true, false, true, false, true, false));
}

// A full-screen ad takes every touch: the game under it gets none; the close button closes it.
TEST_F(SimulatedPlatformTest, FullScreenAdTakesTheTouchesAndClosesOnItsButton) {
    SimulatedAdSdk sdk(SimulatedAdSdk::Settings{});
    std::shared_ptr<FullScreenAd> video = loadVideo(sdk);
    ASSERT_NE(video, nullptr);
    video->setDelegate(&recorder);
    int gameTouches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++gameTouches, true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                           director->getRunningScene());
    video->present(nullptr, nullptr);
    runSeconds(1.0f);
    capture("rewarded_video");
    auto tap = [&](float x, float y) {
        intptr_t id = 1;
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    };
    tap(270, 500);
    EXPECT_EQ(gameTouches, 0);
    ASSERT_NE(topModal(), nullptr);
    tap(500, 30);
    EXPECT_EQ(topModal(), nullptr) << "the close button sits at the top right";
    tap(270, 500);
    EXPECT_EQ(gameTouches, 1);
}

// The back key while a modal window is up is that window's: a full-screen ad closes as its close
// button does (a video rewards only when it ran to its end), an alert presses its cancel button,
// and the consent form and the tracking prompt, which have none, stay. The game under them hears
// neither half of the key; with no modal window up (a banner is not one) it hears both.
TEST_F(SimulatedPlatformTest, TheBackKeyBelongsToTheFrontMostModalWindow) {
    std::vector<std::string> gameKeys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { gameKeys.push_back("down"); };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { gameKeys.push_back("up"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                           director->getRunningScene());
    auto backKey = [&] {
        view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
        view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, false);
    };
    SimulatedAdSdk sdk(SimulatedAdSdk::Settings{});
    SimulatedConsentSdk consent(SimulatedConsentSdk::Region::CONSENT_REQUIRED);
    SimulatedTrackingPrompt tracking(TrackingPrompt::NOT_DETERMINED);

    for (float watched : {2.0f, sdk.getSettings().videoSeconds + 0.1f}) {
        std::shared_ptr<FullScreenAd> video = loadVideo(sdk);
        ASSERT_NE(video, nullptr);
        bool rewarded = false;
        video->present(nullptr, [&] { rewarded = true; });
        runSeconds(watched);
        backKey();
        EXPECT_EQ(topModal(), nullptr) << "the video closes";
        EXPECT_EQ(rewarded, watched > sdk.getSettings().videoSeconds);
    }

    consent.requestConsentInfoUpdate([](AdResult) {});
    runSeconds(0.2f);
    consent.loadAndPresentIfRequired([](AdResult) {});
    tracking.requestAuthorization([](TrackingPrompt::Status) {});
    for (const char* form : {SimulatedTrackingPrompt::kTitle, SimulatedConsentSdk::kFormTitle}) {
        OverlayWindow* window = topModal();
        ASSERT_NE(window, nullptr) << form;
        backKey();
        EXPECT_EQ(topModal(), window) << form << " has no button the key could stand for";
        window->pressButton(window->getButtonTitles().front());
    }
    EXPECT_EQ(tracking.getStatus(), TrackingPrompt::DENIED);
    EXPECT_EQ(consent.getAnswer(), 1);

    int cancelled = 0;
    PlatformOverlay::getInstance()->show(
        OverlayDialog::create("Alert", "", {{"Later", [&] { ++cancelled; }}, {"Now", nullptr}}, 0));
    backKey();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(topModal(), nullptr);
    EXPECT_TRUE(gameKeys.empty());

    // A key that went down over a window is the window's even when the window went first.
    PlatformOverlay::getInstance()->show(OverlayDialog::create("Alert", "", {{"OK", nullptr}}));
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
    topModal()->pressButton("OK");
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_TRUE(gameKeys.empty());

    auto banner = sdk.createBannerView(sdk.adaptiveBannerSize(540), "banner", &recorder);
    banner->addToRootView();
    backKey();
    EXPECT_THAT(gameKeys, ElementsAre("down", "up"));
}

// Interstitials and rewarded videos alike: with --ads empty or fail every request is answered, as
// a failure, once its delay has passed, so that the waiting offer may ask again.
TEST_F(SimulatedPlatformTest, RequestsFillFailOrComeBackEmptyAfterTheirDelay) {
    struct Case {
        SimulatedAdSdk::Fill fill;
        std::string answer;
    };
    for (const Case& c :
         {Case{SimulatedAdSdk::Fill::FILL, "ad"}, Case{SimulatedAdSdk::Fill::EMPTY, "No fill"},
          Case{SimulatedAdSdk::Fill::FAIL, "Request failed"}}) {
        for (FullScreenAd::Kind kind : {FullScreenAd::Kind::INTERSTITIAL, FullScreenAd::Kind::REWARDED}) {
            SimulatedAdSdk::Settings settings;
            settings.fill = c.fill;
            settings.loadDelay = 1.0f;
            SimulatedAdSdk sdk(settings);
            sdk.start([] {});
            runSeconds(settings.startDelay + kStep);
            std::string answer;
            auto answered = [&](std::shared_ptr<FullScreenAd> ad, AdResult error) {
                answer = ad ? "ad" : error->message;
            };
            if (kind == FullScreenAd::Kind::REWARDED) {
                sdk.loadRewarded("video", answered);
            } else {
                sdk.loadInterstitial("unit", answered);
            }
            runSeconds(0.9f);
            EXPECT_EQ(answer, "");
            runSeconds(0.2f);
            EXPECT_EQ(answer, c.answer) << (kind == FullScreenAd::Kind::REWARDED ? "video" : "interstitial");
        }
    }
}

TEST_F(SimulatedPlatformTest, BannerIsDrawnWhereItsFrameSaysOnceFilled) {
    SimulatedAdSdk sdk(SimulatedAdSdk::Settings{});
    const Size size = sdk.adaptiveBannerSize(540);
    EXPECT_EQ(size.height, 84);
    auto banner = sdk.createBannerView(size, "banner", &recorder);
    banner->setOrigin(Vec2(0, 0));
    banner->addToRootView();
    banner->loadRequest();
    runSeconds(0.6f);
    EXPECT_THAT(recorder.events, ElementsAre("banner filled"));
    capture("banner");
    auto windows = PlatformOverlay::getInstance()->getWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_FALSE(windows[0]->isModal());
    EXPECT_TRUE(windows[0]->containsWorldPoint(PlatformOverlay::pointToDesign(Vec2(270, 40))));
    EXPECT_FALSE(windows[0]->containsWorldPoint(PlatformOverlay::pointToDesign(Vec2(270, 100))));
    banner->slideTo(Vec2(0, -84), 0.5f, false);
    runSeconds(0.6f);
    EXPECT_FALSE(windows[0]->containsWorldPoint(PlatformOverlay::pointToDesign(Vec2(270, 40))));
    banner.reset();
    EXPECT_TRUE(PlatformOverlay::getInstance()->getWindows().empty());
}

// A banner request still waiting for its answer holds nothing: when the run ends first, or the view
// goes first, the banner's window is freed with the view, and a view that is gone gets no answer.
TEST_F(SimulatedPlatformTest, APendingBannerRequestLetsGoOfItsView) {
    SimulatedAdSdk::Settings settings;
    settings.loadDelay = 3.0f;
    SimulatedAdSdk sdk(settings);
    for (bool runEndsFirst : {true, false}) {
        auto banner = sdk.createBannerView(sdk.adaptiveBannerSize(540), "banner", &recorder);
        banner->addToRootView();
        banner->loadRequest();
        runSeconds(1.0f);
        ASSERT_EQ(PlatformOverlay::getInstance()->getWindows().size(), 1u);
        OverlayWindow* window = PlatformOverlay::getInstance()->getWindows()[0];
        window->retain(); // watched by the test
        if (runEndsFirst) {
            endDirector();
            startDirector();
        }
        banner.reset();
        runSeconds(3.0f);
        EXPECT_EQ(window->getReferenceCount(), 1u) << "run ends first: " << runEndsFirst;
        window->release();
    }
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(SimulatedPlatformTest, ConsentFormOnlyWhereTheRegionRequiresIt) {
    for (auto region :
         {SimulatedConsentSdk::Region::NOT_REQUIRED, SimulatedConsentSdk::Region::CONSENT_REQUIRED}) {
        SimulatedConsentSdk sdk(region);
        std::vector<std::string> answers;
        auto record = [&](AdResult error) { answers.push_back(error ? error->message : "done"); };
        sdk.requestConsentInfoUpdate(record);
        runSeconds(0.2f);
        sdk.loadAndPresentIfRequired(record);
        const bool required = region == SimulatedConsentSdk::Region::CONSENT_REQUIRED;
        EXPECT_EQ(sdk.getPrivacyOptionsRequirementStatus(),
                  required ? ConsentSdk::PRIVACY_REQUIRED : ConsentSdk::PRIVACY_NOT_REQUIRED);
        if (required) {
            ASSERT_NE(topModal(), nullptr);
            EXPECT_FALSE(sdk.canRequestAds());
            EXPECT_TRUE(topModal()->pressButton(SimulatedConsentSdk::kDoNotConsent));
        }
        EXPECT_EQ(topModal(), nullptr);
        EXPECT_THAT(answers, ElementsAre("done", "done"));
        EXPECT_TRUE(sdk.canRequestAds());
        EXPECT_EQ(sdk.getAnswer(), required ? 0 : -1);
    }
}

TEST_F(SimulatedPlatformTest, TrackingPromptAsksOnlyWhileUndetermined) {
    SimulatedTrackingPrompt prompt(TrackingPrompt::NOT_DETERMINED);
    std::vector<int> answers;
    prompt.requestAuthorization([&](TrackingPrompt::Status status) { answers.push_back(status); });
    ASSERT_NE(topModal(), nullptr);
    EXPECT_THAT(topModal()->getButtonTitles(),
                ElementsAre(SimulatedTrackingPrompt::kDeny, SimulatedTrackingPrompt::kAllow));
    topModal()->pressButton(SimulatedTrackingPrompt::kAllow);
    prompt.requestAuthorization([&](TrackingPrompt::Status status) { answers.push_back(status); });
    EXPECT_EQ(topModal(), nullptr);
    EXPECT_THAT(answers, ElementsAre(TrackingPrompt::AUTHORIZED, TrackingPrompt::AUTHORIZED));
}
