#include "desktop/StoredNumbers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

USING_NS_CC;

namespace {

bool readToTheEnd(int fd, std::string* text, std::string* reason) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n > 0) {
            text->append(buffer, static_cast<size_t>(n));
        } else if (errno != EINTR) {
            *reason = std::strerror(errno);
            return false;
        }
    }
}

// The file's text, empty when there is no file; false, with the reason, when it cannot be read.
// Non-blocking, so that a pipe in its place cannot stop the start.
bool readKeptText(const std::string& path, std::string* text, std::string* reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        *reason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool read = false;
    if (::fstat(fd, &info) != 0) {
        *reason = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        *reason = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    } else {
        read = readToTheEnd(fd, text, reason);
    }
    ::close(fd);
    return read;
}

} // namespace

StoredNumbers::StoredNumbers(std::string path) : _path(std::move(path)) {
    if (_path.empty()) return;
    std::string text, reason;
    if (!readKeptText(_path, &text, &reason)) {
        std::fprintf(stderr,
                     "kelvor: the answers kept in %s cannot be read (%s); they hold for this run only\n",
                     _path.c_str(), reason.c_str());
        _path.clear();
        return;
    }
    _values = FileUtils::getInstance()->getValueMapFromData(text.data(), static_cast<int>(text.size()));
}

std::optional<int> StoredNumbers::get(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end() || found->second.getType() != Value::Type::INTEGER) return std::nullopt;
    return found->second.asInt();
}

void StoredNumbers::set(const std::string& key, int value) {
    if (get(key) == value) return;
    _values[key] = Value(value);
    if (!_path.empty()) FileUtils::getInstance()->writeValueMapToFile(_values, _path);
}
