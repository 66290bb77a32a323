#include "game/records/SaveWriter.h"

#include <utility>

#include "cocos2d.h"

USING_NS_CC;

SaveWriter::SaveWriter(Write write, Tell tell)
    : _write(std::move(write)), _tell(std::move(tell)), _self(std::make_shared<SaveWriter*>(this)),
      _thread([this] { run(); }) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(_mutex);
        _closing = true;
    }
    _changed.notify_all();
    _thread.join();
    _self.reset();
    CC_SAFE_RELEASE(_scheduler);
}

void SaveWriter::hand(std::string save) {
    useSchedulerOfRunningDirector();
    {
        std::lock_guard lock(_mutex);
        if (_stopped) {
            _lastWritten = false;
            return;
        }
        _waiting = std::move(save);
    }
    _changed.notify_all();
}

bool SaveWriter::finish() {
    bool written = false;
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return !_waiting && !_writing; });
        written = _lastWritten;
    }
    tellOutcomes();
    return written;
}

void SaveWriter::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _waiting || _closing; });
        if (!_waiting) return;
        const std::string save = std::move(*_waiting);
        _waiting.reset();
        _writing = true;
        lock.unlock();
        Outcome outcome = _write(save);
        lock.lock();
        _writing = false;
        _lastWritten = outcome.written;
        if (!outcome.stopReason.empty()) {
            _stopped = true;
            _waiting.reset();
        }
        if (!outcome.notice.empty() || !outcome.stopReason.empty()) {
            _untold.push_back(std::move(outcome));
            postTelling();
        }
        _changed.notify_all();
    }
}

void SaveWriter::tellOutcomes() {
    std::vector<Outcome> untold;
    {
        std::lock_guard lock(_mutex);
        untold.swap(_untold);
    }
    for (const Outcome& outcome : untold)
        _tell(outcome);
}

void SaveWriter::useSchedulerOfRunningDirector() {
    // Only this thread changes it: read without the lock.
    Scheduler* current = Director::getInstance()->getPlatformScheduler();
    if (current == _scheduler) return;
    current->retain();
    Scheduler* previous = nullptr;
    {
        std::lock_guard lock(_mutex);
        previous = std::exchange(_scheduler, current);
    }
    CC_SAFE_RELEASE(previous);
}

void SaveWriter::postTelling() {
    if (!_scheduler) return;
    // The platform's scheduler runs also while the game stands still under a video or in the
    // background.
    _scheduler->performFunctionInCocosThread([self = std::weak_ptr<SaveWriter*>(_self)] {
        if (auto writer = self.lock()) (*writer)->tellOutcomes();
    });
}
