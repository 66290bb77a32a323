#pragma once

#include <functional>

// The phone's tracking-authorization prompt. Statuses carry the platform's numbers.
class TrackingPrompt {
public:
    enum Status { NOT_DETERMINED = 0, RESTRICTED = 1, DENIED = 2, AUTHORIZED = 3 };

    virtual ~TrackingPrompt() = default;
    virtual Status getStatus() const = 0;
    // Asks the user; the completion gets the answer (on any thread).
    virtual void requestAuthorization(std::function<void(Status)> completion) = 0;
};
