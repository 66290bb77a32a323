#pragma once

#include <functional>

#include "cocos2d.h"

class QVSocialOnlineConfig;

// The game's only way to the platform. Adds the game's policy on the way: advertising calls are
// skipped once ads are removed (read anew at every call) and advertising starts once per run. The
// platform's video and banner events come back as notifications posted without an object; a
// rewarded video's events also reach the one that showed it (RewardedVideo).
namespace NativeBridge {

extern const char* const kNotificationVideoAdsCompleted;
extern const char* const kNotificationVideoAdsDidShow;
extern const char* const kNotificationVideoAdsDidDismiss;
extern const char* const kNotificationVideoAdsDidCache;
extern const char* const kNotificationWillShowBannerAd;
extern const char* const kNotificationWillDismissBannerAd;

// What the bridge reads from the saved records. Their owner belongs to the game layer above this one,
// so it hands them over once they are loaded; until then ads count as not removed and the video
// limits are the configuration's defaults. The configuration is not retained.
void setOnlineConfig(QVSocialOnlineConfig* config);
void setAdRemovedCheck(std::function<bool()> isAdRemoved);

// Advertising. The gated calls do nothing (and answer false) once ads are removed.
void initAds();
// The next initAds starts advertising again, as at launch: for tests that start the game more than
// once in one process. The game never calls it.
void forgetAdsStarted();
void prepareInterstitialAd();
void prepareInterstitialAdLevelSuccess();
bool isInterstitialAvailable();
bool isInterstitialAvailableLevelSuccess();
bool showInterstitialAd();
bool showInterstitialAdLevelSuccess();
void showBannerAd(bool animated, float positionY);
void dismissBannerAd();
bool isBannerDisplayed();
// The part of the displayed banner that covers the game view, in design units; 0 without a banner.
float getBannerHeight();
bool prepareVideoAd();
bool isVideoAdAvailable();
bool showVideoAd();
void setAppMuted(bool muted);
bool isPrivacyOptionsRequired();
void showPrivacyOptionsForm();

// Services and queries.
bool isEuropeanUnionRegion();
void openRateUrl();
void showGameSupport();
void openTermsOfServiceUrl();
void openPrivacyPolicyUrl();
void cancelAllLocalNotifications();
cocos2d::__String* getAppVersion();
cocos2d::__String* getAppName();
bool isPad();
bool isTraditionalChinese();
void showAlert(const char* title, const char* message, const char* buttonTitle);
cocos2d::__String* getStoreUrl();
int getPlatformCode();
bool isSoundAvailable();
// Room for the status bar on tall windows, in design units.
float getTopInset();
int getShopVideoAdCoolTime();
int getShopVideoAdPlayMaxNumber();
int getRouletteVideoAdCoolTime();

// Events from the platform side.
void onVideoAdCompleted(int);
void onVideoAdDidShow(int);
void onVideoAdDidDismiss(int);
void onVideoAdDidCache(int);
// The banner's top edge and height in pixels, from the top of the window.
void updateBannerOverlap(float top, float height);
void postWillShowBannerAd();
void postWillDismissBannerAd();

} // namespace NativeBridge
