#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/CCScheduler.h"
#include "base/MainThreadPoster.h"

USING_NS_CC;

namespace {

// Works on other threads and posts what it found back to the main thread, into a log that
// outlives it.
class Owner {
public:
    Owner(Scheduler* scheduler, std::vector<std::string>* log) : _log(log) { poster.useScheduler(scheduler); }

    // Posts each word from a thread of its own, and returns once that thread has ended.
    void postFromAnotherThread(const std::vector<std::string>& words) {
        std::thread([this, &words] {
            for (const std::string& word : words) {
                poster.post([this, word] {
                    _log->push_back(
                        word + (std::this_thread::get_id() == _mainThread ? "" : " off the main thread"));
                });
            }
        }).join();
    }

    MainThreadPoster poster;

private:
    std::vector<std::string>* const _log;
    const std::thread::id _mainThread = std::this_thread::get_id();
};

} // namespace

TEST(MainThreadPoster, RunsWorkFromOtherThreadsOnTheMainThreadInTheOrderPosted) {
    Scheduler scheduler;
    std::vector<std::string> log;
    Owner owner(&scheduler, &log);
    owner.postFromAnotherThread({"1", "2", "3"});
    owner.postFromAnotherThread({"4"});
    EXPECT_TRUE(log.empty()) << "not before the scheduler's update";
    scheduler.update(0);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3", "4"}));
    scheduler.update(0);
    EXPECT_EQ(log.size(), 4u) << "once";
}

// Work still queued when its owner goes would call into freed memory: it runs nothing.
TEST(MainThreadPoster, WorkQueuedWhenItsOwnerGoesRunsNothing) {
    Scheduler scheduler;
    std::vector<std::string> log;
    auto owner = std::make_unique<Owner>(&scheduler, &log);
    owner->postFromAnotherThread({"late"});
    owner.reset();
    scheduler.update(0);
    EXPECT_TRUE(log.empty());
}

// Work goes to the scheduler given last. One whose director let go of it is held until then, so
// work is never posted to a freed scheduler. Work posted before any was given is dropped.
TEST(MainThreadPoster, PostsToTheSchedulerGivenLastAndHoldsIt) {
    Scheduler running;
    std::vector<std::string> log;
    auto* ended = new Scheduler();
    Owner owner(ended, &log);
    ended->release();
    owner.postFromAnotherThread({"to the ended director"});
    owner.poster.useScheduler(&running);
    owner.postFromAnotherThread({"to the running one"});
    running.update(0);
    EXPECT_EQ(log, std::vector<std::string>{"to the running one"});

    MainThreadPoster unused;
    unused.post([] {});
}
