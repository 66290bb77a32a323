/*
 * Runs two independent once-a-second callbacks on the dialog's node under separate keys. Each
 * clock has a flag, so repeated start and stop calls change nothing.
 */
#include "dialogs/widgets/DailyVideoClock.h"

#include <utility>

#include "services/bridge/RewardedVideo.h"

USING_NS_CC;

namespace {
constexpr float kSecond = 1.0f;
const char* const kTickKey = "dailyVideoTick";
const char* const kCountdownKey = "dailyVideoCountdown";
} // namespace

void DailyVideoClock::startTick(std::function<void()> newDay, const RewardedVideo* waitFor) {
    if (_tickScheduled) return;
    _tickScheduled = true;
    _newDay = std::move(newDay);
    _waitFor = waitFor;
    tick();
    _dialog->schedule([this](float) { tick(); }, kSecond, kTickKey);
}

void DailyVideoClock::tick() {
    // While the watched video is not idle, the tick returns without checking the day, which defers
    // the new day to a later tick.
    if (_waitFor && _waitFor->state() != RewardedVideo::State::kIdle) return;
    if (DailyVideos::startNewDayIfDue()) _newDay();
}

void DailyVideoClock::startCountdown(std::function<void(double)> showLeft, std::function<void()> over) {
    if (_countdownScheduled) return;
    _countdownScheduled = true;
    _showLeft = std::move(showLeft);
    _over = std::move(over);
    updateCountdown();
    // The first update may already have found the cool-down over and stopped the countdown;
    // scheduling is then skipped.
    if (_countdownScheduled) _dialog->schedule([this](float) { updateCountdown(); }, kSecond, kCountdownKey);
}

void DailyVideoClock::updateCountdown() {
    const double left = _allowance.coolDownLeft();
    if (left > 0) {
        _showLeft(left);
        return;
    }
    stopCountdown();
    // A copy: what over does may start the countdown again, with new callbacks.
    const std::function<void()> over = _over;
    over();
}

void DailyVideoClock::stopTick() {
    if (!_tickScheduled) return;
    _dialog->unschedule(kTickKey);
    _tickScheduled = false;
}

void DailyVideoClock::stopCountdown() {
    if (!_countdownScheduled) return;
    _dialog->unschedule(kCountdownKey);
    _countdownScheduled = false;
}
