#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "base/CCRefPtr.h"

NS_CC_BEGIN

class Scheduler;

// Hands work done on another thread back to the main thread, through a scheduler's queue for work
// from other threads: work runs on the main thread at the scheduler's next update, in the order
// posted, and only while this poster lives. Work still queued when it goes is dropped, so a
// poster kept as a member never calls into an owner that is gone.
//
// Made, given its scheduler and destroyed on the main thread; posted to from any thread, as long as
// those threads end before it does.
class MainThreadPoster {
public:
    MainThreadPoster();
    ~MainThreadPoster();
    MainThreadPoster(const MainThreadPoster&) = delete;
    MainThreadPoster& operator=(const MainThreadPoster&) = delete;

    // Work posted from now on goes to this scheduler. It is retained, so posting stays safe after
    // its director has gone; a director made afresh brings another, given here again.
    void useScheduler(Scheduler* scheduler);
    // Dropped when no scheduler was given yet.
    void post(std::function<void()> work);

private:
    // Posted work holds it weakly and runs only while it lives; both sides are on the main thread.
    std::shared_ptr<bool> _alive;
    // Guards the scheduler: the main thread replaces it while another thread posts.
    std::mutex _mutex;
    RefPtr<Scheduler> _scheduler;
};

NS_CC_END
