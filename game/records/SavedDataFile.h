#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The save file's place on disk and what can go wrong there: a folder that cannot take files, a
// file that cannot be read or is too large to be a save, a file to keep aside (damaged, or put in
// place by someone else), and the leftovers of interrupted writes.
class SavedDataFile {
public:
    enum class Reading { MISSING, READABLE, TOO_LARGE, UNREADABLE };

    // What tells one file at the path from another: a file put in its place, or written into
    // since, differs in one of these. The change time is the one no tool can put back, so a file
    // rewritten in place with its size and modification time restored differs too.
    struct Identity {
        bool present = false;
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = 0;
        long long modifiedSeconds = 0;
        long long modifiedNanoseconds = 0;
        long long changedSeconds = 0;
        long long changedNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };

    // The largest save the game writes is about 20 kB: a larger file is no save of the game's and
    // is not read at all.
    static constexpr long long kLargestSave = 1 << 20;
    // Copies kept beside the save, newest last; older ones are removed.
    static constexpr size_t kKeptCopies = 5;
    // A file that could not be read whole.
    static constexpr const char* kDamagedSuffix = ".bad.";
    // A file put in place of the save while the game ran.
    static constexpr const char* kChangedSuffix = ".changed.";

    // path: absolute.
    explicit SavedDataFile(std::string path) : _path(std::move(path)) {}

    const std::string& getPath() const { return _path; }
    // Makes the folder when missing; false, with the reason, when it cannot be made or written (its
    // path too long for the hidden file a save goes through among them).
    bool prepareFolder(std::string* reason) const;
    // Whether the file is there, not larger than a save can be, and can be read to its end; what
    // was found there, or the reason when it cannot be read.
    Reading probe(Identity* found, std::string* reason) const;
    // What is at the path now (nothing present when it is missing); false, with the reason, when
    // that cannot be told.
    bool identify(Identity* found, std::string* reason) const;
    // "<path><suffix>N", N one above the highest number in use, however high that is.
    std::string nextCopyName(const char* suffix) const;
    // Moves the file to nextCopyName(suffix), then drops the oldest of those copies beyond the kept
    // number. True also when the file is gone (keptAs then empty); false, with the reason, when it
    // stays in place.
    bool keepCopy(const char* suffix, std::string* keptAs, std::string* reason) const;
    int removeWriteLeftovers() const;

private:
    // The numbers of the copies with this suffix in the folder, as written, in increasing order.
    std::vector<std::string> copyNumbers(const char* suffix) const;

    std::string _path;
};
