/*
 * Implements the game-facing bridge by forwarding to NativeBridgeIOS, with a little state of its
 * own: the handed-over configuration, the ad-removed check, the started flag and the last banner
 * overlap. Advertising calls consult adsRemoved first, while dismissal, queries and video calls
 * pass straight through. Platform events come back through the on/update/post functions. These
 * post notifications, pass video events on to RewardedVideo and store the overlap that
 * getBannerHeight later returns.
 */
#include "services/bridge/NativeBridge.h"

#include <algorithm>
#include <utility>

#include "services/analytics/EventLog.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/bridge/RewardedVideo.h"
#include "services/online/QVSocialOnlineConfig.h"

USING_NS_CC;

namespace NativeBridge {

const char* const kNotificationVideoAdsCompleted = "kNotificationVideoAdsCompleted";
const char* const kNotificationVideoAdsDidShow = "kNotificationVideoAdsDidShow";
const char* const kNotificationVideoAdsDidDismiss = "kNotificationVideoAdsDidDismiss";
const char* const kNotificationVideoAdsDidCache = "kNotificationVideoAdsDidCache";
const char* const kNotificationWillShowBannerAd = "kNotificationWillShowBannerAd";
const char* const kNotificationWillDismissBannerAd = "kNotificationWillDismissBannerAd";

namespace {

constexpr int kPlatformCode = 1;
constexpr float kTallWindowHeight = 960.0f;
constexpr float kStatusBarInset = 44.0f;
constexpr const char* kStoreHost = "https://apps.kelvor.example";
constexpr const char* kStoreAppId = "1000000001";

// Not owned; while null, onlineConfig answers with a default configuration instead.
QVSocialOnlineConfig* savedOnlineConfig = nullptr;
// Empty until setAdRemovedCheck; an empty check counts as ads not removed.
std::function<bool()> adRemovedCheck;
bool adsStarted = false;
// Written only by updateBannerOverlap, in design units; 0 until the platform reports a banner
// frame.
float bannerOverlap = 0.0f;

bool adsRemoved() {
    // An empty std::function is false, so the check is only called once one is installed.
    return adRemovedCheck && adRemovedCheck();
}

QVSocialOnlineConfig* onlineConfig() {
    if (savedOnlineConfig) return savedOnlineConfig;
    // Made on first use without a saved configuration and kept for the rest of the process; a
    // configuration saved later takes over from the next call.
    static QVSocialOnlineConfig* defaults = new QVSocialOnlineConfig();
    return defaults;
}

void post(const char* name) {
    // Posted with no object, so observers registered with a null object receive it.
    __NotificationCenter::getInstance()->postNotification(name);
}

} // namespace

void setOnlineConfig(QVSocialOnlineConfig* config) {
    savedOnlineConfig = config;
}

void setAdRemovedCheck(std::function<bool()> isAdRemoved) {
    adRemovedCheck = std::move(isAdRemoved);
}

void initAds() {
    if (adsStarted) return;
    // The flag is set before the check, so a run whose first initAds finds ads removed never
    // starts platform ads until forgetAdsStarted resets it.
    adsStarted = true;
    if (!adsRemoved()) NativeBridgeIOS::initAdmob();
}

void forgetAdsStarted() {
    adsStarted = false;
}

void prepareInterstitialAd() {
    if (!adsRemoved()) NativeBridgeIOS::prepareInterstitialAd();
}
void prepareInterstitialAdLevelSuccess() {
    if (!adsRemoved()) NativeBridgeIOS::prepareInterstitialAdLevelSuccess();
}
bool isInterstitialAvailable() {
    return !adsRemoved() && NativeBridgeIOS::isInterstitialAvailable();
}
bool isInterstitialAvailableLevelSuccess() {
    return !adsRemoved() && NativeBridgeIOS::isInterstitialAvailableLevelSuccess();
}
bool showInterstitialAd() {
    return !adsRemoved() && NativeBridgeIOS::showInterstitialAd();
}
bool showInterstitialAdLevelSuccess() {
    return !adsRemoved() && NativeBridgeIOS::showInterstitialAdLevelSuccess();
}
void showBannerAd(bool animated, float positionY) {
    if (!adsRemoved()) NativeBridgeIOS::showBannerAd(animated, positionY);
}

// Not gated, so a banner shown before ads were removed can still be taken down.
void dismissBannerAd() {
    NativeBridgeIOS::dismissBannerAd();
}
bool isBannerDisplayed() {
    return NativeBridgeIOS::isBannerDisplayed();
}
float getBannerHeight() {
    if (!isBannerDisplayed()) return 0.0f;
    // Asked for its side effect: the platform makes the banner view when there is none.
    NativeBridgeIOS::getBannerViewHeight();
    // Whatever updateBannerOverlap last stored, not the height just asked for.
    return bannerOverlap;
}
bool prepareVideoAd() {
    return NativeBridgeIOS::prepareVideoAd();
}
bool isVideoAdAvailable() {
    return NativeBridgeIOS::isVideoAdAvailable();
}
bool showVideoAd() {
    return NativeBridgeIOS::showVideoAd();
}
void setAppMuted(bool muted) {
    NativeBridgeIOS::setAppMuted(muted);
}
bool isPrivacyOptionsRequired() {
    return NativeBridgeIOS::isPrivacyOptionsRequired();
}
void showPrivacyOptionsForm() {
    NativeBridgeIOS::showPrivacyOptionsForm();
}

bool isEuropeanUnionRegion() {
    return NativeBridgeIOS::isEuropeanUnionRegion();
}
void openRateUrl() {
    NativeBridgeIOS::openRateUrl();
}
void showGameSupport() {
    NativeBridgeIOS::showGameSupport();
}
void openTermsOfServiceUrl() {
    NativeBridgeIOS::openTermsOfServiceUrl();
}
void openPrivacyPolicyUrl() {
    NativeBridgeIOS::openPrivacyPolicyUrl();
}
void cancelAllLocalNotifications() {
    NativeBridgeIOS::cancelAllLocalNotifications();
}
__String* getAppVersion() {
    return NativeBridgeIOS::getAppVersion();
}
__String* getAppName() {
    return NativeBridgeIOS::getAppName();
}
bool isPad() {
    return NativeBridgeIOS::isPad();
}
bool isTraditionalChinese() {
    return NativeBridgeIOS::isTraditionalChinese();
}
void showAlert(const char* title, const char* message, const char* buttonTitle) {
    NativeBridgeIOS::showAlert(title, message, buttonTitle);
}
__String* getStoreUrl() {
    return __String::createWithFormat("%s/app/id%s?mt=8", kStoreHost, kStoreAppId);
}
int getPlatformCode() {
    return kPlatformCode;
}
bool isSoundAvailable() {
    return true;
}
float getTopInset() {
    // The comparison is strict: a window height of 1136 gives 44, while exactly 960 gives 0.
    return Director::getInstance()->getWinSize().height > kTallWindowHeight ? kStatusBarInset : 0.0f;
}
int getShopVideoAdCoolTime() {
    return onlineConfig()->getShopVideoAdCoolTime();
}
int getShopVideoAdPlayMaxNumber() {
    return onlineConfig()->getShopVideoAdPlayMaxNumber();
}
int getRouletteVideoAdCoolTime() {
    return onlineConfig()->getRouletteVideoAdCoolTime();
}

// The int is ignored. Listeners get the notification and the event is logged before the owning
// RewardedVideo's completed callback runs.
void onVideoAdCompleted(int) {
    post(kNotificationVideoAdsCompleted);
    EventLog::logEvent("AD_VideoCompleted");
    RewardedVideo::platformCompleted();
}
void onVideoAdDidShow(int) {
    post(kNotificationVideoAdsDidShow);
    RewardedVideo::platformDidShow();
}
void onVideoAdDidDismiss(int) {
    post(kNotificationVideoAdsDidDismiss);
    RewardedVideo::platformDidDismiss();
}
// Caching has no RewardedVideo counterpart; only the notification is posted.
void onVideoAdDidCache(int) {
    post(kNotificationVideoAdsDidCache);
}

void updateBannerOverlap(float top, float height) {
    GLView* view = Director::getInstance()->getOpenGLView();
    // Without a GL view the previous overlap stays as it was.
    if (!view) return;
    const Rect& viewport = view->getViewPortRect();
    float viewTop = viewport.origin.y;
    float viewHeight = viewport.size.height;
    // Dividing by the vertical scale turns pixels into design units; a zero scale skips the
    // division and leaves everything in pixels.
    if (float scale = view->getScaleY(); scale != 0.0f) {
        top /= scale;
        height /= scale;
        viewTop /= scale;
        viewHeight /= scale;
    }
    // With a viewport from 100 to 900 (height 800): a banner at 80 with height 50 overlaps
    // 50-(100-80)=30; at 880 its bottom is 930, so it overlaps 50-30=20; fully inside it overlaps
    // 50; at 0 with height 50 it gives -50, clamped to 0.
    if (top < viewTop)
        bannerOverlap = std::max(0.0f, height - (viewTop - top));
    else if (top + height > viewTop + viewHeight)
        bannerOverlap = std::max(0.0f, height - (top + height - viewTop - viewHeight));
    else
        bannerOverlap = height;
}

// Reached from NativeBridgeIOS::onBannerWillShow when the platform announces the banner.
void postWillShowBannerAd() {
    post(kNotificationWillShowBannerAd);
}
void postWillDismissBannerAd() {
    post(kNotificationWillDismissBannerAd);
}

} // namespace NativeBridge
