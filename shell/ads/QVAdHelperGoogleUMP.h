#pragma once

#include <atomic>
#include <functional>

#include "desktop/consent/ConsentSdk.h"

class RootViewController;

// The user-consent step in front of advertising: updates the consent information, shows the
// consent form when the region requires it, and answers the advertising helper's questions. The
// completions run where the consent SDK delivers them.
class QVAdHelperGoogleUMP {
public:
    static QVAdHelperGoogleUMP* sharedInstance();
    // The consent SDK asked; not owned. Without one, ads may not be requested and nothing is shown.
    static void setConsentSdk(ConsentSdk* sdk);

    bool canRequestAds() const;
    bool isPrivacyOptionsRequired() const;
    int consentStatus() const;
    int getFormStatus() const;
    // The status read after the information update and before the consent form.
    int lastConsentStatus() const { return _lastConsentStatus; }

    void gatherConsentFromConsentPresentationViewController(RootViewController* viewController,
                                                            ConsentSdk::Completion consentGatheringComplete);
    void presentPrivacyOptionsFormFromViewController(RootViewController* viewController,
                                                     ConsentSdk::Completion completionHandler);

private:
    std::atomic<int> _lastConsentStatus{0};
};
