#pragma once

#include <string>

#include "services/bridge/NativeBridgeIOS.h"

// The desktop's answers to the platform half of the bridge: the bundle's version and name, the
// device and the locale (from the environment or --language). Advertising, consent, the store,
// mail and web pages are not reached yet.
class NativeBridgeDesktop : public NativeBridgeIOS::Platform {
public:
    // Windows shaped like a tablet's screen (less than 3 high by 2 wide) count as a tablet.
    NativeBridgeDesktop(float frameWidth, float frameHeight);

    std::string getAppVersion() override;
    std::string getAppName() override;
    bool isPad() override;
    bool isSystemVersionAtLeast(float version) override;
    bool isTraditionalChinese() override;
    bool isEuropeanUnionRegion() override;
    void setupAudioSession() override;

    // Numeric comparison of dotted versions, component by component ("10.2" > "9.9"); missing
    // components count as 0 and each component ends at its first non-digit.
    static int compareVersions(const std::string& a, const std::string& b);

private:
    bool _pad;
};
