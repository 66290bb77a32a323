#include "desktop/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Close-on-exec: a program the game starts (a browser through xdg-open) must not keep the lock
// after the game has ended. Never through a link: one that leads nowhere would have the file made
// wherever it points (any path, for a run as root).
int openLockFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EPERM)) return fd;
    // A lock file this user cannot write (left by a run as another user) locks as well: flock
    // needs no more than a descriptor read-only. Non-blocking, so that a pipe in its place cannot
    // stop the start.
    const int error = errno;
    const int readOnly = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (readOnly < 0) errno = error;
    return readOnly;
}

// Why the lock file cannot be opened, for the player.
std::string openingProblem(int error) {
    // Refused by O_NOFOLLOW: the folder itself was reached.
    if (error == ELOOP) return std::string(DataFolderLock::kFileName) + " is a symbolic link";
    return std::strerror(error);
}

} // namespace

DataFolderLock::DataFolderLock(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    _fd = openLockFile(path);
    if (_fd < 0) {
        const int error = errno;
        // A folder that cannot be written saves nothing, so nothing needs the lock.
        if (::access(folder.c_str(), W_OK | X_OK) == 0) _problem = openingProblem(error);
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
        _state = State::HELD;
        return;
    }
    _state = errno == EWOULDBLOCK ? State::TAKEN_ELSEWHERE : State::UNAVAILABLE;
    if (_state == State::UNAVAILABLE) _problem = std::strerror(errno);
    ::close(_fd);
    _fd = -1;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);
}
