/*
 * Forwards consent questions to a consent SDK installed from outside; while none is installed, it
 * answers with no ads, not required, or the unknown statuses. Gathering runs in two steps: a
 * consent information update, then the form when the SDK requires one, and the status read between
 * the two is kept for later comparison. Both gathering and the privacy form report to the caller's
 * completion, including the error made here when there is no SDK.
 */
#include "shell/ads/QVAdHelperGoogleUMP.h"

namespace {

// Held in a global rather than in the instance; set through setConsentSdk and not owned.
ConsentSdk* installedSdk = nullptr;

AdError noConsentSdk() {
    return AdError{-1, "no consent SDK"};
}

} // namespace

QVAdHelperGoogleUMP* QVAdHelperGoogleUMP::sharedInstance() {
    static QVAdHelperGoogleUMP instance;
    return &instance;
}

void QVAdHelperGoogleUMP::setConsentSdk(ConsentSdk* sdk) {
    installedSdk = sdk;
}

bool QVAdHelperGoogleUMP::canRequestAds() const {
    return installedSdk && installedSdk->canRequestAds();
}

bool QVAdHelperGoogleUMP::isPrivacyOptionsRequired() const {
    return installedSdk && installedSdk->getPrivacyOptionsRequirementStatus() == ConsentSdk::PRIVACY_REQUIRED;
}

int QVAdHelperGoogleUMP::consentStatus() const {
    return installedSdk ? installedSdk->getConsentStatus() : ConsentSdk::CONSENT_UNKNOWN;
}

int QVAdHelperGoogleUMP::getFormStatus() const {
    return installedSdk ? installedSdk->getFormStatus() : ConsentSdk::FORM_UNKNOWN;
}

void QVAdHelperGoogleUMP::gatherConsentFromConsentPresentationViewController(
    RootViewController*, ConsentSdk::Completion consentGatheringComplete) {
    if (!installedSdk) {
        // Called at once, on the caller's thread, with an error, so the caller still gets an
        // answer.
        consentGatheringComplete(noConsentSdk());
        return;
    }
    installedSdk->requestConsentInfoUpdate(
        [this, complete = std::move(consentGatheringComplete)](AdResult error) {
            if (error) {
                complete(error);
                return;
            }
            // Read before the form is shown, so sendGDPR can tell whether the form changed the
            // status.
            _lastConsentStatus = installedSdk->getConsentStatus();
            // The same completion ends the gathering whether or not a form is shown.
            installedSdk->loadAndPresentIfRequired(complete);
        });
}

void QVAdHelperGoogleUMP::presentPrivacyOptionsFormFromViewController(
    RootViewController*, ConsentSdk::Completion completionHandler) {
    if (!installedSdk) {
        completionHandler(noConsentSdk());
        return;
    }
    installedSdk->presentPrivacyOptionsForm(std::move(completionHandler));
}
