#include "desktop/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

DataFolderLock::DataFolderLock(const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // Close-on-exec: a program the game starts (a browser through xdg-open) must not keep the lock
    // after the game has ended.
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        const int error = errno;
        // A folder that cannot be written saves nothing, so nothing needs the lock.
        if (::access(folder.c_str(), W_OK | X_OK) == 0) _problem = std::strerror(error);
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
