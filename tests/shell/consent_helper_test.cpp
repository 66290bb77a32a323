/*
 * Checks how the consent helper singleton drives the fake consent SDK: an update first, then the
 * form only after a successful update, with the completion handler receiving the failing step's
 * error or none.
 */
#include <gmock/gmock.h>

#include "shell/shell_fakes.h"

using ::testing::ElementsAre;

using ConsentHelperTest = ShellTest;

TEST_F(ConsentHelperTest, KeepsTheStatusFromBeforeTheFormAndPassesTheFormsAnswer) {
    std::vector<std::string> answers;
    consent.consentStatus = ConsentSdk::CONSENT_REQUIRED;
    QVAdHelperGoogleUMP::sharedInstance()->gatherConsentFromConsentPresentationViewController(
        nullptr, [&](AdResult error) { answers.push_back(error ? error->message : "done"); });
    consent.finishUpdate();
    // Changing the status before the form ends tells the two queries apart: lastConsentStatus
    // keeps the status seen at the update, while consentStatus reads the current one.
    consent.consentStatus = ConsentSdk::CONSENT_OBTAINED;
    consent.finishForm(AdError{2, "form failed"});
    EXPECT_EQ(QVAdHelperGoogleUMP::sharedInstance()->lastConsentStatus(), ConsentSdk::CONSENT_REQUIRED);
    EXPECT_EQ(QVAdHelperGoogleUMP::sharedInstance()->consentStatus(), ConsentSdk::CONSENT_OBTAINED);
    EXPECT_THAT(answers, ElementsAre("form failed"));
}

TEST_F(ConsentHelperTest, AFailedUpdateShowsNoForm) {
    std::vector<std::string> answers;
    QVAdHelperGoogleUMP::sharedInstance()->gatherConsentFromConsentPresentationViewController(
        nullptr, [&](AdResult error) { answers.push_back(error ? error->message : "done"); });
    consent.finishUpdate(AdError{5, "offline"});
    EXPECT_THAT(log, ElementsAre("consent update"));
    EXPECT_THAT(answers, ElementsAre("offline"));
}

TEST_F(ConsentHelperTest, WithoutAConsentSdkAdsMayNotBeRequested) {
    // With no consent SDK set, gathering fails at once and both queries answer false.
    QVAdHelperGoogleUMP::setConsentSdk(nullptr);
    std::vector<std::string> answers;
    QVAdHelperGoogleUMP::sharedInstance()->gatherConsentFromConsentPresentationViewController(
        nullptr, [&](AdResult error) { answers.push_back(error ? "error" : "done"); });
    EXPECT_FALSE(QVAdHelperGoogleUMP::sharedInstance()->canRequestAds());
    EXPECT_FALSE(QVAdHelperGoogleUMP::sharedInstance()->isPrivacyOptionsRequired());
    EXPECT_THAT(answers, ElementsAre("error"));
}
