#pragma once

#include <atomic>
#include <string>

#include "desktop/StoredNumbers.h"
#include "desktop/consent/ConsentSdk.h"

// The desktop's consent SDK: in a region that requires consent (a setting) the consent form is
// drawn in the window until it has been answered; elsewhere consent is not required. Either
// answer on the form counts as consent obtained, as with the phone's SDK, which also keeps the
// consent status and the answer between runs.
class SimulatedConsentSdk : public ConsentSdk {
public:
    enum class Region { CONSENT_REQUIRED, NOT_REQUIRED };

    static constexpr const char* kFormTitle = "Kelvor asks for your consent to use your personal data";
    static constexpr const char* kPrivacyTitle = "Privacy options";
    static constexpr const char* kConsent = "Consent";
    static constexpr const char* kDoNotConsent = "Do not consent";
    static constexpr const char* kStatusKey = "ConsentStatus";
    static constexpr const char* kAnswerKey = "ConsentAnswer";

    // "eea" requires consent, "other" does not.
    static Region regionFromName(const std::string& name, bool* known);

    // stateFile: the property list that keeps the status and the answer; empty keeps them for
    // this run only.
    explicit SimulatedConsentSdk(Region region, const std::string& stateFile = "", float answerDelay = 0.1f);

    void requestConsentInfoUpdate(Completion completion) override;
    bool canRequestAds() const override;
    int getPrivacyOptionsRequirementStatus() const override;
    int getConsentStatus() const override { return _consentStatus; }
    int getFormStatus() const override;
    void loadAndPresentIfRequired(Completion completion) override;
    void presentPrivacyOptionsForm(Completion completion) override;

    // 1: consented, 0: refused, -1: never asked.
    int getAnswer() const { return _answer; }

private:
    void showForm(const char* title, Completion completion);
    void setConsentStatus(int status);

    Region _region;
    float _delay;
    bool _updated = false;
    StoredNumbers _state;
    // Read from the SDK's worker thread too.
    std::atomic<int> _consentStatus;
    std::atomic<int> _answer;
};
