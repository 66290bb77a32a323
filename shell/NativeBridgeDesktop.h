#pragma once

#include <string>

#include "services/bridge/NativeBridgeIOS.h"

// The desktop's answers to the platform half of the bridge: advertising and consent go to the
// advertising helper, the store, mail and web pages to the application delegate; the bundle's
// version and name, the device and the locale (from the environment or --language) are answered
// here, and alerts are drawn over the game.
class NativeBridgeDesktop : public NativeBridgeIOS::Platform {
public:
    // The system version the desktop answers with: a desktop stands for a current phone system,
    // never for the old ones that the rate link tells apart (the kernel's release says nothing
    // about that).
    static constexpr const char* kSystemVersion = "15.6";

    // Windows shaped like a tablet's screen (less than 3 high by 2 wide) count as a tablet.
    NativeBridgeDesktop(float frameWidth, float frameHeight);

    void initAdmob() override;
    void prepareInterstitialAd() override;
    void prepareInterstitialAdLevelSuccess() override;
    bool isInterstitialAvailable() override;
    bool isInterstitialAvailableLevelSuccess() override;
    bool showInterstitialAd() override;
    bool showInterstitialAdLevelSuccess() override;
    void showBannerAd(bool animated, double positionY) override;
    void dismissBannerAd() override;
    bool isBannerDisplayed() override;
    float getBannerViewHeight() override;
    bool prepareVideoAd() override;
    bool isVideoAdAvailable() override;
    bool showVideoAd() override;
    void setAppMuted(bool muted) override;
    bool isPrivacyOptionsRequired() override;
    void showPrivacyOptionsForm() override;

    void openRateUrl() override;
    void showGameSupport() override;
    void openTermsOfServiceUrl() override;
    void openPrivacyPolicyUrl() override;

    std::string getAppVersion() override;
    std::string getAppName() override;
    bool isPad() override;
    bool isSystemVersionAtLeast(float version) override;
    void showAlert(const char* title, const char* message, const char* buttonTitle) override;
    // Nothing is ever scheduled on the desktop.
    void cancelAllLocalNotifications() override {}
    bool isTraditionalChinese() override;
    bool isEuropeanUnionRegion() override;
    void setupAudioSession() override;

    // Numeric comparison of dotted versions, component by component ("10.2" > "9.9"); missing
    // components count as 0 and each component ends at its first non-digit.
    static int compareVersions(const std::string& a, const std::string& b);

private:
    bool _pad;
};
