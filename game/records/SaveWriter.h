#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/MainThreadPoster.h"

// Writes saves on a thread of its own, so that no frame waits for the disk. Saves are written one
// at a time in the order they were handed over; one still waiting when a newer one comes is
// dropped, since the newer holds all it held. What a write has to tell reaches the owner on the
// game's thread: through the platform's scheduler in a frame after it, or when the owner waits for
// the writes, whichever comes first, and only once. A write that throws stops the saving, with the
// exception's message as the reason, and the game goes on.
class SaveWriter {
public:
    // What one write came to.
    struct Outcome {
        bool written = false;
        // A line for the player, "" when there is nothing to tell.
        std::string notice;
        // Why no save can be written for the rest of the run; every later save is then dropped.
        std::string stopReason;
    };
    // Run on the writer's thread, one call at a time. May throw.
    using Write = std::function<Outcome(const std::string& save)>;
    // Run on the game's thread for each outcome with something to tell.
    using Tell = std::function<void(const Outcome&)>;

    SaveWriter(Write write, Tell tell);
    // Writes what was handed over before it goes; tells nothing more.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // On the game's thread: the save is written next, unless a newer one comes first or the writes
    // have stopped.
    void handOver(std::string save);
    // On the game's thread: waits until everything handed over is written or dropped, tells what
    // the writes came to, and says whether the last save handed over was written.
    bool waitUntilWritten();

private:
    void run();
    // On the writer's thread.
    Outcome write(const std::string& save);
    // Told on the game's thread.
    void tellOutcomes();

    const Write _write;
    const Tell _tell;
    // Guards what follows, up to the untold outcomes.
    std::mutex _mutex;
    std::condition_variable _changed;
    std::optional<std::string> _waiting;
    bool _writing = false;
    bool _stopped = false;
    bool _closing = false;
    bool _lastWritten = false;
    std::vector<Outcome> _untold;
    // To the platform scheduler of the director that last handed a save over.
    cocos2d::MainThreadPoster _gameThread;
    std::thread _thread;
};
