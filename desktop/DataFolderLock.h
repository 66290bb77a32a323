#pragma once

#include <string>

// An advisory lock on a file in the data folder, held for as long as the object lives: one copy of
// the game at a time plays on a folder, so a second one cannot save its own progress over the
// first one's. The lock goes with the process, however it ends; the file stays. A lock file that
// cannot be opened for writing (one left by a run as another user) is locked read-only.
class DataFolderLock {
public:
    enum class State {
        HELD,
        // Another process holds it: this one must touch nothing in the folder.
        TAKEN_ELSEWHERE,
        // The folder cannot take the lock file (missing, read-only), or the file can be neither
        // opened nor locked.
        UNAVAILABLE,
    };

    static constexpr const char* kFileName = "kelvor.lock";

    // folder: absolute. Waits for nothing: a held lock is told at once.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State getState() const { return _state; }
    // Why the lock is UNAVAILABLE, or "" when the folder itself cannot be written, for which its
    // user tells the player what that means.
    const std::string& getProblem() const { return _problem; }

private:
    int _fd = -1;
    State _state = State::UNAVAILABLE;
    std::string _problem;
};
