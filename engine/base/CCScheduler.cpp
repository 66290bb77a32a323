/*
 * Runs per-frame update callbacks ordered by priority, interval timers grouped by target, and
 * functions queued from other threads. update scales dt, runs the updates, then steps each
 * unpaused target's timers, purges entries removed or added during the walk, and finally drains
 * the queue. While _updateLocked is set, removals only mark entries or forget their addresses, and
 * new update entries wait in a side list, so the index-based walks stay valid. The address maps
 * always drop a removed entry at once, so a lookup never finds it again.
 */
#include "base/CCScheduler.h"

#include <algorithm>
#include <limits>

#include "base/ccMacros.h"

NS_CC_BEGIN

const int Scheduler::PRIORITY_SYSTEM = INT_MIN;
const int Scheduler::PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

struct Scheduler::Timer {
    SEL_SCHEDULE selector = nullptr;
    Ref* selectorTarget = nullptr;
    ccSchedulerFunc callback;
    std::string key;

    float interval = 0.0f;
    float delay = 0.0f;
    // Counts extra firings beyond the first: isExhausted trips once timesExecuted exceeds it, so 0
    // fires once and 2 fires three times.
    unsigned int repeat = 0;
    bool useDelay = false;
    bool runForever = false;

    bool started = false;
    float elapsed = 0.0f;
    unsigned int timesExecuted = 0;
    // Set once unscheduled, so a firing loop in progress stops at once.
    bool removed = false;

    void setup(float seconds, unsigned int repeatCount, float delaySeconds) {
        interval = seconds;
        delay = delaySeconds;
        // A non-positive delay skips the delay phase entirely.
        useDelay = delaySeconds > 0.0f;
        repeat = repeatCount;
        runForever = repeatCount == CC_REPEAT_FOREVER;
    }
    bool isExhausted() const { return !runForever && timesExecuted > repeat; }
    // Game time until it fires; 0 before its first update, which starts its clock.
    float timeToFire() const {
        if (!started) return 0.0f;
        // For example, an interval of 1 with 0.3 elapsed gives 0.7.
        return std::max(0.0f, (useDelay ? delay : interval) - elapsed);
    }
    void fire(float dt) {
        // The count rises before the call, so the callback's own firing is already counted if it
        // checks or unschedules.
        ++timesExecuted;
        if (selector) {
            (selectorTarget->*selector)(dt);
        } else {
            callback(dt);
        }
    }
    // Advances the clock by dt and fires as often as it covers; true when every firing is used up.
    bool step(float dt);
};

bool Scheduler::Timer::step(float dt) {
    // The first update only starts the clock, so time before scheduling never counts toward a
    // firing.
    if (!started) {
        started = true;
        elapsed = 0.0f;
        timesExecuted = 0;
        return false;
    }
    elapsed += dt;
    if (useDelay) {
        if (elapsed < delay) return false;
        // The delay fires once, and any leftover time carries into the interval phase. For
        // example, delay 1, interval 0.5 and elapsed 1.7 fire at the delay, then once more at the
        // interval, leaving 0.2.
        fire(delay);
        // The callback unscheduled this timer and it has already left its target's list, so the
        // step ends without asking for another removal.
        if (removed) return false;
        elapsed -= delay;
        useDelay = false;
        if (isExhausted()) return true;
    }
    // A zero interval makes the step equal to the whole elapsed time, so the timer fires once per
    // update with that time.
    const float step = interval > 0.0f ? interval : elapsed;
    while (elapsed >= step) {
        fire(step);
        if (removed) return false;
        elapsed -= step;
        if (isExhausted()) return true;
        // Without this break, a zero interval would loop forever, because 0 >= 0 keeps holding
        // once elapsed is 0.
        if (elapsed <= 0.0f) break;
    }
    return false;
}

struct Scheduler::TimerTarget {
    const void* target = nullptr;
    std::vector<std::shared_ptr<Timer>> timers;
    bool paused = false;
    // While its timers are being run: the index of the running one, moved back by removals before it.
    bool walking = false;
    // removeTimerAt moves this back when it removes at or before it, so the walk's ++ lands on the
    // next unvisited timer. For example, removing index 1 while at index 2 leaves 1, and ++
    // reaches the timer that moved into slot 2.
    std::ptrdiff_t currentIndex = 0;
};

struct Scheduler::UpdateEntry {
    const void* target = nullptr;
    ccSchedulerFunc callback;
    int priority = 0;
    bool paused = false;
    // Set instead of erasing when the entry is unscheduled during update; purgeAfterUpdate erases
    // it.
    bool markedForDeletion = false;
};

namespace {

// Drops the address of an entry from its index, unless the address already names a newer entry.
template <class Entry> void forget(std::unordered_map<const void*, Entry*>& index, const Entry* entry) {
    // The pointer check leaves alone a newer entry already registered under the same address.
    auto found = index.find(entry->target);
    if (found != index.end() && found->second == entry) index.erase(found);
}

} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    unscheduleAll();
}

Scheduler::TimerTarget* Scheduler::findTimerTarget(const void* target) const {
    auto it = _timerTargetsByTarget.find(target);
    return it == _timerTargetsByTarget.end() ? nullptr : it->second;
}

Scheduler::UpdateEntry* Scheduler::findUpdateEntry(const void* target) const {
    auto it = _updatesByTarget.find(target);
    return it == _updatesByTarget.end() ? nullptr : it->second;
}

// A new TimerTarget takes the paused flag, but an existing one keeps its own pause state. Entries
// sit behind unique_ptr, so their addresses survive vector growth even if one is added while
// update walks the list.
void Scheduler::addTimer(std::shared_ptr<Timer> timer, void* target, bool paused) {
    TimerTarget* owner = findTimerTarget(target);
    if (!owner) {
        auto created = std::make_unique<TimerTarget>();
        created->target = target;
        created->paused = paused;
        owner = created.get();
        _timerTargets.push_back(std::move(created));
        _timerTargetsByTarget.emplace(target, owner);
    }
    owner->timers.push_back(std::move(timer));
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    CCASSERT(target && !key.empty() && callback, "schedule needs a target, a key and a callback");
    // A key that is already scheduled only gets its interval changed; its repeat, delay, callback
    // and pause state stay as they were.
    if (TimerTarget* owner = findTimerTarget(target)) {
        for (auto& timer : owner->timers) {
            if (!timer->selector && timer->key == key) {
                timer->interval = interval;
                return;
            }
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = callback;
    timer->key = key;
    timer->setup(interval, repeat, delay);
    addTimer(std::move(timer), target, paused);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    CCASSERT(target && selector, "schedule needs a target and a selector");
    // Selector timers are matched by selector alone, so scheduling the same selector again only
    // changes its interval.
    if (TimerTarget* owner = findTimerTarget(target)) {
        for (auto& timer : owner->timers) {
            if (timer->selector == selector) {
                timer->interval = interval;
                return;
            }
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->selector = selector;
    timer->selectorTarget = target;
    timer->setup(interval, repeat, delay);
    addTimer(std::move(timer), target, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, CC_REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    if (UpdateEntry* existing = findUpdateEntry(target)) {
        // Same priority means no change, and the callback is not replaced; a different priority
        // removes the entry and adds it again.
        if (existing->priority == priority) return;
        unscheduleUpdate(target);
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->callback = callback;
    entry->priority = priority;
    entry->paused = paused;
    // The address map is updated even during update, so lookups and unscheduling find the pending
    // entry.
    _updatesByTarget[target] = entry.get();
    if (_updateLocked) {
        _updatesAddedDuringUpdate.push_back(std::move(entry));
        return;
    }
    // upper_bound puts the new entry after entries of equal priority. For example, in [0, 0, 5] a
    // new 0 goes to index 2.
    auto at = std::upper_bound(_updates.begin(), _updates.end(), priority,
                               [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(at, std::move(entry));
}

void Scheduler::removeTimerAt(TimerTarget& owner, std::ptrdiff_t index) {
    // The flag is set before erasing; runTimers holds its own shared_ptr, so a timer in the middle
    // of a step survives and sees that it was removed.
    owner.timers[static_cast<size_t>(index)]->removed = true;
    owner.timers.erase(owner.timers.begin() + index);
    if (owner.walking && index <= owner.currentIndex) --owner.currentIndex;
    dropTimerTargetIfEmpty(owner);
}

void Scheduler::removeTimer(TimerTarget& owner, const Timer* timer) {
    auto it = std::find_if(owner.timers.begin(), owner.timers.end(),
                           [timer](const std::shared_ptr<Timer>& t) { return t.get() == timer; });
    if (it != owner.timers.end()) removeTimerAt(owner, it - owner.timers.begin());
}

void Scheduler::dropTimerTargetIfEmpty(TimerTarget& owner) {
    if (!owner.timers.empty()) return;
    // Forgotten by address at once: an object made later at the same address is another target and
    // takes its own place. During an update the entry itself stays until the purge, so the walk over
    // targets keeps its footing.
    forget(_timerTargetsByTarget, &owner);
    if (_updateLocked) return;
    std::erase_if(_timerTargets,
                  [&owner](const std::unique_ptr<TimerTarget>& t) { return t.get() == &owner; });
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TimerTarget* owner = findTimerTarget(target);
    // Only timers with no selector are matched by key, and only the first match is removed.
    if (!owner || key.empty()) return;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(owner->timers.size()); ++i) {
        const Timer& timer = *owner->timers[static_cast<size_t>(i)];
        if (!timer.selector && timer.key == key) {
            removeTimerAt(*owner, i);
            return;
        }
    }
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    TimerTarget* owner = findTimerTarget(target);
    if (!owner || !selector) return;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(owner->timers.size()); ++i) {
        if (owner->timers[static_cast<size_t>(i)]->selector == selector) {
            removeTimerAt(*owner, i);
            return;
        }
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    UpdateEntry* entry = findUpdateEntry(target);
    if (!entry) return;
    // As with timers: the address is forgotten at once, the entry stays in the walk until the purge.
    forget(_updatesByTarget, entry);
    if (_updateLocked) {
        entry->markedForDeletion = true;
        return;
    }
    std::erase_if(_updates, [entry](const std::unique_ptr<UpdateEntry>& e) { return e.get() == entry; });
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (TimerTarget* owner = findTimerTarget(target)) {
        // Removing from the back avoids shifting the vector. The break stops the loop before owner
        // is read again, since outside update the last removal frees the TimerTarget itself.
        while (!owner->timers.empty()) {
            // The last removal may drop the entry itself.
            bool last = owner->timers.size() == 1;
            removeTimerAt(*owner, static_cast<std::ptrdiff_t>(owner->timers.size()) - 1);
            if (last) break;
        }
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    // Targets are gathered first because unscheduleAllForTarget erases from these same vectors. A
    // target listed twice is harmless, since the second call finds nothing.
    std::vector<const void*> targets;
    for (auto& owner : _timerTargets)
        targets.push_back(owner->target);
    for (auto& entry : _updates)
        targets.push_back(entry->target);
    for (auto& entry : _updatesAddedDuringUpdate)
        targets.push_back(entry->target);
    for (const void* target : targets)
        unscheduleAllForTarget(const_cast<void*>(target));
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TimerTarget* owner = findTimerTarget(target);
    return owner &&
           std::any_of(owner->timers.begin(), owner->timers.end(),
                       [&key](const std::shared_ptr<Timer>& t) { return !t->selector && t->key == key; });
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    const TimerTarget* owner = findTimerTarget(target);
    return owner &&
           std::any_of(owner->timers.begin(), owner->timers.end(),
                       [selector](const std::shared_ptr<Timer>& t) { return t->selector == selector; });
}

void Scheduler::pauseTarget(void* target) {
    if (TimerTarget* owner = findTimerTarget(target)) owner->paused = true;
    if (UpdateEntry* entry = findUpdateEntry(target)) entry->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TimerTarget* owner = findTimerTarget(target)) owner->paused = false;
    if (UpdateEntry* entry = findUpdateEntry(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    // When a target has both timers and an update entry, the timer side's flag is the answer.
    if (const TimerTarget* owner = findTimerTarget(target)) return owner->paused;
    if (const UpdateEntry* entry = findUpdateEntry(target)) return entry->paused;
    return false;
}

void Scheduler::performFunctionInCocosThread(std::function<void()> function) {
    std::function<void()> wakeUp;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        // Only the queue's change from empty to non-empty wakes the loop, so a burst of calls
        // gives one wake-up.
        if (_functionsToPerform.empty()) wakeUp = _wakeUp;
        _functionsToPerform.push_back(std::move(function));
    }
    // Called after the lock is released, so wakeUp may itself queue work without locking the
    // non-recursive mutex twice.
    if (wakeUp) wakeUp();
}

void Scheduler::setWakeUp(std::function<void()> wakeUp) {
    std::lock_guard<std::mutex> lock(_performMutex);
    _wakeUp = std::move(wakeUp);
}

// Returns 0 when functions are queued or any update entry other than besides would run. Otherwise
// it returns the soonest timeToFire among unpaused targets, divided by _timeScale to give real
// time. For example, 0.5 game seconds at scale 2 gives 0.25. It returns infinity when no timer
// applies or the scale is not positive.
float Scheduler::getTimeToNextCall(const void* besides) const {
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        if (!_functionsToPerform.empty()) return 0.0f;
    }
    const auto runs = [besides](const std::unique_ptr<UpdateEntry>& e) {
        return e->target != besides && !e->paused && !e->markedForDeletion;
    };
    if (std::any_of(_updates.begin(), _updates.end(), runs) ||
        std::any_of(_updatesAddedDuringUpdate.begin(), _updatesAddedDuringUpdate.end(), runs))
        return 0.0f;
    float soonest = std::numeric_limits<float>::infinity();
    for (const auto& owner : _timerTargets) {
        if (owner->paused) continue;
        for (const auto& timer : owner->timers)
            soonest = std::min(soonest, timer->timeToFire());
    }
    return _timeScale > 0.0f ? soonest / _timeScale : std::numeric_limits<float>::infinity();
}

void Scheduler::removeAllFunctionsToBePerformedInCocosThread() {
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.clear();
}

void Scheduler::runUpdates(float dt) {
    // Entries are neither added to nor erased from this list while it is walked.
    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry& entry = *_updates[i];
        if (!entry.paused && !entry.markedForDeletion) entry.callback(dt);
    }
}

// The walking flag lets removeTimerAt adjust currentIndex. Timers added to this target during the
// walk are reached in the same walk, because the size is read on every pass.
void Scheduler::runTimers(TimerTarget& owner, float dt) {
    owner.walking = true;
    for (owner.currentIndex = 0; owner.currentIndex < static_cast<std::ptrdiff_t>(owner.timers.size());
         ++owner.currentIndex) {
        // Holding a shared_ptr copy keeps the timer alive if its own callback unschedules it.
        std::shared_ptr<Timer> timer = owner.timers[static_cast<size_t>(owner.currentIndex)];
        // The timer is removed by pointer, not by index, because callbacks may have removed other
        // timers and shifted it.
        if (timer->step(dt) && !timer->removed) removeTimer(owner, timer.get());
    }
    owner.walking = false;
}

void Scheduler::purgeAfterUpdate() {
    // Their addresses were forgotten when they emptied or were unscheduled.
    std::erase_if(_timerTargets, [](const std::unique_ptr<TimerTarget>& t) { return t->timers.empty(); });
    auto marked = [](const std::unique_ptr<UpdateEntry>& e) { return e->markedForDeletion; };
    std::erase_if(_updates, marked);
    std::erase_if(_updatesAddedDuringUpdate, marked);
    // Marked side-list entries are already gone; each remaining one is placed by priority, after
    // equals, as schedulePerFrame does.
    for (auto& entry : _updatesAddedDuringUpdate) {
        auto at =
            std::upper_bound(_updates.begin(), _updates.end(), entry->priority,
                             [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
        _updates.insert(at, std::move(entry));
    }
    _updatesAddedDuringUpdate.clear();
}

void Scheduler::runFunctionsFromOtherThreads() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        if (_functionsToPerform.empty()) return;
        // The whole batch is taken at once; functions queued while it runs wait for the next
        // update.
        functions.swap(_functionsToPerform);
    }
    // Run outside the lock: a function may queue more work.
    for (auto& function : functions)
        function();
}

void Scheduler::update(float dt) {
    _updateLocked = true;
    // For example, a dt of 0.016 at scale 0.5 becomes 0.008 for every update entry and timer.
    if (_timeScale != 1.0f) dt *= _timeScale;
    runUpdates(dt);
    // The size is read on every pass, so a target added by a callback during this update also gets
    // stepped; its timers' first step only starts their clocks.
    for (size_t i = 0; i < _timerTargets.size(); ++i) {
        TimerTarget& owner = *_timerTargets[i];
        if (!owner.paused) runTimers(owner, dt);
    }
    purgeAfterUpdate();
    _updateLocked = false;
    // Queued functions run after the lock is cleared, so their scheduling and unscheduling take
    // effect at once instead of being deferred.
    runFunctionsFromOtherThreads();
}

NS_CC_END
