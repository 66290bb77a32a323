#pragma once

#include "cocos2d.h"

// The platform half of the bridge: the calls NativeBridge (and the sound player) make on the phone's
// services, the advertising and consent helpers and the application delegate.
//
// The platform is the shell's, a layer above the game, so the shell installs it at start-up
// (setPlatform); until then, and in tests that install none, every call does nothing and answers
// false, 0 or the empty text.
namespace NativeBridgeIOS {

class Platform {
public:
    virtual ~Platform() = default;

    // Advertising and consent.
    virtual void initAdmob() {}
    virtual void prepareInterstitialAd() {}
    virtual void prepareInterstitialAdLevelSuccess() {}
    virtual bool isInterstitialAvailable() { return false; }
    virtual bool isInterstitialAvailableLevelSuccess() { return false; }
    virtual bool showInterstitialAd() { return false; }
    virtual bool showInterstitialAdLevelSuccess() { return false; }
    virtual void showBannerAd(bool animated, double positionY) {}
    virtual void dismissBannerAd() {}
    virtual bool isBannerDisplayed() { return false; }
    // In points; the banner view is made when there is none.
    virtual float getBannerViewHeight() { return 0.0f; }
    virtual bool prepareVideoAd() { return false; }
    virtual bool isVideoAdAvailable() { return false; }
    virtual bool showVideoAd() { return false; }
    virtual void setAppMuted(bool muted) {}
    virtual bool isPrivacyOptionsRequired() { return false; }
    virtual void showPrivacyOptionsForm() {}

    // The application delegate.
    virtual void openRateUrl() {}
    virtual void showGameSupport() {}
    virtual void openTermsOfServiceUrl() {}
    virtual void openPrivacyPolicyUrl() {}

    // The device, the bundle, the locale and audio.
    virtual std::string getAppVersion() { return {}; }
    virtual std::string getAppName() { return {}; }
    virtual bool isPad() { return false; }
    virtual bool isSystemVersionAtLeast(float version) { return false; }
    virtual void showAlert(const char* title, const char* message, const char* buttonTitle) {}
    virtual void cancelAllLocalNotifications() {}
    virtual bool isTraditionalChinese() { return false; }
    virtual bool isEuropeanUnionRegion() { return false; }
    virtual void setupAudioSession() {}
    virtual bool isOtherAudioPlaying() { return false; }
};

// Not owned; null puts back the silent default.
void setPlatform(Platform* platform);

void initAdmob();
void prepareInterstitialAd();
void prepareInterstitialAdLevelSuccess();
bool isInterstitialAvailable();
bool isInterstitialAvailableLevelSuccess();
bool showInterstitialAd();
bool showInterstitialAdLevelSuccess();
void showBannerAd(bool animated, float positionY);
void dismissBannerAd();
bool isBannerDisplayed();
float getBannerViewHeight();
bool prepareVideoAd();
bool isVideoAdAvailable();
bool showVideoAd();
void setAppMuted(bool muted);
bool isPrivacyOptionsRequired();
void showPrivacyOptionsForm();

void openRateUrl();
void showGameSupport();
void openTermsOfServiceUrl();
void openPrivacyPolicyUrl();

cocos2d::__String* getAppVersion();
cocos2d::__String* getAppName();
bool isPad();
bool isSystemVersionAtLeast(float version);
void showAlert(const char* title, const char* message, const char* buttonTitle);
void cancelAllLocalNotifications();
bool isTraditionalChinese();
bool isEuropeanUnionRegion();
void setupAudioSession();
bool isOtherAudioPlaying();

// Banner events from the advertising helper, passed to the game side. top and height in pixels from
// the top of the window.
void onBannerFrame(float top, float height);
void onBannerWillShow();
void onBannerWillDismiss();

} // namespace NativeBridgeIOS
