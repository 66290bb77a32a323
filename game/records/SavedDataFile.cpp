#include "game/records/SavedDataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cocos2d.h"

USING_NS_CC;

namespace {

std::string systemError(int error) {
    return std::strerror(error);
}

// Reads to the end, so that an error of the medium shows too.
bool readsToTheEnd(int fd, std::string* reason) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n > 0 || errno == EINTR) continue;
        *reason = systemError(errno);
        return false;
    }
}

} // namespace

bool SavedDataFile::prepareFolder(std::string* reason) const {
    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that cannot even be looked at (a name too long, no permission) cannot be made either.
    std::error_code lookError;
    if (!std::filesystem::is_directory(folder, lookError)) {
        const std::error_code cause = error ? error : lookError;
        *reason = "cannot be created: " + (cause ? cause.message() : systemError(ENOTDIR));
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *reason = "cannot be written: " + systemError(errno);
        return false;
    }
    return true;
}

SavedDataFile::Reading SavedDataFile::probe(std::string* reason) const {
    // Non-blocking, so that a pipe put in its place cannot stop the start.
    const int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return Reading::MISSING;
        *reason = systemError(errno);
        return Reading::UNREADABLE;
    }
    struct stat info {};
    bool readable = ::fstat(fd, &info) == 0;
    if (!readable) {
        *reason = systemError(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *reason = S_ISDIR(info.st_mode) ? systemError(EISDIR) : "not a regular file";
        readable = false;
    } else {
        readable = readsToTheEnd(fd, reason);
    }
    ::close(fd);
    return readable ? Reading::READABLE : Reading::UNREADABLE;
}

std::vector<long> SavedDataFile::damagedCopyNumbers() const {
    const std::filesystem::path path(_path);
    const std::string prefix = path.filename().string() + kDamagedSuffix;
    std::vector<long> numbers;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long number = 0;
        const char* end = name.data() + name.size();
        auto [at, failure] = std::from_chars(name.data() + prefix.size(), end, number);
        if (failure == std::errc() && at == end && number > 0) numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string SavedDataFile::damagedCopyName(long number) const {
    return _path + kDamagedSuffix + std::to_string(number);
}

std::string SavedDataFile::nextDamagedCopyName() const {
    const std::vector<long> numbers = damagedCopyNumbers();
    return damagedCopyName(numbers.empty() ? 1 : numbers.back() + 1);
}

bool SavedDataFile::keepDamagedCopy(std::string* reason) const {
    const std::string keptAs = nextDamagedCopyName();
    if (std::rename(_path.c_str(), keptAs.c_str()) != 0) {
        // Gone meanwhile: nothing is left to keep.
        if (errno == ENOENT) return true;
        *reason = "cannot be moved to " + keptAs + ": " + systemError(errno);
        return false;
    }
    const std::vector<long> numbers = damagedCopyNumbers();
    std::error_code error;
    for (size_t i = 0; i + kKeptDamagedCopies < numbers.size(); ++i)
        std::filesystem::remove(damagedCopyName(numbers[i]), error);
    return true;
}

int SavedDataFile::removeWriteLeftovers() const {
    return FileUtils::getInstance()->removeWriteLeftovers(_path);
}
