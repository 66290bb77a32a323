#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The save file's place on disk and what can go wrong there: a folder that cannot take files, a
// file that cannot be read, a damaged file to keep, and the leftovers of interrupted writes.
class SavedDataFile {
public:
    enum class Reading { MISSING, READABLE, UNREADABLE };

    // Damaged files kept beside the save, newest last; older ones are removed.
    static constexpr size_t kKeptDamagedCopies = 5;
    static constexpr const char* kDamagedSuffix = ".bad.";

    // path: absolute.
    explicit SavedDataFile(std::string path) : _path(std::move(path)) {}

    const std::string& getPath() const { return _path; }
    // Makes the folder when missing; false, with the reason, when it cannot be made or written.
    bool prepareFolder(std::string* reason) const;
    // Whether the file is there and can be read to its end; the reason when it cannot.
    Reading probe(std::string* reason) const;
    // "<path>.bad.N", N one above the highest number in use.
    std::string nextDamagedCopyName() const;
    // Moves the file to nextDamagedCopyName, then drops the oldest copies beyond the kept number.
    // True also when the file is gone; false, with the reason, when it stays in place.
    bool keepDamagedCopy(std::string* reason) const;
    int removeWriteLeftovers() const;

private:
    // The numbers of the damaged copies in the folder, in increasing order.
    std::vector<long> damagedCopyNumbers() const;
    std::string damagedCopyName(long number) const;

    std::string _path;
};
