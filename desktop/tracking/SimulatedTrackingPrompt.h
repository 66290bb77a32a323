#pragma once

#include <string>

#include "desktop/StoredNumbers.h"
#include "desktop/tracking/TrackingPrompt.h"

// The desktop's tracking prompt: drawn in the window while the status is undetermined. As the
// phone's system does, it keeps the user's answer between runs; until there is one, the status a
// run starts with is a setting ("ask", "allow", "deny").
class SimulatedTrackingPrompt : public TrackingPrompt {
public:
    static constexpr const char* kTitle =
        "Allow \"Kelvor\" to track your activity across other companies' apps and websites?";
    static constexpr const char* kAllow = "Allow";
    static constexpr const char* kDeny = "Ask App Not to Track";

    static constexpr const char* kStatusKey = "TrackingStatus";

    static Status statusFromName(const std::string& name, bool* known);

    // answerFile: the property list that keeps the user's answer, which replaces status when there
    // is one; with none, status holds for the run and no answer is kept.
    explicit SimulatedTrackingPrompt(Status status, const std::string& answerFile = "");

    Status getStatus() const override { return _status; }
    void requestAuthorization(std::function<void(Status)> completion) override;

private:
    Status _status;
    StoredNumbers _answer;
};
