#pragma once

#include <chrono>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// While an object of this class lives, SIGINT (Ctrl+C), SIGTERM (logout, shutdown) and SIGHUP (the
// terminal the program was started from closed) are noted instead of ending the process, and
// Application::run takes one as a close request: the program ends as its window's close button
// ends it, saving first. A program makes one first thing in main, so that a signal during its
// start-up (the window still dark, resources loading) is noted too; run makes its own when none
// lives. As SDL does, a signal that the parent set to be ignored or handled otherwise is left so,
// and the earlier handlers come back when the first object made goes.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // A signal came that nobody has taken yet: whatever waits should stop waiting. Any thread.
    static bool arrived();
    // Whether a signal came since the last take; it is then taken.
    static bool take();

    // A handler can wake no waiting thread: a wait that a quit signal should end looks for one this
    // often.
    static constexpr std::chrono::milliseconds kLookEvery{100};
};

NS_CC_END
