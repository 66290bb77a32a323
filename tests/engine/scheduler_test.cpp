/*
 * Tests the engine Scheduler by driving it by hand. Each test builds its own Scheduler, schedules
 * lambda timers or update targets against an object's address, and calls update with a chosen dt.
 * It then compares what fired with the expected frames, order or dt. FiringLog counts frames so
 * callbacks can record when they ran, and runFrames advances that count in step with the updates.
 * Later tests cover pausing, unscheduling and scheduling from inside callbacks, update priorities,
 * time scale, work posted from other threads, and the sleep time and wake-up hook the scheduler
 * reports between frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "cocos2d.h"

USING_NS_CC;

namespace {

// Frame numbers (1-based) at which a callback fired, with dt = 1/8 s per frame.
struct FiringLog {
    // runFrames bumps this just before each update, so a callback that reads it gets the 1-based
    // number of the frame it fires in. It keeps counting across calls to runFrames.
    int frame = 0;
    std::vector<int> frames;
    // Holds the dt argument of callbacks that record it, for tests that check what a timer is
    // passed rather than when it fires.
    std::vector<float> dts;
};

// One eighth of a second is exact in binary floating point, so sums of whole frames compare equal
// against interval boundaries such as 0.25 and 0.5.
constexpr float kDt = 0.125f;

// Runs count frames with the same dt. Calling it again with another dt lets a single frame be long
// while the frame numbers continue.
void runFrames(Scheduler& scheduler, FiringLog& log, int count, float dt = kDt) {
    for (int i = 0; i < count; ++i) {
        ++log.frame;
        scheduler.update(dt);
    }
}

// Only the address of this int is used, as the target key for timers; its value is never read.
int target;

} // namespace

TEST(Scheduler, TimersFollowTheEngineTimingForIntervalRepeatAndDelay) {
    struct Case {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        std::vector<int> expected;
    };
    // Worked example for the interval case: frame 1 starts the clock, and frames 2 and 3 add 0.125
    // each. That reaches 0.25, so the timer fires at 3 and then every second frame. A repeat of n
    // gives n + 1 firings. The delay is waited out once before the first firing, which puts the
    // delayed case at frame 5 (4 × 0.125 = 0.5) and its second firing one interval later.
    const Case cases[] = {
        // The first update only starts the clock.
        {"every frame", 0.0f, CC_REPEAT_FOREVER, 0.0f, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"interval", 0.25f, CC_REPEAT_FOREVER, 0.0f, {3, 5, 7, 9}},
        {"repeat 2 fires 3 times", 0.25f, 2, 0.0f, {3, 5, 7}},
        {"delay then interval", 0.25f, 1, 0.5f, {5, 7}},
        {"once after a delay", 0.0f, 0, 0.3f, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler scheduler;
        FiringLog log;
        scheduler.schedule([&log](float) { log.frames.push_back(log.frame); }, &target, c.interval, c.repeat,
                           c.delay, false, "timer");
        // In the case with a 0.3 s delay, the delay is first passed at frame 4, where 3 × 0.125 =
        // 0.375.
        runFrames(scheduler, log, 10);
        EXPECT_EQ(log.frames, c.expected);
        // Timers with a finite repeat count are removed after their last firing, so only the
        // repeat-forever cases are still scheduled.
        EXPECT_EQ(scheduler.isScheduled("timer", &target), c.repeat == CC_REPEAT_FOREVER);
    }
}

TEST(Scheduler, ALongFrameFiresAsOftenAsItsIntervalsAndPassesTheInterval) {
    Scheduler scheduler;
    FiringLog log;
    scheduler.schedule([&log](float dt) { log.dts.push_back(dt); }, &target, 0.1f, false, "timer");
    runFrames(scheduler, log, 1);
    // After the first frame starts the clock, 0.35 s covers three whole 0.1 s intervals. The timer
    // therefore fires three times in this one update, and each call receives the interval rather
    // than the frame's dt.
    runFrames(scheduler, log, 1, 0.35f);
    EXPECT_EQ(log.dts, (std::vector<float>{0.1f, 0.1f, 0.1f}));
}

TEST(Scheduler, PausedTargetsStandStillAndResumeWhereTheyWere) {
    Scheduler scheduler;
    FiringLog log;
    scheduler.schedule([&log](float) { log.frames.push_back(log.frame); }, &target, 0.25f, false, "timer");
    runFrames(scheduler, log, 2);
    scheduler.pauseTarget(&target);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    // While the target is paused, frames 3 to 7 pass with no firing and add nothing to the timer's
    // elapsed time.
    runFrames(scheduler, log, 5);
    EXPECT_TRUE(log.frames.empty());
    scheduler.resumeTarget(&target);
    runFrames(scheduler, log, 3);
    // Half an interval was covered before the pause: the other half takes one frame.
    EXPECT_EQ(log.frames, (std::vector<int>{8, 10}));
}

TEST(Scheduler, SchedulingAgainOnlyChangesTheInterval) {
    Scheduler scheduler;
    FiringLog log;
    auto record = [&log](float) { log.frames.push_back(log.frame); };
    scheduler.schedule(record, &target, 0.25f, 0, 0.0f, false, "timer");
    // The key and target match a timer that is already scheduled. With the new 0.125 s interval,
    // the clock started in frame 1 fills it in frame 2. The first repeat count of 0 then lets it
    // fire just that once.
    scheduler.schedule(record, &target, 0.125f, CC_REPEAT_FOREVER, 5.0f, false, "timer");
    runFrames(scheduler, log, 6);
    EXPECT_EQ(log.frames, (std::vector<int>{2})) << "the repeat count and the delay stay as first given";
}

TEST(Scheduler, CallbacksMayUnscheduleThemselvesAndOthersSafely) {
    Scheduler scheduler;
    FiringLog log;
    int other = 0;
    scheduler.schedule(
        [&](float) {
            log.frames.push_back(log.frame);
            scheduler.unschedule("self", &target);
            scheduler.unschedule("later", &target);
            scheduler.unscheduleUpdate(&other);
        },
        &target, 0.1f, false, "self");
    // Scheduled after "self" on the same target, so it would be walked after it in frame 2. The
    // assertion inside fails the test if it ever runs.
    scheduler.schedule([&](float) { ADD_FAILURE() << "unscheduled earlier in the frame"; }, &target, 0.0f,
                       false, "later");
    runFrames(scheduler, log, 1);
    // A 0.5 s frame would cover five 0.1 s intervals of "self", but its own unschedule stops the
    // rest of them.
    runFrames(scheduler, log, 1, 0.5f);
    runFrames(scheduler, log, 3);
    EXPECT_EQ(log.frames, (std::vector<int>{2})) << "no second firing within the long frame";
    EXPECT_FALSE(scheduler.isScheduled("self", &target));
}

TEST(Scheduler, TimersAddedDuringAnUpdateStartTheirClockAtOnce) {
    Scheduler scheduler;
    FiringLog log;
    int second = 0;
    scheduler.schedule(
        [&](float) {
            scheduler.schedule([&](float) { log.frames.push_back(log.frame); }, &second, 0.0f, false,
                               "added");
            // The adder removes itself after adding, so "added" is scheduled exactly once and the
            // recorded frames come only from it.
            scheduler.unschedule("adder", &target);
        },
        &target, 0.0f, false, "adder");
    runFrames(scheduler, log, 4);
    // Added in frame 2 to a target walked later in the same frame: clock started there, fires from 3.
    EXPECT_EQ(log.frames, (std::vector<int>{3, 4}));
}

TEST(Scheduler, UpdatesRunByPriorityThenArrivalBeforeTimers) {
    // Has an update(float) member, the form scheduleUpdate calls on its target each frame. Each
    // call appends the target's name to the shared order.
    struct Target {
        std::vector<std::string>* order;
        std::string name;
        void update(float) { order->push_back(name); }
    };
    std::vector<std::string> order;
    Target low{&order, "low"}, zeroA{&order, "zeroA"}, zeroB{&order, "zeroB"}, high{&order, "high"};
    Scheduler scheduler;
    // The timer is on the low target, but as the expected order shows, timers are walked after
    // every update target.
    scheduler.schedule([&](float) { order.push_back("timer"); }, &low, 0.0f, false, "timer");
    // Lower priority numbers run first and equal priorities keep the order they were added in. The
    // updates therefore run low (-1), zeroA and zeroB (both 0), then high (5).
    scheduler.scheduleUpdate(&high, 5, false);
    scheduler.scheduleUpdate(&zeroA, 0, false);
    scheduler.scheduleUpdate(&low, -1, false);
    scheduler.scheduleUpdate(&zeroB, 0, false);
    // The first update runs the updates but only starts the timer's clock, so "timer" appears
    // once, at the end of the second update.
    scheduler.update(kDt);
    scheduler.update(kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"low", "zeroA", "zeroB", "high", "low", "zeroA", "zeroB",
                                               "high", "timer"}));

    order.clear();
    scheduler.unscheduleUpdate(&zeroA);
    // Scheduling an update target again with a new priority moves it: zeroB at 10 now runs after
    // high.
    scheduler.scheduleUpdate(&zeroB, 10, false);
    scheduler.update(kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"low", "high", "zeroB", "timer"}));
}

TEST(Scheduler, UpdatesScheduledDuringAnUpdateStartNextFrame) {
    std::vector<std::string> order;
    struct Target {
        std::function<void()> onUpdate;
        void update(float) { onUpdate(); }
    };
    Scheduler scheduler;
    Target late{[&] { order.push_back("late"); }};
    Target first{[&] {
        order.push_back("first");
        // Scheduled, unscheduled and scheduled again while first's update is running. The expected
        // order shows late does not run in this frame but does run in the next.
        scheduler.scheduleUpdate(&late, 0, false);
        scheduler.unscheduleUpdate(&late);
        scheduler.scheduleUpdate(&late, 0, false);
    }};
    scheduler.scheduleUpdate(&first, 0, false);
    scheduler.update(kDt);
    // first is removed between the frames, so the second update runs only late.
    scheduler.unscheduleUpdate(&first);
    scheduler.update(kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "late"}));
}

// Targets are known by address: an object freed during an update and one made at its address in the
// same update are two targets, and the new one arrives last. Were it given the old one's place, the
// order would follow the memory layout.
TEST(Scheduler, AnObjectMadeAtAFreedObjectsAddressDuringAnUpdateArrivesAnew) {
    struct Target {
        std::function<void()> onUpdate;
        void update(float) { onUpdate(); }
    };
    std::vector<std::string> order;
    Scheduler scheduler;
    // The same variable plays the old object and, once other's update swaps its callback, the new
    // one at the same address.
    Target reused{[&] { order.push_back("old update"); }};
    bool replaced = false;
    Target other{[&] {
        order.push_back("other update");
        // The swap is done only in the first call; in later frames other just records its update.
        if (replaced) return;
        replaced = true;
        // The old object goes as a node's destructor lets it go ...
        scheduler.unscheduleAllForTarget(&reused);
        // ... and a new one is made in its memory: its timer waits for it to be resumed.
        reused.onUpdate = [&] { order.push_back("new update"); };
        scheduler.scheduleUpdate(&reused, 0, false);
        scheduler.schedule([&](float) { order.push_back("new timer"); }, &reused, 0.0f, true, "timer");
    }};
    scheduler.scheduleUpdate(&reused, 0, false);
    scheduler.schedule([&](float) { order.push_back("old timer"); }, &reused, 0.0f, false, "timer");
    scheduler.scheduleUpdate(&other, 0, false);
    scheduler.schedule([&](float) { order.push_back("other timer"); }, &other, 0.0f, false, "timer");
    // Frame 1 runs the old update and other's update and starts both timers' clocks. Frame 2 runs
    // other, the new update and other's timer, while the new timer stays paused.
    scheduler.update(kDt);
    scheduler.update(kDt);
    // The timers' clocks start in the first frame; the old timer is gone before it fires.
    EXPECT_EQ(order, (std::vector<std::string>{"old update", "other update", "other update", "new update",
                                               "other timer"}));

    order.clear();
    // Resuming starts the new timer's clock in frame 3, so it first fires in frame 4, after
    // other's timer, because its target was added later.
    scheduler.resumeTarget(&reused);
    scheduler.update(kDt);
    scheduler.update(kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"other update", "new update", "other timer", "other update",
                                               "new update", "other timer", "new timer"}));
}

TEST(Scheduler, TimeScaleScalesTheDt) {
    Scheduler scheduler;
    std::vector<float> dts;
    scheduler.schedule([&](float dt) { dts.push_back(dt); }, &target, 0.0f, false, "timer");
    // At a scale of 0.5, each 0.125 s frame counts as 0.0625 s. The first update still only starts
    // the clock, so one call is recorded.
    scheduler.setTimeScale(0.5f);
    scheduler.update(kDt);
    scheduler.update(kDt);
    EXPECT_EQ(dts, (std::vector<float>{kDt / 2}));
}

TEST(Scheduler, FunctionsFromOtherThreadsRunOnTheUpdatingThreadInOrder) {
    Scheduler scheduler;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::atomic<bool> queued{false};
    // The worker only queues. Every function runs later inside update, so ran and threads are
    // touched by the updating thread alone.
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // i is captured by value, so each function records its own index.
            scheduler.performFunctionInCocosThread([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
        queued = true;
    });
    // Keeps updating while the worker queues, so some functions may run in these updates and the
    // rest later.
    while (!queued)
        scheduler.update(kDt);
    worker.join();
    // The queued flag is set only after the hundredth call, so this update runs whatever was
    // queued after the last update in the loop.
    scheduler.update(kDt);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(Scheduler, TellsHowLongNothingIsDueAndWakesForWorkFromOtherThreads) {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    struct Ticker {
        void update(float) {}
    } besides, other;
    Scheduler scheduler;
    // With nothing scheduled, the scheduler reports an unbounded wait.
    EXPECT_EQ(scheduler.getTimeToNextCall(&besides), kNever);
    scheduler.schedule([](float) {}, &target, 0.5f, CC_REPEAT_FOREVER, 0.0f, false, "tick");
    EXPECT_EQ(scheduler.getTimeToNextCall(&besides), 0.0f) << "the next frame starts its clock";
    scheduler.update(kDt);
    // After the first update starts the clock, 0.2 s of the 0.5 s interval has passed, so 0.3 s is
    // left.
    scheduler.update(0.2f);
    EXPECT_FLOAT_EQ(scheduler.getTimeToNextCall(&besides), 0.3f);
    scheduler.setTimeScale(0.5f);
    // 0.3 s of game time at a time scale of 0.5 takes 0.3 / 0.5 = 0.6 s.
    EXPECT_FLOAT_EQ(scheduler.getTimeToNextCall(&besides), 0.6f) << "game time runs at half speed";
    scheduler.setTimeScale(1.0f);
    scheduler.pauseTarget(&target);
    // A paused timer is never due, and it is the only thing scheduled here.
    EXPECT_EQ(scheduler.getTimeToNextCall(&besides), kNever);
    scheduler.resumeTarget(&target);
    // An update on the target passed in is not counted, so the timer's 0.3 s still decides. An
    // update on any other target makes every frame due.
    scheduler.scheduleUpdate(&besides, 0, false);
    EXPECT_FLOAT_EQ(scheduler.getTimeToNextCall(&besides), 0.3f) << "the update set aside";
    scheduler.scheduleUpdate(&other, 0, false);
    EXPECT_EQ(scheduler.getTimeToNextCall(&besides), 0.0f);
    scheduler.unscheduleUpdate(&other);

    // The first work queued after an update wakes the sleeper, once; the work makes the next frame due.
    int wakeUps = 0;
    scheduler.setWakeUp([&] { ++wakeUps; });
    std::thread worker([&] {
        scheduler.performFunctionInCocosThread([] {});
        scheduler.performFunctionInCocosThread([] {});
    });
    worker.join();
    EXPECT_EQ(wakeUps, 1);
    EXPECT_EQ(scheduler.getTimeToNextCall(&besides), 0.0f);
    scheduler.update(kDt);
    // The update emptied the queue, so the next queued function counts as the first again and
    // wakes the sleeper a second time.
    scheduler.performFunctionInCocosThread([] {});
    EXPECT_EQ(wakeUps, 2);
    // Clears the hook, which captures the local counter by reference.
    scheduler.setWakeUp(nullptr);
}
