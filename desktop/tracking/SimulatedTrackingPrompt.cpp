/*
 * Simulates the tracking prompt. statusFromName turns a run setting into a status, and the
 * constructor lets an answer stored in the answer file replace that status. requestAuthorization
 * reports a status already decided straight away; while the status is undetermined, it puts up a
 * two-choice dialog, stores the choice and reports it.
 */
#include "desktop/tracking/SimulatedTrackingPrompt.h"

#include "desktop/overlay/PlatformOverlay.h"
#include "desktop/overlay/SdkTimer.h"

namespace {

constexpr const char* kMessage = "Your data will be used to show you ads that suit you better.";

} // namespace

// known must not be null. An unrecognised name sets it to false and gives NOT_DETERMINED, the same
// status as "ask".
TrackingPrompt::Status SimulatedTrackingPrompt::statusFromName(const std::string& name, bool* known) {
    *known = true;
    if (name == "ask") return NOT_DETERMINED;
    if (name == "allow") return AUTHORIZED;
    if (name == "deny") return DENIED;
    *known = false;
    return NOT_DETERMINED;
}

SimulatedTrackingPrompt::SimulatedTrackingPrompt(Status status, const std::string& answerFile)
    : _status(status), _answer(answerFile) {
    if (answerFile.empty()) return;
    // Only a stored AUTHORIZED (3) or DENIED (2) replaces the setting; a missing value, 0 or
    // RESTRICTED leaves the run's status.
    const int stored = _answer.get(kStatusKey).value_or(NOT_DETERMINED);
    if (stored == AUTHORIZED || stored == DENIED) _status = static_cast<Status>(stored);
}

void SimulatedTrackingPrompt::requestAuthorization(std::function<void(Status)> completion) {
    if (_status != NOT_DETERMINED) {
        const Status status = _status;
        // The completion runs on a worker thread that is joined before this returns, so capturing
        // the parameter by reference stays valid.
        SdkTimer::fromWorkerThread([&completion, status] { completion(status); });
        return;
    }
    // Each choice records the status on the prompt and in the answer file before reporting it, so
    // later calls skip the dialog.
    auto answer = [this, completion](Status status) {
        _status = status;
        _answer.set(kStatusKey, status);
        SdkTimer::fromWorkerThread([&completion, status] { completion(status); });
    };
    // No cancel choice is given, so the back key leaves this dialog up.
    PlatformOverlay::getInstance()->show(OverlayDialog::create(
        kTitle, kMessage,
        {{kDeny, [answer] { answer(DENIED); }}, {kAllow, [answer] { answer(AUTHORIZED); }}}));
}
