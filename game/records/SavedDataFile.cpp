/*
 * Looks after the save file on disk with POSIX calls and std::filesystem. It prepares the file's
 * folder, probes the file for readability while recording its identity (device, inode, size,
 * change and modification times), and moves the file aside to a numbered copy beside it, removing
 * older copies beyond kKeptCopies. Copy numbers stay decimal text, ordered by length then
 * character by character, so no count can overflow. Leftovers of interrupted writes are removed
 * through FileUtils.
 */
#include "game/records/SavedDataFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cocos2d.h"

USING_NS_CC;

namespace {

std::string systemError(int error) {
    // The system's text for an errno value.
    return std::strerror(error);
}

SavedDataFile::Identity identityOf(const struct stat& info) {
    SavedDataFile::Identity identity;
    // Marks a file that was found.
    identity.present = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modifiedSeconds = info.st_mtim.tv_sec;
    identity.modifiedNanoseconds = info.st_mtim.tv_nsec;
    identity.changedSeconds = info.st_ctim.tv_sec;
    identity.changedNanoseconds = info.st_ctim.tv_nsec;
    return identity;
}

// Reads to the end, so that an error of the medium shows too.
bool readsToTheEnd(int fd, std::string* reason) {
    char buffer[16384];
    for (;;) {
        // Reads 16 KiB at a time and throws the bytes away: only the errors matter.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        // A read cut short by a signal is retried.
        if (n > 0 || errno == EINTR) continue;
        *reason = systemError(errno);
        return false;
    }
}

// A copy's number as the game writes it: decimal digits without a leading zero. Numbers stay text,
// compared by their value, so that no count runs over whatever names a folder holds.
bool isCopyNumber(const std::string& digits) {
    // "12" passes; "012", "" and "1a" do not.
    return !digits.empty() && digits[0] != '0' &&
           std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool isSmallerNumber(const std::string& a, const std::string& b) {
    // "9" sorts before "10" as the shorter; at equal lengths text order is number order, since no
    // number has a leading zero.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// "129" gives "130", "99" gives "100".
std::string oneMore(std::string digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return digits;
        }
        *digit = '0';
    }
    return "1" + digits;
}

} // namespace

bool SavedDataFile::prepareFolder(std::string* reason) const {
    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    std::error_code made;
    // Its error is kept, not returned: a folder that already exists is fine, so the check below
    // decides.
    std::filesystem::create_directories(folder, made);
    // A path too long or looping through links is told like any folder that cannot be made.
    std::error_code looked;
    if (!std::filesystem::is_directory(folder, looked)) {
        // The error from making the folder is told first, since it is the likelier cause.
        const std::error_code& error = made ? made : looked;
        *reason = "cannot be created: " + (error ? error.message() : systemError(ENOTDIR));
        return false;
    }
    // Write permission to add entries, search permission to reach them.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *reason = "cannot be written: " + systemError(errno);
        return false;
    }
    // A save goes through a hidden file whose name is longer than its own: in a folder too deep for
    // that one every write would fail.
    if (FileUtils::getInstance()->getWriteTemporaryPattern(_path).size() >= PATH_MAX) {
        *reason = "cannot be written: " + systemError(ENAMETOOLONG);
        return false;
    }
    return true;
}

SavedDataFile::Reading SavedDataFile::probe(Identity* found, std::string* reason) const {
    *found = Identity();
    // Non-blocking, so that a pipe put in its place cannot stop the start.
    const int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file is no error and sets no reason.
        if (errno == ENOENT) return Reading::MISSING;
        *reason = systemError(errno);
        return Reading::UNREADABLE;
    }
    struct stat info {};
    Reading reading = Reading::UNREADABLE;
    if (::fstat(fd, &info) != 0) {
        *reason = systemError(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *reason = S_ISDIR(info.st_mode) ? systemError(EISDIR) : "not a regular file";
    } else {
        *found = identityOf(info);
        // The identity is recorded even when the file is too large to be read.
        if (info.st_size > kLargestSave) {
            reading = Reading::TOO_LARGE;
        } else if (readsToTheEnd(fd, reason)) {
            reading = Reading::READABLE;
        }
    }
    ::close(fd);
    return reading;
}

bool SavedDataFile::identify(Identity* found, std::string* reason) const {
    *found = Identity();
    struct stat info {};
    if (::stat(_path.c_str(), &info) == 0) {
        *found = identityOf(info);
        return true;
    }
    // A missing file succeeds with the empty identity set above.
    if (errno == ENOENT) return true;
    *reason = systemError(errno);
    return false;
}

std::vector<std::string> SavedDataFile::copyNumbers(const char* suffix) const {
    const std::filesystem::path path(_path);
    // For a file named data and a suffix .old, a copy named data.old12 gives "12".
    const std::string prefix = path.filename().string() + suffix;
    std::vector<std::string> numbers;
    std::error_code error;
    // A listing error ends the loop, and what was found until then is returned.
    for (auto entry = std::filesystem::directory_iterator(path.parent_path(), error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Names no longer than the prefix, or not starting with it, are not copies.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string number = name.substr(prefix.size());
        if (isCopyNumber(number)) numbers.push_back(std::move(number));
    }
    std::sort(numbers.begin(), numbers.end(), isSmallerNumber);
    return numbers;
}

std::string SavedDataFile::nextCopyName(const char* suffix) const {
    const std::vector<std::string> numbers = copyNumbers(suffix);
    // One more than the largest number: copies 3 and 10 give 11, none gives 1; gaps are not
    // filled.
    return _path + suffix + (numbers.empty() ? "1" : oneMore(numbers.back()));
}

bool SavedDataFile::keepCopy(const char* suffix, std::string* keptAs, std::string* reason) const {
    *keptAs = nextCopyName(suffix);
    if (std::rename(_path.c_str(), keptAs->c_str()) != 0) {
        // Gone meanwhile: nothing is left to keep.
        if (errno == ENOENT) {
            keptAs->clear();
            return true;
        }
        *reason = "cannot be moved to " + *keptAs + ": " + systemError(errno);
        return false;
    }
    // Listed again after the move, so the new copy counts among those kept.
    const std::vector<std::string> numbers = copyNumbers(suffix);
    std::error_code error;
    // Removes the smallest numbers, keeping the kKeptCopies largest: with 5 copies and 3 kept, the
    // first two go. Failed removals are ignored.
    for (size_t i = 0; i + kKeptCopies < numbers.size(); ++i)
        std::filesystem::remove(_path + suffix + numbers[i], error);
    return true;
}

int SavedDataFile::removeWriteLeftovers() const {
    // Returns the count FileUtils reports.
    return FileUtils::getInstance()->removeWriteLeftovers(_path);
}
