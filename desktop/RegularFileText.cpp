/*
 * Reads a file whole, but only once fstat shows a regular file no larger than the bound. The open
 * does not block, so a pipe or a device is opened without waiting and then refused by its type.
 * readOpened decides the outcome, and the descriptor is closed on every path once it has been
 * opened.
 */
#include "desktop/RegularFileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

using Outcome = RegularFileText::Outcome;

// Reads the rest of the file, stopping one byte past the largest (it may have grown since fstat).
Outcome readAtMost(int fd, size_t largest, RegularFileText* file) {
    char buffer[1 << 16];
    // The text can pass the bound by up to one buffer before the loop ends. With largest 10, a
    // file grown to 12 bytes is read in full, and 12 > 10 gives TOO_LARGE.
    while (file->text.size() <= largest) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return Outcome::READ;
        if (got > 0) {
            file->text.append(buffer, static_cast<size_t>(got));
        } else if (errno != EINTR) {
            file->error = std::strerror(errno);
            return Outcome::FAILED;
        }
    }
    return Outcome::TOO_LARGE;
}

Outcome readOpened(int fd, size_t largest, RegularFileText* file) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        file->error = std::strerror(errno);
        return Outcome::FAILED;
    }
    if (S_ISDIR(info.st_mode)) return Outcome::FOLDER;
    if (!S_ISREG(info.st_mode)) return Outcome::NOT_REGULAR;
    // The size is checked before any byte is read. With a bound of SIZE_MAX this test never
    // refuses.
    if (static_cast<uintmax_t>(info.st_size) > largest) return Outcome::TOO_LARGE;
    return readAtMost(fd, largest, file);
}

} // namespace

RegularFileText readRegularFile(const std::string& path, size_t largest) {
    RegularFileText file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // MISSING also gets the error text, though callers may ignore it.
        file.outcome = errno == ENOENT ? Outcome::MISSING : Outcome::FAILED;
        file.error = std::strerror(errno);
        return file;
    }
    file.outcome = readOpened(fd, largest, &file);
    ::close(fd);
    return file;
}
