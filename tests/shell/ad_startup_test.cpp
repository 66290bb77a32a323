#include <gmock/gmock.h>

#include <algorithm>

#include "shell/shell_fakes.h"

using ::testing::ElementsAre;

using StartupTest = ShellTest;

// A first run where the region asks for consent: the form, then the partner's consent switch, then
// the tracking prompt, and the SDK starts only once the prompt was answered.
TEST_F(StartupTest, ConsentThenTrackingThenSdkStart) {
    consent.privacyStatus = ConsentSdk::PRIVACY_REQUIRED;
    consent.consentStatus = ConsentSdk::CONSENT_REQUIRED;
    helper()->initAdmob();
    consent.finishUpdate();
    consent.consentStatus = ConsentSdk::CONSENT_OBTAINED;
    consent.finishForm();
    EXPECT_THAT(log, ElementsAre("consent update", "consent form"))
        << "nothing before the main thread's turn";
    nextFrame();
    EXPECT_THAT(log,
                ElementsAre("consent update", "consent form", "meta gdpr.consent=true", "tracking prompt"));
    tracking.answer(TrackingPrompt::DENIED);
    nextFrame();
    EXPECT_THAT(log, ElementsAre("consent update", "consent form", "meta gdpr.consent=true",
                                 "tracking prompt", "tracking flag", "start"));
    EXPECT_FALSE(helper()->isInitCompleted());
    ads.finishStart();
    EXPECT_FALSE(helper()->isInitCompleted()) << "the SDK's thread hands the completion to the main thread";
    nextFrame();
    EXPECT_TRUE(helper()->isInitCompleted());
}

// A first run outside the consent region: while the tracking prompt waits for its answer, the
// screens' banner and ad requests neither gather consent again nor start the SDK; the answer starts
// it once, and the banner asked for meanwhile comes when it has started.
TEST_F(StartupTest, RequestsBeforeTheTrackingAnswerWaitForIt) {
    consent.privacyStatus = ConsentSdk::PRIVACY_NOT_REQUIRED;
    helper()->initAdmob();
    consent.consentStatus = ConsentSdk::CONSENT_NOT_REQUIRED;
    consent.finishUpdate();
    consent.finishForm();
    nextFrame();
    ASSERT_EQ(log.back(), "tracking prompt");
    log.clear();
    helper()->showBannerAdAnimation(true, 30.0);
    EXPECT_FALSE(helper()->prepareVideoAd());
    helper()->prepareInterstitialAd();
    EXPECT_FALSE(helper()->showVideoAd());
    nextFrame();
    EXPECT_THAT(log, ElementsAre("banner at 0,-50")) << "the banner view is made, nothing more";

    tracking.answer(TrackingPrompt::DENIED);
    nextFrame();
    EXPECT_THAT(log, ElementsAre("banner at 0,-50", "tracking flag", "start"));
    ads.finishStart();
    nextFrame();
    EXPECT_THAT(log, ElementsAre("banner at 0,-50", "tracking flag", "start", "banner at 110,-50",
                                 "banner added", "banner request"));
    helper()->initAdmob();
    consent.finishUpdate();
    consent.finishForm();
    nextFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 1) << "one start per run";
}

// Outside the consent region the other network gets "privacy.consent" false; an answered tracking
// prompt is not shown again.
TEST_F(StartupTest, NoConsentRegionSendsPrivacyFlagAndSkipsAnsweredPrompt) {
    gatherConsent();
    EXPECT_THAT(log, ElementsAre("consent update", "consent form", "meta privacy.consent=false",
                                 "tracking flag", "start"));
}

// Consent given on an earlier run starts the SDK at once; the gathering still runs, and the
// unchanged status sends no metadata again.
TEST_F(StartupTest, EarlierConsentStartsAtOnceAndSendsNothingUnchanged) {
    consent.privacyStatus = ConsentSdk::PRIVACY_REQUIRED;
    consent.consentStatus = ConsentSdk::CONSENT_OBTAINED;
    tracking.status = TrackingPrompt::AUTHORIZED;
    helper()->initAdmob();
    EXPECT_THAT(log, ElementsAre("consent update", "tracking flag", "start"));
    consent.finishUpdate();
    consent.finishForm();
    nextFrame();
    EXPECT_THAT(log, ElementsAre("consent update", "tracking flag", "start", "consent form"));
}

TEST_F(StartupTest, ConsentErrorStillStartsWhereConsentIsNotRequired) {
    struct Case {
        int privacy;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{ConsentSdk::PRIVACY_NOT_REQUIRED,
                               {"consent update", "tracking prompt", "tracking flag", "start"}},
                          Case{ConsentSdk::PRIVACY_REQUIRED, {"consent update"}}}) {
        QVAdmobHelper_iOS::destroyInstance();
        log.clear();
        tracking.status = TrackingPrompt::NOT_DETERMINED;
        consent.privacyStatus = c.privacy;
        consent.consentStatus = ConsentSdk::CONSENT_UNKNOWN;
        helper()->initAdmob();
        consent.finishUpdate(AdError{7, "offline"});
        nextFrame();
        if (!log.empty() && log.back() == "tracking prompt") {
            tracking.answer(TrackingPrompt::AUTHORIZED);
            nextFrame();
        }
        EXPECT_EQ(log, c.expected) << "privacy status " << c.privacy;
    }
}

TEST_F(StartupTest, OneGatheringAtATimeAndOneStartPerRun) {
    consent.privacyStatus = ConsentSdk::PRIVACY_NOT_REQUIRED;
    tracking.status = TrackingPrompt::DENIED;
    helper()->initAdmob();
    helper()->initAdmob();
    EXPECT_THAT(log, ElementsAre("consent update"));
    consent.consentStatus = ConsentSdk::CONSENT_NOT_REQUIRED;
    consent.finishUpdate();
    consent.finishForm();
    nextFrame();
    helper()->initAdmob();
    consent.finishUpdate();
    consent.finishForm();
    nextFrame();
    EXPECT_THAT(log,
                ElementsAre("consent update", "consent form", "meta privacy.consent=false", "tracking flag",
                            "start", "consent update", "consent form", "meta privacy.consent=false"));
}

TEST_F(StartupTest, PrivacyOptionsFormOnlyWhereRequiredAndOneAtATime) {
    consent.privacyStatus = ConsentSdk::PRIVACY_NOT_REQUIRED;
    helper()->showPrivacyOptionsForm();
    EXPECT_TRUE(log.empty());
    consent.privacyStatus = ConsentSdk::PRIVACY_REQUIRED;
    helper()->showPrivacyOptionsForm();
    helper()->showPrivacyOptionsForm();
    EXPECT_THAT(log, ElementsAre("privacy form"));
    consent.finishForm();
    nextFrame();
    EXPECT_THAT(log, ElementsAre("privacy form", "meta gdpr.consent=true"));
    helper()->showPrivacyOptionsForm();
    consent.finishForm(AdError{1, "dismissed"});
    nextFrame();
    EXPECT_THAT(log, ElementsAre("privacy form", "meta gdpr.consent=true", "privacy form"));
}

TEST_F(StartupTest, MutingSetsTheApplicationVolume) {
    helper()->setAppMuted(true);
    helper()->setAppMuted(false);
    EXPECT_THAT(log, ElementsAre("volume 0", "volume 1"));
}
