#pragma once

#include <string>

#include "platform/consent/ConsentSdk.h"

// The desktop's consent SDK: in a region that requires consent (a setting) the consent form is
// drawn in the window at the first start of the run; elsewhere consent is not required. Either
// answer on the form counts as consent obtained, as with the phone's SDK.
class SimulatedConsentSdk : public ConsentSdk {
public:
    enum class Region { CONSENT_REQUIRED, NOT_REQUIRED };

    static constexpr const char* kFormTitle = "Kelvor asks for your consent to use your personal data";
    static constexpr const char* kPrivacyTitle = "Privacy options";
    static constexpr const char* kConsent = "Consent";
    static constexpr const char* kDoNotConsent = "Do not consent";

    // "eea" requires consent, "other" does not.
    static Region regionFromName(const std::string& name, bool* known);

    explicit SimulatedConsentSdk(Region region, float answerDelay = 0.1f)
        : _region(region), _delay(answerDelay) {}

    void requestConsentInfoUpdate(Completion completion) override;
    bool canRequestAds() const override;
    int getPrivacyOptionsRequirementStatus() const override;
    int getConsentStatus() const override { return _consentStatus; }
    int getFormStatus() const override;
    void loadAndPresentIfRequired(Completion completion) override;
    void presentPrivacyOptionsForm(Completion completion) override;

    int getAnswer() const { return _answer; }

private:
    void showForm(const char* title, Completion completion);

    Region _region;
    float _delay;
    bool _updated = false;
    int _consentStatus = CONSENT_UNKNOWN;
    // 1: consented, 0: refused, -1: never asked.
    int _answer = -1;
};
