/*
 * Simulates the consent SDK with a region setting and a StoredNumbers file that keeps the consent
 * status and the answer between runs. An info update waits the answer delay, then sets the status
 * from the region unless consent was already obtained. The consent form is shown only while the
 * status is CONSENT_REQUIRED, and either of its buttons stores the answer and sets
 * CONSENT_OBTAINED. The privacy and form statuses stay UNKNOWN until an update has run in this
 * process.
 */
#include "desktop/consent/SimulatedConsentSdk.h"

#include "desktop/overlay/PlatformOverlay.h"
#include "desktop/overlay/SdkTimer.h"

namespace {

constexpr const char* kFormMessage =
    "Kelvor and its partners use data from your device to show and measure ads. You can change your "
    "choice at any time in the settings.";

} // namespace

// "other" and any unknown name both give NOT_REQUIRED; only the known flag tells them apart.
SimulatedConsentSdk::Region SimulatedConsentSdk::regionFromName(const std::string& name, bool* known) {
    *known = name == "eea" || name == "other";
    return name == "eea" ? Region::CONSENT_REQUIRED : Region::NOT_REQUIRED;
}

// _state is declared before the atomics, so the file is read before they take their values from
// it; with nothing stored, the status is UNKNOWN and the answer is -1.
SimulatedConsentSdk::SimulatedConsentSdk(Region region, const std::string& stateFile, float answerDelay)
    : _region(region), _delay(answerDelay), _state(stateFile),
      _consentStatus(_state.get(kStatusKey).value_or(CONSENT_UNKNOWN)),
      _answer(_state.get(kAnswerKey).value_or(-1)) {}

// Each status change is written to the file at once.
void SimulatedConsentSdk::setConsentStatus(int status) {
    _consentStatus = status;
    _state.set(kStatusKey, status);
}

// An obtained consent is kept. Any other status, including a stored CONSENT_REQUIRED, is
// recomputed from the region, so a run in "other" turns it into CONSENT_NOT_REQUIRED.
void SimulatedConsentSdk::requestConsentInfoUpdate(Completion completion) {
    SdkTimer::after(_delay, [this, completion = std::move(completion)] {
        _updated = true;
        if (_consentStatus != CONSENT_OBTAINED)
            setConsentStatus(_region == Region::CONSENT_REQUIRED ? CONSENT_REQUIRED : CONSENT_NOT_REQUIRED);
        SdkTimer::fromWorkerThread([&completion] { completion(std::nullopt); });
    });
}

// A status kept from an earlier run counts before this run's update, as with the phone's SDK.
bool SimulatedConsentSdk::canRequestAds() const {
    const int status = _consentStatus;
    return status == CONSENT_OBTAINED || status == CONSENT_NOT_REQUIRED;
}

// UNKNOWN until this run's update, then decided by the region alone.
int SimulatedConsentSdk::getPrivacyOptionsRequirementStatus() const {
    if (!_updated) return PRIVACY_UNKNOWN;
    return _region == Region::CONSENT_REQUIRED ? PRIVACY_REQUIRED : PRIVACY_NOT_REQUIRED;
}

int SimulatedConsentSdk::getFormStatus() const {
    if (!_updated) return FORM_UNKNOWN;
    return _region == Region::CONSENT_REQUIRED ? FORM_AVAILABLE : FORM_UNAVAILABLE;
}

// Only a CONSENT_REQUIRED status shows the form; UNKNOWN, NOT_REQUIRED and OBTAINED all complete
// without an error.
void SimulatedConsentSdk::loadAndPresentIfRequired(Completion completion) {
    if (_consentStatus != CONSENT_REQUIRED) {
        SdkTimer::fromWorkerThread([&completion] { completion(std::nullopt); });
        return;
    }
    showForm(kFormTitle, std::move(completion));
}

// Before the update, or outside a consent region, this completes with error code 1 and shows
// nothing.
void SimulatedConsentSdk::presentPrivacyOptionsForm(Completion completion) {
    if (getPrivacyOptionsRequirementStatus() != PRIVACY_REQUIRED) {
        SdkTimer::fromWorkerThread([&completion] {
            completion(AdError{1, "Privacy options are not required in this region"});
        });
        return;
    }
    showForm(kPrivacyTitle, std::move(completion));
}

// Either button counts as consent obtained, and the answer is stored as 1 or 0 for getAnswer. The
// dialog closes itself before this runs.
void SimulatedConsentSdk::showForm(const char* title, Completion completion) {
    auto answer = [this, completion](bool consented) {
        _answer = consented ? 1 : 0;
        _state.set(kAnswerKey, _answer);
        setConsentStatus(CONSENT_OBTAINED);
        SdkTimer::fromWorkerThread([&completion] { completion(std::nullopt); });
    };
    PlatformOverlay::getInstance()->show(OverlayDialog::create(
        title, kFormMessage,
        {{kConsent, [answer] { answer(true); }}, {kDoNotConsent, [answer] { answer(false); }}}));
}
