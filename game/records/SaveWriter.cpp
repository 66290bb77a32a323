/*
 * Runs the writes on a worker thread started by the constructor. The game thread puts a save into
 * a single waiting slot; the worker takes it under the mutex, writes outside the lock and records
 * the outcome. Outcomes with something to tell are queued and told either from a task posted to
 * the game thread or by waitUntilWritten. A stop reason marks the writer stopped, after which
 * handed-over saves are dropped.
 */
#include "game/records/SaveWriter.h"

#include <exception>
#include <utility>

#include "cocos2d.h"

USING_NS_CC;

SaveWriter::SaveWriter(Write write, Tell tell)
    : _write(std::move(write)), _tell(std::move(tell)), _thread([this] { run(); }) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock so the worker's wait sees it; a save still waiting is written before
        // the worker returns.
        _closing = true;
    }
    _changed.notify_all();
    _thread.join();
}

void SaveWriter::handOver(std::string save) {
    // The platform's scheduler runs also while the game stands still under a video or in the
    // background.
    _gameThread.useScheduler(Director::getInstance()->getPlatformScheduler());
    {
        std::lock_guard lock(_mutex);
        if (_stopped) {
            // The dropped save counts as not written, so waitUntilWritten answers false.
            _lastWritten = false;
            return;
        }
        // A save still waiting here is replaced, and so never written.
        _waiting = std::move(save);
    }
    _changed.notify_all();
}

bool SaveWriter::waitUntilWritten() {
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
        // Unlocked during the write so a newer save can be handed over meanwhile.
        lock.unlock();
        Outcome outcome = write(save);
        lock.lock();
        _writing = false;
        _lastWritten = outcome.written;
        if (!outcome.stopReason.empty()) {
            _stopped = true;
            // After a stop, a save that came during the write is dropped too.
            _waiting.reset();
        }
        if (!outcome.notice.empty() || !outcome.stopReason.empty()) {
            _untold.push_back(std::move(outcome));
            // Whichever of this task and waitUntilWritten runs first takes the queue; the other
            // finds it empty.
            _gameThread.post([this] { tellOutcomes(); });
        }
        _changed.notify_all();
    }
}

// Thrown out of the writer's thread, an exception would end the program and the game with it.
SaveWriter::Outcome SaveWriter::write(const std::string& save) {
    Outcome failed;
    try {
        return _write(save);
    } catch (const std::exception& error) {
        failed.stopReason = std::string("a save could not be written (") + error.what() + ")";
    } catch (...) {
        failed.stopReason = "a save could not be written (an unknown error)";
    }
    return failed;
}

void SaveWriter::tellOutcomes() {
    std::vector<Outcome> untold;
    {
        std::lock_guard lock(_mutex);
        // Swapped under the lock and told outside it, so a _tell that hands a save over does not
        // lock the mutex twice.
        untold.swap(_untold);
    }
    for (const Outcome& outcome : untold)
        _tell(outcome);
}
