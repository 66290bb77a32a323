/*
 * Routes each call to the installed Platform, a silent default until setPlatform puts in the
 * shell's own. The free functions adapt types on the way: float to double for the banner position,
 * std::string to an autoreleased __String, and null alert texts to empty ones. Banner events
 * travel the other way, from the platform into NativeBridge.
 */
#include "services/bridge/NativeBridgeIOS.h"

#include "services/bridge/NativeBridge.h"

USING_NS_CC;

namespace NativeBridgeIOS {

namespace {

// A static object that lives for the whole program, so installed never dangles or becomes null.
Platform silentPlatform;
Platform* installed = &silentPlatform;

Platform& platform() {
    // The pointer is read at every call, so a setPlatform takes effect from the next call on.
    return *installed;
}

} // namespace

void setPlatform(Platform* newPlatform) {
    // The caller keeps its platform alive while it is installed; passing null restores the silent
    // default.
    installed = newPlatform ? newPlatform : &silentPlatform;
}

void initAdmob() {
    platform().initAdmob();
}
void prepareInterstitialAd() {
    platform().prepareInterstitialAd();
}
void prepareInterstitialAdLevelSuccess() {
    platform().prepareInterstitialAdLevelSuccess();
}
bool isInterstitialAvailable() {
    return platform().isInterstitialAvailable();
}
bool isInterstitialAvailableLevelSuccess() {
    return platform().isInterstitialAvailableLevelSuccess();
}
bool showInterstitialAd() {
    return platform().showInterstitialAd();
}
bool showInterstitialAdLevelSuccess() {
    return platform().showInterstitialAdLevelSuccess();
}
void showBannerAd(bool animated, float positionY) {
    platform().showBannerAd(animated, static_cast<double>(positionY));
}
void dismissBannerAd() {
    platform().dismissBannerAd();
}
bool isBannerDisplayed() {
    return platform().isBannerDisplayed();
}
float getBannerViewHeight() {
    // The platform's height is asked only for a displayed banner, so its make-the-view side effect
    // never runs without one; otherwise this answers 0.
    return platform().isBannerDisplayed() ? platform().getBannerViewHeight() : 0.0f;
}
bool prepareVideoAd() {
    return platform().prepareVideoAd();
}
bool isVideoAdAvailable() {
    return platform().isVideoAdAvailable();
}
bool showVideoAd() {
    return platform().showVideoAd();
}
void setAppMuted(bool muted) {
    platform().setAppMuted(muted);
}
bool isPrivacyOptionsRequired() {
    return platform().isPrivacyOptionsRequired();
}
void showPrivacyOptionsForm() {
    platform().showPrivacyOptionsForm();
}

void openRateUrl() {
    platform().openRateUrl();
}
void showGameSupport() {
    platform().showGameSupport();
}
void openTermsOfServiceUrl() {
    platform().openTermsOfServiceUrl();
}
void openPrivacyPolicyUrl() {
    platform().openPrivacyPolicyUrl();
}

__String* getAppVersion() {
    // An empty std::string from the platform becomes an empty __String.
    return __String::create(platform().getAppVersion());
}
__String* getAppName() {
    return __String::create(platform().getAppName());
}
bool isPad() {
    return platform().isPad();
}
bool isSystemVersionAtLeast(float version) {
    return platform().isSystemVersionAtLeast(version);
}
void showAlert(const char* title, const char* message, const char* buttonTitle) {
    // Each null text becomes "", so the platform never receives a null pointer.
    platform().showAlert(title ? title : "", message ? message : "", buttonTitle ? buttonTitle : "");
}
void cancelAllLocalNotifications() {
    platform().cancelAllLocalNotifications();
}
bool isTraditionalChinese() {
    return platform().isTraditionalChinese();
}
bool isEuropeanUnionRegion() {
    return platform().isEuropeanUnionRegion();
}
void setupAudioSession() {
    platform().setupAudioSession();
}
bool isOtherAudioPlaying() {
    return platform().isOtherAudioPlaying();
}

// Pixels from the window top; NativeBridge converts them into the design-unit overlap.
void onBannerFrame(float top, float height) {
    NativeBridge::updateBannerOverlap(top, height);
}
void onBannerWillShow() {
    NativeBridge::postWillShowBannerAd();
}
void onBannerWillDismiss() {
    NativeBridge::postWillDismissBannerAd();
}

} // namespace NativeBridgeIOS
