/*
 * Recording fakes of the ad SDK, the consent SDK and the tracking prompt, plus a fixture that
 * installs them into the advertising helper. Each call the helper makes is appended as a short
 * string to one shared Log. Each completion it passes is stored until the test answers it through
 * fromWorker, so answers arrive off the test's thread. ShellTest installs the fakes in SetUp and
 * clears them in TearDown. Its helpers must run in order: gatherConsent answers the consent update
 * and form, and startAds then finishes the SDK start.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "desktop/ads/AdSdk.h"
#include "desktop/consent/ConsentSdk.h"
#include "desktop/tracking/TrackingPrompt.h"
#include "shell/MainThread.h"
#include "shell/ads/QVAdHelperGoogleUMP.h"
#include "shell/ads/QVAdmobHelper_iOS.h"
#include "support/game_ending.h"

// The platform's SDKs as recording fakes: every call is written into one shared log, and every
// answer waits until the test gives it (answers come from a worker thread, as on the phone).
using Log = std::vector<std::string>;

// Runs the work on a new thread and joins it, so the callback is finished before this returns but
// has run on another thread. Anything it hands to the main thread shows only after the next frame.
inline void fromWorker(const std::function<void()>& work) {
    std::thread worker(work);
    worker.join();
}

class FakeFullScreenAd : public FullScreenAd {
public:
    FakeFullScreenAd(Kind kind, std::string unit, Log* log)
        : _kind(kind), _unit(std::move(unit)), _log(log) {}
    Kind getKind() const override { return _kind; }
    const std::string& getAdUnitId() const override { return _unit; }
    void setDelegate(FullScreenAdDelegate* delegate) override { this->delegate = delegate; }
    bool canPresent() const override { return presentable; }
    void present(PresentingViewController*, std::function<void()> reward) override {
        // A rewarded ad logs as "present video" whatever its unit, matching loadRewarded's "load
        // video". An interstitial logs its unit name.
        _log->push_back(std::string("present ") + (_kind == Kind::REWARDED ? "video" : _unit));
        // Kept for earnReward, which calls it; earnReward therefore needs a present first, or it
        // calls an empty function.
        this->reward = std::move(reward);
    }

    // The SDK's events, from a worker thread.
    void presented() {
        // These events dereference delegate with no check, so setDelegate must come before them.
        fromWorker([this] { delegate->adDidPresentFullScreenContent(this); });
    }
    void earnReward() { fromWorker(reward); }
    void dismissed() {
        fromWorker([this] { delegate->adDidDismissFullScreenContent(this); });
    }
    void failedToPresent() {
        fromWorker([this] { delegate->adDidFailToPresentFullScreenContent(this, AdError{1, "failed"}); });
    }

    FullScreenAdDelegate* delegate = nullptr;
    std::function<void()> reward;
    bool presentable = true;

private:
    Kind _kind;
    std::string _unit;
    Log* _log;
};

class FakeBannerView : public BannerView {
public:
    FakeBannerView(const cocos2d::Size& size, BannerViewDelegate* delegate, Log* log)
        : frame(cocos2d::Vec2::ZERO, size), delegate(delegate), _log(log) {}
    cocos2d::Rect getFrame() const override { return frame; }
    void setOrigin(const cocos2d::Vec2& origin) override {
        frame.origin = origin;
        // Coordinates are truncated toward zero, e.g. an origin of (0, -84.5) logs "banner at
        // 0,-84".
        _log->push_back("banner at " + std::to_string(int(origin.x)) + "," + std::to_string(int(origin.y)));
    }
    void slideTo(const cocos2d::Vec2& origin, float seconds, bool easeOut) override {
        // The duration is ignored: the frame moves at once, and only the easing choice is logged.
        frame.origin = origin;
        _log->push_back("banner slides to " + std::to_string(int(origin.x)) + "," +
                        std::to_string(int(origin.y)) + (easeOut ? " out" : " in"));
    }
    bool hasSuperview() const override { return inRootView; }
    void addToRootView() override {
        inRootView = true;
        _log->push_back("banner added");
    }
    void loadRequest() override { _log->push_back("banner request"); }
    void receiveAd() {
        fromWorker([this] { delegate->bannerViewDidReceiveAd(); });
    }

    cocos2d::Rect frame;
    BannerViewDelegate* delegate;
    bool inRootView = false;

private:
    Log* _log;
};

class FakeAdSdk : public AdSdk {
public:
    explicit FakeAdSdk(Log* log) : _log(log) {}

    void start(std::function<void()> completion) override {
        _log->push_back("start");
        startCompletion = std::move(completion);
    }
    void setApplicationVolume(float volume) override {
        // The volume is truncated to an int, so 0.5 logs "volume 0" and 1.0 logs "volume 1".
        _log->push_back("volume " + std::to_string(int(volume)));
    }
    // Only the call is logged, not the value passed.
    void setAdvertiserTrackingEnabled(bool enabled) override { _log->push_back("tracking flag"); }
    void commitMetaData(const std::string& key, bool value) override {
        _log->push_back("meta " + key + "=" + (value ? "true" : "false"));
    }
    void loadInterstitial(const std::string& unit, FullScreenAdLoaded completion) override {
        _log->push_back("load " + unit);
        loads.emplace_back(FullScreenAd::Kind::INTERSTITIAL, unit, std::move(completion));
    }
    void loadRewarded(const std::string& unit, FullScreenAdLoaded completion) override {
        _log->push_back("load video");
        loads.emplace_back(FullScreenAd::Kind::REWARDED, unit, std::move(completion));
    }
    // Matches the 540 x 960 headless view ShellTest installs.
    cocos2d::Size getRootViewSize() const override { return cocos2d::Size(540, 960); }
    // The same size for any width.
    cocos2d::Size adaptiveBannerSize(float width) const override { return cocos2d::Size(320, 50); }
    std::unique_ptr<BannerView> createBannerView(const cocos2d::Size& size, const std::string&,
                                                 BannerViewDelegate* delegate) override {
        auto view = std::make_unique<FakeBannerView>(size, delegate, _log);
        // The caller owns the view; banner only lets the test drive receiveAd and read the frame
        // while the caller still holds it.
        banner = view.get();
        return view;
    }

    void finishStart() { fromWorker(startCompletion); }
    // Answers the oldest load: filled (returns the ad) or failed.
    std::shared_ptr<FakeFullScreenAd> answerLoad(bool filled) {
        // Loads are answered oldest first; loads must not be empty here.
        auto [kind, unit, completion] = std::move(loads.front());
        loads.erase(loads.begin());
        std::shared_ptr<FakeFullScreenAd> ad =
            filled ? std::make_shared<FakeFullScreenAd>(kind, unit, _log) : nullptr;
        // Named again: Clang 14 cannot capture a structured binding.
        fromWorker([&, &completion = completion] {
            // Capturing by reference is enough because fromWorker joins before the locals go.
            completion(ad, filled ? AdResult() : AdResult(AdError{3, "no fill"}));
        });
        return ad;
    }

    std::function<void()> startCompletion;
    std::vector<std::tuple<FullScreenAd::Kind, std::string, FullScreenAdLoaded>> loads;
    FakeBannerView* banner = nullptr;

private:
    Log* _log;
};

class FakeConsentSdk : public ConsentSdk {
public:
    explicit FakeConsentSdk(Log* log) : _log(log) {}
    void requestConsentInfoUpdate(Completion completion) override {
        _log->push_back("consent update");
        updateCompletion = std::move(completion);
    }
    bool canRequestAds() const override {
        // The default CONSENT_UNKNOWN therefore blocks ad requests until a test sets a status.
        return consentStatus == CONSENT_OBTAINED || consentStatus == CONSENT_NOT_REQUIRED;
    }
    int getPrivacyOptionsRequirementStatus() const override { return privacyStatus; }
    int getConsentStatus() const override { return consentStatus; }
    int getFormStatus() const override { return FORM_AVAILABLE; }
    void loadAndPresentIfRequired(Completion completion) override {
        _log->push_back("consent form");
        // Both forms share formCompletion, so a second form request before finishForm replaces the
        // first one's completion.
        formCompletion = std::move(completion);
    }
    void presentPrivacyOptionsForm(Completion completion) override {
        _log->push_back("privacy form");
        formCompletion = std::move(completion);
    }

    // The default empty result reports success; pass an AdError to report a failure.
    void finishUpdate(AdResult error = std::nullopt) {
        fromWorker([&] { updateCompletion(error); });
    }
    void finishForm(AdResult error = std::nullopt) {
        fromWorker([&] { formCompletion(error); });
    }

    int consentStatus = CONSENT_UNKNOWN;
    int privacyStatus = PRIVACY_UNKNOWN;
    Completion updateCompletion;
    Completion formCompletion;

private:
    Log* _log;
};

class FakeTrackingPrompt : public TrackingPrompt {
public:
    explicit FakeTrackingPrompt(Log* log) : _log(log) {}
    Status getStatus() const override { return status; }
    void requestAuthorization(std::function<void(Status)> completion) override {
        _log->push_back("tracking prompt");
        answerCompletion = std::move(completion);
    }
    void answer(Status answer) {
        // Set before the callback runs, so getStatus read inside it already returns the answer.
        status = answer;
        fromWorker([&] { answerCompletion(answer); });
    }

    Status status = NOT_DETERMINED;
    std::function<void(Status)> answerCompletion;

private:
    Log* _log;
};

// A director on a windowless view, the fakes installed and a fresh advertising helper.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::remember();
        director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLViewHeadless::create(cocos2d::Size(540, 960)));
        // Every frame advances a fixed 1/60 s, so nextFrame is deterministic.
        director->setClock([] { return 1.0f / 60.0f; });
        // Installed before helper() first creates the instance, so it is built over these fakes.
        QVAdmobHelper_iOS::setAdSdk(&ads);
        QVAdmobHelper_iOS::setTrackingPrompt(&tracking);
        QVAdHelperGoogleUMP::setConsentSdk(&consent);
    }

    void TearDown() override {
        // The instance is destroyed before the SDK pointers are cleared, so the next test builds a
        // fresh helper over its own fakes.
        QVAdmobHelper_iOS::destroyInstance();
        QVAdmobHelper_iOS::setAdSdk(nullptr);
        QVAdmobHelper_iOS::setTrackingPrompt(nullptr);
        QVAdHelperGoogleUMP::setConsentSdk(nullptr);
        // A dismissed video resumes the music, which reads the records: they go with the test.
        endGameForNextTest();
    }

    // The next frame runs what the SDKs' threads handed to the main thread.
    void nextFrame() { director->mainLoop(); }

    QVAdmobHelper_iOS* helper() { return QVAdmobHelper_iOS::sharedInstance(); }

    // Consent not required and tracking allowed before: the SDK is asked to start.
    void gatherConsent() {
        // These statuses are set before initAdmob so the helper sees them when it starts.
        consent.privacyStatus = ConsentSdk::PRIVACY_NOT_REQUIRED;
        tracking.status = TrackingPrompt::AUTHORIZED;
        helper()->initAdmob();
        // Set after initAdmob but before the update is answered, so the answer reports consent not
        // required.
        consent.consentStatus = ConsentSdk::CONSENT_NOT_REQUIRED;
        consent.finishUpdate();
        // Assumes the helper has asked for the form by now; otherwise formCompletion is empty.
        consent.finishForm();
        nextFrame();
    }

    // The SDK started as well: ads can load.
    void startAds() {
        gatherConsent();
        ads.finishStart();
        nextFrame();
        // A failing ASSERT returns only from startAds, not from the test, so the test itself
        // continues.
        ASSERT_TRUE(helper()->isInitCompleted());
        // Cleared so a test's log holds only the calls made after start.
        log.clear();
    }

    cocos2d::Director* director = nullptr;
    Log log;
    // Declared after log, so log exists before the fakes take its address and outlives them.
    FakeAdSdk ads{&log};
    FakeConsentSdk consent{&log};
    FakeTrackingPrompt tracking{&log};
};
