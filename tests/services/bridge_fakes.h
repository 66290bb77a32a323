/*
 * Provides the helpers the bridge tests share. RecordingPlatform and FakeRecords plug themselves
 * into NativeBridge's static hooks in their constructors and unplug in their destructors, so each
 * must outlive the code that uses it. A second instance of either would replace the first's hook,
 * and its destructor would clear it. NotificationLog turns notification-centre posts into an
 * ordered list of names.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/online/QVSocialOnlineConfig.h"

// The platform half of the bridge, writing down every call it gets and answering as told. Advertising
// has not started on it yet, as at launch.
class RecordingPlatform : public NativeBridgeIOS::Platform {
public:
    // Resetting the started flag here makes each test begin as a fresh run, so the first initAds
    // of a test can reach initAdmob.
    RecordingPlatform() {
        NativeBridgeIOS::setPlatform(this);
        NativeBridge::forgetAdsStarted();
    }
    ~RecordingPlatform() override { NativeBridgeIOS::setPlatform(nullptr); }

    void initAdmob() override { note("initAdmob"); }
    void prepareInterstitialAd() override { note("prepareInterstitialAd"); }
    void prepareInterstitialAdLevelSuccess() override { note("prepareInterstitialAdLevelSuccess"); }
    // The comma operator logs the query before returning answer, so every ad query shows up in
    // calls. The banner-state, app-version and audio queries are not logged and never appear.
    bool isInterstitialAvailable() override { return note("isInterstitialAvailable"), answer; }
    bool isInterstitialAvailableLevelSuccess() override {
        return note("isInterstitialAvailableLevelSuccess"), answer;
    }
    bool showInterstitialAd() override { return note("showInterstitialAd"), answer; }
    bool showInterstitialAdLevelSuccess() override { return note("showInterstitialAdLevelSuccess"), answer; }
    void showBannerAd(bool animated, double positionY) override {
        note("showBannerAd " + std::to_string(animated) + " " + std::to_string(positionY));
    }
    void dismissBannerAd() override { note("dismissBannerAd"); }
    bool isBannerDisplayed() override { return bannerDisplayed; }
    float getBannerViewHeight() override { return note("getBannerViewHeight"), 50.0f; }
    bool prepareVideoAd() override { return note("prepareVideoAd"), answer; }
    bool isVideoAdAvailable() override { return note("isVideoAdAvailable"), answer; }
    bool showVideoAd() override { return note("showVideoAd"), answer; }
    void setAppMuted(bool muted) override { note("setAppMuted " + std::to_string(muted)); }
    std::string getAppVersion() override { return appVersion; }
    bool isOtherAudioPlaying() override { return otherAudioPlaying; }
    void setupAudioSession() override { note("setupAudioSession"); }
    void cancelAllLocalNotifications() override { note("cancelAllLocalNotifications"); }

    // Hands back the calls so far and leaves the list empty, letting a test check each stage on
    // its own.
    std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }

    // Returned by every boolean ad query and show call; a test sets it to false to make them fail.
    bool answer = true;
    bool bannerDisplayed = false;
    bool otherAudioPlaying = false;
    std::string appVersion = "2.5.0";
    std::vector<std::string> calls;

private:
    void note(const std::string& call) { calls.push_back(call); }
};

// The records as the bridge sees them.
class FakeRecords {
public:
    FakeRecords() {
        NativeBridge::setOnlineConfig(config);
        // The check captures this and reads adRemoved on every call, so a test can flip the flag
        // midway. Copying is deleted because a copy would leave the check pointing at the
        // original.
        NativeBridge::setAdRemovedCheck([this] { return adRemoved; });
    }
    ~FakeRecords() {
        NativeBridge::setOnlineConfig(nullptr);
        NativeBridge::setAdRemovedCheck(nullptr);
        // config holds the single reference from new and is released only after the bridge stops
        // pointing at it.
        config->release();
    }
    FakeRecords(const FakeRecords&) = delete;
    FakeRecords& operator=(const FakeRecords&) = delete;

    bool adRemoved = false;
    QVSocialOnlineConfig* config = new QVSocialOnlineConfig();
};

// Collects the names of the notifications it observes, in order of arrival.
class NotificationLog {
public:
    explicit NotificationLog(std::initializer_list<const char*> names) {
        // There is one observer per name, and all of them append to the same received vector, so
        // the order across names is kept.
        for (const char* name : names)
            _observers.push_back(new Observer(name, &received));
    }
    ~NotificationLog() {
        // Releasing drops the reference each observer got from new; the observer's destructor then
        // unregisters it from the centre.
        for (Observer* observer : _observers)
            observer->release();
    }
    // Copying is deleted because the observers hold a pointer to this log's received vector, and a
    // copy would release them twice.
    NotificationLog(const NotificationLog&) = delete;
    NotificationLog& operator=(const NotificationLog&) = delete;

    std::vector<std::string> received;

private:
    // The centre does not tell a selector the name, so each name has an observer of its own.
    class Observer : public cocos2d::Ref {
    public:
        Observer(const char* name, std::vector<std::string>* log) : _name(name), _log(log) {
            cocos2d::__NotificationCenter::getInstance()->addObserver(
                this, callfuncO_selector(Observer::onNotification), name, nullptr);
        }
        // Unregistering in the destructor keeps the centre from calling an observer that has been
        // deleted.
        ~Observer() override { cocos2d::__NotificationCenter::getInstance()->removeAllObservers(this); }

    private:
        void onNotification(cocos2d::Ref*) { _log->push_back(_name); }
        std::string _name;
        std::vector<std::string>* _log;
    };

    std::vector<Observer*> _observers;
};
