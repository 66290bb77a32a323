#pragma once

#include <functional>

#include "desktop/ads/AdSdk.h"

// What the phone's user-consent SDK offers: the consent information (updated once per start), the
// consent form shown when the region requires it, and the privacy-options form. Statuses carry
// the SDK's numbers.
class ConsentSdk {
public:
    enum ConsentStatus {
        CONSENT_UNKNOWN = 0,
        CONSENT_REQUIRED = 1,
        CONSENT_NOT_REQUIRED = 2,
        CONSENT_OBTAINED = 3
    };
    enum PrivacyOptionsRequirement { PRIVACY_UNKNOWN = 0, PRIVACY_REQUIRED = 1, PRIVACY_NOT_REQUIRED = 2 };
    enum FormStatus { FORM_UNKNOWN = 0, FORM_AVAILABLE = 1, FORM_UNAVAILABLE = 2 };
    using Completion = std::function<void(AdResult)>;

    virtual ~ConsentSdk() = default;
    virtual void requestConsentInfoUpdate(Completion completion) = 0;
    virtual bool canRequestAds() const = 0;
    virtual int getPrivacyOptionsRequirementStatus() const = 0;
    virtual int getConsentStatus() const = 0;
    virtual int getFormStatus() const = 0;
    virtual void loadAndPresentIfRequired(Completion completion) = 0;
    virtual void presentPrivacyOptionsForm(Completion completion) = 0;
};
