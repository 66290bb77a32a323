#pragma once

#include <string>

#include "platform/tracking/TrackingPrompt.h"

// The desktop's tracking prompt: drawn in the window while the status is undetermined. The status
// a run starts with is a setting ("ask", "allow", "deny").
class SimulatedTrackingPrompt : public TrackingPrompt {
public:
    static constexpr const char* kTitle =
        "Allow \"Kelvor\" to track your activity across other companies' apps and websites?";
    static constexpr const char* kAllow = "Allow";
    static constexpr const char* kDeny = "Ask App Not to Track";

    static Status statusFromName(const std::string& name, bool* known);

    explicit SimulatedTrackingPrompt(Status status) : _status(status) {}

    Status getStatus() const override { return _status; }
    void requestAuthorization(std::function<void(Status)> completion) override;

private:
    Status _status;
};
