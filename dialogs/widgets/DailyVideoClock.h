#pragma once

#include <functional>

#include "cocos2d.h"
#include "game/records/DailyVideos.h"

class RewardedVideo;

// The two once-a-second clocks of a dialog that offers videos with a daily allowance (the store,
// the lucky spin), run as callbacks of the dialog's node so that they end with it: the tick that
// notices midnight and starts the day's counts again, and the countdown of a video's cool-down.
class DailyVideoClock {
public:
    DailyVideoClock(cocos2d::Node* dialog, const DailyVideos& allowance)
        : _dialog(dialog), _allowance(allowance) {}

    // Runs the tick at once, then every second; on a new day it calls newDay. Without waitFor the
    // day starts at any tick. With it, the day waits while that video is on screen or its reward
    // is still being shown, for newDay would redraw what the reward animates (the lucky spin's
    // wheel); a reward paid meanwhile starts the day itself (DailyVideos::countWatched), and a
    // later tick refreshes. Nothing when the tick runs already.
    void startTick(std::function<void()> newDay, const RewardedVideo* waitFor = nullptr);
    // Shows the seconds left of the cool-down at once, then every second; once it is over, the
    // countdown stops and calls over. Nothing when the countdown runs already.
    void startCountdown(std::function<void(double)> showLeft, std::function<void()> over);
    // Each stops its clock; nothing when it is not running.
    void stopTick();
    void stopCountdown();

    bool isTickScheduled() const { return _tickScheduled; }
    bool isCountdownScheduled() const { return _countdownScheduled; }

private:
    void tick();
    void updateCountdown();

    cocos2d::Node* _dialog;
    const DailyVideos& _allowance;
    std::function<void()> _newDay;
    const RewardedVideo* _waitFor = nullptr;
    std::function<void(double)> _showLeft;
    std::function<void()> _over;
    bool _tickScheduled = false;
    bool _countdownScheduled = false;
};
