#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CCRef.h"

NS_CC_BEGIN

#define CC_REPEAT_FOREVER (UINT_MAX - 1)
#define kRepeatForever CC_REPEAT_FOREVER

using ccSchedulerFunc = std::function<void(float)>;

// Runs the per-frame updates and the timers; the Director calls update(dt) once a frame.
//
// Timing is the engine's: a timer's first update only starts its clock (elapsed time begins at the
// next frame); then it accumulates frame time and fires once per interval it has covered, several
// times in one long frame if need be (an interval of 0 fires once every frame). A delay comes
// before the first firing. `repeat` counts the firings after the first one, so a timer fires
// repeat + 1 times, or for ever with CC_REPEAT_FOREVER.
//
// Order inside one update: the per-frame updates by priority (lower first, arrival order among
// equals; the ActionManager runs at PRIORITY_SYSTEM), then the timers, target by target in the
// order the targets were first scheduled, then the functions handed over by other threads. A
// target whose per-frame update is unscheduled, or whose last timer goes, loses its place at once,
// also inside an update: scheduled again, it arrives anew. Targets are known by address, so an
// object made at a freed object's address must not inherit its place, or the order would follow
// the memory layout.
//
// Scheduling and unscheduling from inside a callback is safe: a removed timer never fires again, a
// timer added to a target still being walked is picked up in this frame (its clock starts), and a
// per-frame update scheduled during the update starts in the next frame.
class Scheduler : public Ref {
public:
    static const int PRIORITY_SYSTEM;
    static const int PRIORITY_NON_SYSTEM_MIN;

    Scheduler();
    ~Scheduler() override;

    float getTimeScale() const { return _timeScale; }
    // Scales every dt handed to callbacks (slow motion below 1).
    void setTimeScale(float timeScale) { _timeScale = timeScale; }

    void update(float dt);

    // `paused` only applies when the target has nothing scheduled yet; otherwise the target keeps
    // its state. Scheduling an existing selector or key again only changes its interval.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                  const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Calls target->update(dt) every frame. Scheduling again with another priority moves it.
    template <class T> void scheduleUpdate(T* target, int priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    // Pausing holds both the target's timers and its per-frame update; their clocks stand still.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe: queues work for the main thread, run at the end of the next update. The first
    // work queued after an update also calls the wake-up (set by a view that sleeps while nothing
    // moves).
    void performFunctionInCocosThread(std::function<void()> function);
    void removeAllFunctionsToBePerformedInCocosThread();
    void setWakeUp(std::function<void()> wakeUp);

    // Seconds of game time until a callback is due, the per-frame update of `besides` aside: 0
    // when a per-frame update or a timer runs in the next frame anyway, or work from other threads
    // waits; infinity when nothing is scheduled. Paused targets do not count.
    float getTimeToNextCall(const void* besides) const;

private:
    struct Timer;
    struct TimerTarget;
    struct UpdateEntry;

    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);
    void addTimer(std::shared_ptr<Timer> timer, void* target, bool paused);
    TimerTarget* findTimerTarget(const void* target) const;
    UpdateEntry* findUpdateEntry(const void* target) const;
    void removeTimerAt(TimerTarget& owner, std::ptrdiff_t index);
    void removeTimer(TimerTarget& owner, const Timer* timer);
    void dropTimerTargetIfEmpty(TimerTarget& owner);
    void runTimers(TimerTarget& owner, float dt);
    void runUpdates(float dt);
    void purgeAfterUpdate();
    void runFunctionsFromOtherThreads();

    float _timeScale = 1.0f;
    bool _updateLocked = false;

    // Timer targets in the order they were first scheduled.
    std::vector<std::unique_ptr<TimerTarget>> _timerTargets;
    std::unordered_map<const void*, TimerTarget*> _timerTargetsByTarget;

    // Per-frame updates sorted by priority, arrival order among equals.
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::vector<std::unique_ptr<UpdateEntry>> _updatesAddedDuringUpdate;
    std::unordered_map<const void*, UpdateEntry*> _updatesByTarget;

    mutable std::mutex _performMutex;
    std::vector<std::function<void()>> _functionsToPerform;
    std::function<void()> _wakeUp;
};

NS_CC_END
