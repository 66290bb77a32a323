/*
 * Wraps each posted job so that, on the main thread, it first checks that the poster's alive flag
 * still exists and only then runs.
 */
#include "base/MainThreadPoster.h"

#include <utility>

#include "base/CCScheduler.h"

NS_CC_BEGIN

MainThreadPoster::MainThreadPoster() : _alive(std::make_shared<bool>(true)) {}

MainThreadPoster::~MainThreadPoster() = default;

void MainThreadPoster::useScheduler(Scheduler* scheduler) {
    // Only the main thread changes it: read without the lock.
    if (scheduler == _scheduler.get()) return;
    std::lock_guard lock(_mutex);
    _scheduler = scheduler;
}

void MainThreadPoster::post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    if (!_scheduler) return;
    // Only a weak reference is captured, so destroying the poster frees the flag and any jobs
    // still queued do nothing.
    _scheduler->performFunctionInCocosThread([alive = std::weak_ptr<bool>(_alive), work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

NS_CC_END
