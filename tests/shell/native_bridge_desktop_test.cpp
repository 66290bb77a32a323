/*
 * Checks what the desktop native bridge answers from the locale, from version strings and from its
 * own size. Each locale test sets the process-wide locale override before asking. The fixture's
 * TearDown clears that override, so no later test inherits the last case.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "shell/NativeBridgeDesktop.h"

USING_NS_CC;

namespace {

class DesktopBridge : public ::testing::Test {
protected:
    void TearDown() override { Application::setLocaleOverride(""); }
    NativeBridgeDesktop bridge{540, 960};
};

} // namespace

TEST_F(DesktopBridge, TraditionalChineseOnlyForTheFourPreferredLanguages) {
    struct Case {
        const char* locale;
        bool traditional;
    } cases[] = {
        {"zh_TW.UTF-8", true}, {"zh_HK", true},        {"zh-Hant", true},
        {"zh_Hant_CN", true},  {"zh_CN.UTF-8", false}, {"zh-Hans", false},
        {"zh-Hant-TW", false}, {"zh", false},          {"en_US", false},
    };
    // zh_TW, zh_HK, zh-Hant and zh_Hant_CN count as traditional; zh-Hant-TW, the simplified forms
    // and bare zh do not.
    for (const Case& c : cases) {
        Application::setLocaleOverride(c.locale);
        EXPECT_EQ(bridge.isTraditionalChinese(), c.traditional) << c.locale;
    }
}

TEST_F(DesktopBridge, EuropeanUnionRegionFromTheLocalesCountry) {
    struct Case {
        const char* locale;
        bool member;
    } cases[] = {
        {"de_DE.UTF-8", true}, {"hr_HR", true},        {"en_IE@euro", true},
        {"fr-fr", true},       {"en_GB.UTF-8", false}, {"de_CH", false},
        {"nb_NO", false},      {"de", false},          {"C", false},
    };
    // The country is read past the encoding and the @ modifier, in either case, as fr-fr shows; a
    // locale without a country, such as de or C, is not a member.
    for (const Case& c : cases) {
        Application::setLocaleOverride(c.locale);
        EXPECT_EQ(bridge.isEuropeanUnionRegion(), c.member) << c.locale;
    }
}

TEST_F(DesktopBridge, VersionsCompareNumerically) {
    EXPECT_EQ(NativeBridgeDesktop::compareVersions("7.0", "7.0"), 0);
    // Numeric comparison puts 15.6 above 7.0, where a text comparison would put it lower.
    EXPECT_EQ(NativeBridgeDesktop::compareVersions("15.6", "7.0"), 1);
    EXPECT_EQ(NativeBridgeDesktop::compareVersions("6.1", "7.0"), -1);
    // A missing part counts as zero, and text after a numeric part, as in 6.1.0-18-amd64, does not
    // change the result.
    EXPECT_EQ(NativeBridgeDesktop::compareVersions("7", "7.0"), 0);
    EXPECT_EQ(NativeBridgeDesktop::compareVersions("6.1.0-18-amd64", "6.1"), 0);
    EXPECT_TRUE(bridge.isSystemVersionAtLeast(0.0f));
}

// Whatever kernel it runs on, a desktop answers as a current system: the old-system branches
// (before 7.0) are never taken.
TEST_F(DesktopBridge, ADesktopIsACurrentSystem) {
    for (float version : {6.0f, 7.0f, 15.6f})
        EXPECT_TRUE(bridge.isSystemVersionAtLeast(version)) << version;
    // 99.0 is answered false, so the check is not a constant true.
    EXPECT_FALSE(bridge.isSystemVersionAtLeast(99.0f));
}

TEST_F(DesktopBridge, BundleAndDeviceAnswers) {
    EXPECT_EQ(bridge.getAppVersion(), "1.0.0");
    EXPECT_EQ(bridge.getAppName(), "Kelvor");
    EXPECT_FALSE(bridge.isPad());
    // 768 by 1024 counts as a pad, unlike the fixture's 540 by 960.
    EXPECT_TRUE(NativeBridgeDesktop(768, 1024).isPad());
}
