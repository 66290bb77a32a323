/*
 * Answers the game's platform questions on the desktop. Advertising and consent calls go to the ad
 * helper's shared instance, and the store, support and policy pages go to the application
 * delegate. Alerts go to the overlay. Language and region come from the engine's locale string
 * split into parts, and version checks compare dot-separated numbers. The device class is fixed at
 * construction from the frame's shape.
 */
#include "shell/NativeBridgeDesktop.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "desktop/overlay/PlatformOverlay.h"
#include "shell/AppController.h"
#include "shell/ads/QVAdmobHelper_iOS.h"

USING_NS_CC;

namespace {

constexpr const char* kAppName = "Kelvor";

// These are matched whole against the joined locale parts, so "zh_TW.UTF-8" gives "zh-TW" and
// matches, while "zh_Hant_TW" gives "zh-Hant-TW" and does not.
constexpr std::array<const char*, 4> kTraditionalChineseLanguages = {"zh-Hant", "zh-HK", "zh-TW",
                                                                     "zh-Hant-CN"};
constexpr std::array<const char*, 27> kEuropeanUnionCountries = {
    "FR", "DE", "IT", "NL", "LU", "BE", "DK", "IE", "GR", "PT", "ES", "AT", "SE", "FI",
    "MT", "CY", "PL", "HU", "SK", "CZ", "SI", "EE", "LV", "LT", "RO", "BG", "HR"};

// "zh_TW.UTF-8" -> {"zh", "TW"}: the locale's parts without its encoding or modifier.
std::vector<std::string> localeParts() {
    std::string locale = Application::getLocale();
    // Cuts at the first '.' or '@', which drops the encoding and modifier; a locale with neither
    // stays whole.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets the last part, which ends at the string's end, be read. Empty parts from doubled
    // or trailing separators are skipped, and an empty locale gives no parts.
    while (start <= locale.size()) {
        size_t end = std::min(locale.find_first_of("_-", start), locale.size());
        if (end > start) parts.push_back(locale.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The preferred language in the form the phone reports it: "zh-TW", "zh-Hant".
std::string preferredLanguage() {
    std::string language;
    for (const std::string& part : localeParts())
        language += (language.empty() ? "" : "-") + part;
    return language;
}

// The two-letter region after the language, upper case; empty when there is none.
std::string countryCode() {
    std::vector<std::string> parts = localeParts();
    // Starts at 1 so the language is never taken as the region. The first two-character part that
    // starts with a letter wins: "zh_Hant_TW" gives "TW".
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string part = parts[i];
        if (part.size() != 2 || !std::isalpha(static_cast<unsigned char>(part[0]))) continue;
        std::transform(part.begin(), part.end(), part.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return part;
    }
    return {};
}

std::vector<long> versionComponents(const std::string& version) {
    std::vector<long> components;
    size_t at = 0;
    while (at < version.size()) {
        // strtol reads the leading digits at each position and gives 0 for a part that is not a
        // number, so "10.x.3" gives {10, 0, 3}.
        components.push_back(std::strtol(version.c_str() + at, nullptr, 10));
        size_t dot = version.find('.', at);
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    return components;
}

} // namespace

// A frame less than one and a half times as tall as it is wide counts as a pad. For example, 768 ×
// 1024 gives 1024 < 1152, which is true, and 320 × 568 gives 568 < 480, which is false. A frame
// wider than it is tall is also a pad.
NativeBridgeDesktop::NativeBridgeDesktop(float frameWidth, float frameHeight)
    : _pad(frameHeight < 1.5f * frameWidth) {}

namespace {

QVAdmobHelper_iOS* ads() {
    return QVAdmobHelper_iOS::sharedInstance();
}

} // namespace

void NativeBridgeDesktop::initAdmob() {
    ads()->initAdmob();
}
void NativeBridgeDesktop::prepareInterstitialAd() {
    ads()->prepareInterstitialAd();
}
void NativeBridgeDesktop::prepareInterstitialAdLevelSuccess() {
    ads()->prepareInterstitialAdLevelSuccess();
}
bool NativeBridgeDesktop::isInterstitialAvailable() {
    return ads()->isInterstitialAvailable();
}
bool NativeBridgeDesktop::isInterstitialAvailableLevelSuccess() {
    return ads()->isInterstitialAvailableLevelSuccess();
}
bool NativeBridgeDesktop::showInterstitialAd() {
    return ads()->showInterstitialAd();
}
bool NativeBridgeDesktop::showInterstitialAdLevelSuccess() {
    return ads()->showInterstitialAdLevelSuccess();
}
void NativeBridgeDesktop::showBannerAd(bool animated, double positionY) {
    ads()->showBannerAdAnimation(animated, positionY);
}
void NativeBridgeDesktop::dismissBannerAd() {
    ads()->dismissBannerAd();
}
bool NativeBridgeDesktop::isBannerDisplayed() {
    return ads()->adBannerDidDisplay();
}
float NativeBridgeDesktop::getBannerViewHeight() {
    // While the banner is not shown the height is 0, even if its view exists; a missing view also
    // gives 0.
    if (!ads()->adBannerDidDisplay()) return 0.0f;
    BannerView* banner = ads()->bannerView();
    return banner ? banner->getFrame().size.height : 0.0f;
}
bool NativeBridgeDesktop::prepareVideoAd() {
    return ads()->prepareVideoAd();
}
bool NativeBridgeDesktop::isVideoAdAvailable() {
    return ads()->isVideoAdAvailable();
}
bool NativeBridgeDesktop::showVideoAd() {
    return ads()->showVideoAd();
}
void NativeBridgeDesktop::setAppMuted(bool muted) {
    ads()->setAppMuted(muted);
}
bool NativeBridgeDesktop::isPrivacyOptionsRequired() {
    return ads()->isPrivacyOptionsRequired();
}
void NativeBridgeDesktop::showPrivacyOptionsForm() {
    ads()->showPrivacyOptionsForm();
}

void NativeBridgeDesktop::openRateUrl() {
    AppController::sharedAppDelegate()->openRateUrl();
}
void NativeBridgeDesktop::showGameSupport() {
    AppController::sharedAppDelegate()->showGameSupport();
}
void NativeBridgeDesktop::openTermsOfServiceUrl() {
    AppController::sharedAppDelegate()->openGDPRTermsOfServicesUrl();
}
void NativeBridgeDesktop::openPrivacyPolicyUrl() {
    AppController::sharedAppDelegate()->openGDPRPrivacyPolicyUrl();
}

void NativeBridgeDesktop::showAlert(const char* title, const char* message, const char* buttonTitle) {
    PlatformOverlay::getInstance()->show(OverlayDialog::create(title, message, {{buttonTitle, nullptr}}, 0));
}

std::string NativeBridgeDesktop::getAppVersion() {
    return KELVOR_VERSION;
}

std::string NativeBridgeDesktop::getAppName() {
    return kAppName;
}

bool NativeBridgeDesktop::isPad() {
    return _pad;
}

bool NativeBridgeDesktop::isSystemVersionAtLeast(float version) {
    char wanted[32];
    // The wanted version keeps one decimal, so 7 becomes "7.0", which compares equal to "7".
    std::snprintf(wanted, sizeof wanted, "%.1f", static_cast<double>(version));
    return compareVersions(kSystemVersion, wanted) >= 0;
}

int NativeBridgeDesktop::compareVersions(const std::string& a, const std::string& b) {
    std::vector<long> left = versionComponents(a);
    std::vector<long> right = versionComponents(b);
    size_t count = std::max(left.size(), right.size());
    // The shorter list is padded with zeros, so "10.15" equals "10.15.0". The lists then compare
    // element by element: {10, 9} against {10, 15} gives -1.
    left.resize(count, 0);
    right.resize(count, 0);
    return left < right ? -1 : (left == right ? 0 : 1);
}

bool NativeBridgeDesktop::isTraditionalChinese() {
    std::string language = preferredLanguage();
    return std::find(kTraditionalChineseLanguages.begin(), kTraditionalChineseLanguages.end(), language) !=
           kTraditionalChineseLanguages.end();
}

bool NativeBridgeDesktop::isEuropeanUnionRegion() {
    // A locale with no region never counts as being in the European Union.
    std::string country = countryCode();
    return !country.empty() && std::find(kEuropeanUnionCountries.begin(), kEuropeanUnionCountries.end(),
                                         country) != kEuropeanUnionCountries.end();
}

void NativeBridgeDesktop::setupAudioSession() {
    // Asking for the shared sound engine creates it now, before the first sound needs it.
    CocosDenshion::SimpleAudioEngine::getInstance();
}
