#include "platform/CCFileUtils.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/ccMacros.h"
#include "platform/CCPlist.h"
#include "platform/QuitSignals.h"

NS_CC_BEGIN

namespace {

std::unique_ptr<FileUtils> s_sharedFileUtils;

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::filesystem::path executablePath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

std::string defaultResourceRoot() {
    if (const char* env = std::getenv("KELVOR_RESOURCES"); env && *env) return withTrailingSlash(env);
    return withTrailingSlash((executablePath().parent_path() / "Resources").string());
}

// Fixed when taken, so that a later change of the working folder cannot move the saved data.
std::string absoluteFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return withTrailingSlash(error ? path : absolute.lexically_normal().string());
}

// A relative XDG_DATA_HOME is ignored, as the XDG base directory rules say.
std::string defaultWritablePath() {
    std::string program = executablePath().filename().string();
    if (program.empty()) program = "cocos2d";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return absoluteFolder(std::string(xdg) + "/" + program);
    if (const char* home = std::getenv("HOME"); home && *home)
        return absoluteFolder(std::string(home) + "/.local/share/" + program);
    return absoluteFolder(program);
}

// A write goes to a hidden file beside its target, named after it with the writer's own mark and
// mkstemp's six letters or digits: no name a player would give a copy of the file, so a clean-up
// that removes such names removes only what an interrupted write left.
constexpr const char* kTemporaryMark = ".writing-";
constexpr size_t kTemporaryRandomLength = 6;

std::string temporaryPrefixOf(const std::string& targetName) {
    return "." + targetName + kTemporaryMark;
}

std::string temporaryPatternFor(const std::string& target) {
    const std::filesystem::path path(target);
    const std::string pattern =
        temporaryPrefixOf(path.filename().string()) + std::string(kTemporaryRandomLength, 'X');
    return (path.parent_path() / pattern).string();
}

bool isTemporaryNameOf(const std::string& name, const std::string& targetName) {
    const std::string prefix = temporaryPrefixOf(targetName);
    if (name.size() != prefix.size() + kTemporaryRandomLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.end() - kTemporaryRandomLength, name.end(),
                       [](unsigned char c) { return std::isalnum(c); });
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Waits until a descriptor opened without blocking takes bytes again; false when a quit signal
// arrives meanwhile (EINTR) or the wait fails.
bool waitUntilWritable(int fd) {
    for (;;) {
        if (QuitSignals::arrived()) {
            errno = EINTR;
            return false;
        }
        pollfd waiting{fd, POLLOUT, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(QuitSignals::kLookEvery.count()));
        // A reader gone shows as an error, which the next write tells.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool writeAllTo(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Only a descriptor opened without blocking says so: a full pipe.
        if (n < 0 && errno == EAGAIN && waitUntilWritable(fd)) continue;
        if (n == 0) errno = EIO;
        return false;
    }
    return true;
}

// The kind of file at a path (S_IFMT bits), 0 when nothing is there.
mode_t fileTypeAt(const std::string& path, bool followLinks) {
    struct stat info;
    const int found = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return found == 0 ? info.st_mode & S_IFMT : 0;
}

// The file that links lead to; the path itself when they lead nowhere (or to no name: a pipe).
std::string whereItLeads(const std::string& path) {
    std::error_code error;
    const std::filesystem::path found = std::filesystem::canonical(path, error);
    return error ? path : found.string();
}

// A device, a pipe or a socket: renaming a file over it would replace it (/dev/null with a plain
// file, when run as root).
bool isSpecialFile(mode_t type) {
    return type != 0 && type != S_IFREG && type != S_IFDIR && type != S_IFLNK;
}

// A reader that leaves in the middle of a write makes it fail with EPIPE; the SIGPIPE it raises
// too, which would end the program, is held while this thread writes and then dropped.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&_pipe);
        sigaddset(&_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &_pipe, &_previous);
    }
    // Leaves errno as the write left it.
    ~PipeSignalHeld() {
        const int error = errno;
        const timespec now{};
        if (!sigismember(&_previous, SIGPIPE))
            while (::sigtimedwait(&_pipe, nullptr, &now) == SIGPIPE) {
            }
        pthread_sigmask(SIG_SETMASK, &_previous, nullptr);
        errno = error;
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t _pipe;
    sigset_t _previous;
};

// Opened without blocking, so that a pipe nobody reads fails at once instead of holding the
// program for ever.
bool writeInPlace(const std::string& path, mode_t type, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A pipe without a reader, told as a write to one whose reader left.
        if (errno == ENXIO && type == S_IFIFO) errno = EPIPE;
        return false;
    }
    bool written = false;
    {
        const PipeSignalHeld held;
        written = writeAllTo(fd, bytes);
    }
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) errno = error;
    return written && closed;
}

// Closes the descriptor and, unless released, removes the temporary file.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : _path(temporaryPatternFor(target)) {
        _fd = ::mkstemp(_path.data());
        if (_fd < 0) _path.clear();
    }
    ~TemporaryFile() {
        close();
        if (!_path.empty()) ::unlink(_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return _fd >= 0; }
    bool writeAll(const std::string& bytes) { return writeAllTo(_fd, bytes); }
    // Flushes the contents to the disk and closes the file.
    bool commit() {
        bool ok = ::fchmod(_fd, 0644) == 0 && ::fsync(_fd) == 0;
        return close() && ok;
    }
    bool renameTo(const std::string& target) {
        if (::rename(_path.c_str(), target.c_str()) != 0) return false;
        _path.clear();
        return true;
    }

private:
    bool close() {
        if (_fd < 0) return true;
        int result = ::close(_fd);
        _fd = -1;
        return result == 0;
    }

    std::string _path;
    int _fd = -1;
};

// Logs a failed write; errno stays as the write left it, for the caller's own message.
bool reportWrite(bool ok, const std::string& path) {
    if (ok) return true;
    const int error = errno;
    CCLOGERROR("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(error));
    errno = error;
    return false;
}

// Makes the rename itself durable.
void syncDirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The root as a value when it is the expected kind of container.
Value rootOf(const std::optional<plist::Node>& node, plist::Node::Kind kind) {
    if (!node) return Value::Null;
    if (node->kind != kind) {
        CCLOG("plist: the root is not the %s expected",
              kind == plist::Node::Kind::Dict ? "dictionary" : "array");
        return Value::Null;
    }
    return plist::toValue(*node);
}

ValueMap mapOf(const std::optional<plist::Node>& node) {
    return std::move(rootOf(node, plist::Node::Kind::Dict).asValueMap());
}

} // namespace

FileUtils* FileUtils::getInstance() {
    if (!s_sharedFileUtils) s_sharedFileUtils.reset(new FileUtils());
    return s_sharedFileUtils.get();
}

void FileUtils::destroyInstance() {
    s_sharedFileUtils.reset();
}

FileUtils::FileUtils() : _defaultResRootPath(defaultResourceRoot()) {
    _searchPathArray.push_back(_defaultResRootPath);
}

void FileUtils::purgeCachedEntries() {
    _fullPathCache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    _originalSearchPaths = searchPaths;
    _searchPathArray.clear();
    bool hasDefaultRoot = false;
    for (const auto& path : searchPaths) {
        std::string full = withTrailingSlash(isAbsolutePath(path) ? path : _defaultResRootPath + path);
        hasDefaultRoot = hasDefaultRoot || full == _defaultResRootPath;
        _searchPathArray.push_back(full);
    }
    if (!hasDefaultRoot) _searchPathArray.push_back(_defaultResRootPath);
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string full = withTrailingSlash(isAbsolutePath(path) ? path : _defaultResRootPath + path);
    if (front) {
        _originalSearchPaths.insert(_originalSearchPaths.begin(), path);
        _searchPathArray.insert(_searchPathArray.begin(), full);
    } else {
        _originalSearchPaths.push_back(path);
        _searchPathArray.push_back(full);
    }
    purgeCachedEntries();
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::string root = withTrailingSlash(path);
    if (root == _defaultResRootPath) return;
    _defaultResRootPath = root;
    setSearchPaths(_originalSearchPaths);
}

// Quiet when nothing is found: only the caller knows whether the file was optional.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return filename;
    if (auto cached = _fullPathCache.find(filename); cached != _fullPathCache.end()) return cached->second;
    for (const auto& searchPath : _searchPathArray) {
        std::string candidate = searchPath + filename;
        if (isRegularFile(candidate)) {
            _fullPathCache.emplace(filename, candidate);
            return candidate;
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return isAbsolutePath(filename) ? isRegularFile(filename) : !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    return isDirectory(isAbsolutePath(dirPath) ? dirPath : _defaultResRootPath + dirPath);
}

long FileUtils::getFileSize(const std::string& filepath) const {
    std::string path = isAbsolutePath(filepath) ? filepath : fullPathForFilename(filepath);
    if (path.empty()) return 0;
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

std::string FileUtils::readFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return "";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        CCLOG("FileUtils: cannot open %s", path.c_str());
        return "";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return readFile(filename);
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    std::string bytes = readFile(filename);
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<ssize_t>(bytes.size()));
    return data;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    return mapOf(plist::load(filename));
}

ValueMap FileUtils::getValueMapFromData(const char* filedata, int filesize) const {
    if (!filedata || filesize <= 0) return {};
    return mapOf(plist::parse(filedata, static_cast<size_t>(filesize)));
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    return std::move(rootOf(plist::load(filename), plist::Node::Kind::Array).asValueVector());
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) const {
    return writeValueMapToFile(dict, fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const {
    return plist::save(*plist::fromValue(Value(dict)), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) const {
    return plist::save(*plist::fromValue(Value(vecData)), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath,
                                  WriteTarget target) const {
    if (fullPath.empty()) return false;
    // The user's path is what it leads to (/dev/stdout is a link, to a pipe or a file); the program's
    // own file is the link itself.
    const bool named = target == WriteTarget::NAMED_BY_USER;
    if (named) {
        const mode_t leadsTo = fileTypeAt(fullPath, true);
        if (isSpecialFile(leadsTo)) return reportWrite(writeInPlace(fullPath, leadsTo, dataStr), fullPath);
    }
    const std::string path = named ? whereItLeads(fullPath) : fullPath;
    if (isSpecialFile(fileTypeAt(path, false))) {
        CCLOGERROR("FileUtils: not writing %s: it is a device, a pipe or a socket, not a file", path.c_str());
        errno = EEXIST;
        return false;
    }
    TemporaryFile temp(path);
    const bool ok = temp.isOpen() && temp.writeAll(dataStr) && temp.commit() && temp.renameTo(path);
    if (ok) syncDirectoryOf(path);
    return reportWrite(ok, fullPath);
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    std::error_code error;
    std::filesystem::create_directories(dirPath, error);
    return isDirectory(dirPath);
}

bool FileUtils::removeFile(const std::string& filepath) const {
    if (std::remove(filepath.c_str()) == 0) return true;
    CCLOGERROR("FileUtils: cannot remove %s: %s", filepath.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname,
                           const std::string& name) const {
    return renameFile(path + oldname, path + name);
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) const {
    if (std::rename(oldfullpath.c_str(), newfullpath.c_str()) == 0) return true;
    CCLOGERROR("FileUtils: cannot rename %s to %s: %s", oldfullpath.c_str(), newfullpath.c_str(),
               std::strerror(errno));
    return false;
}

// Quiet when the folder cannot be made: its user tells the player what that means for it.
std::string FileUtils::getWritablePath() const {
    std::string path = _writablePath.empty() ? defaultWritablePath() : _writablePath;
    if (!isDirectory(path)) createDirectory(path);
    return path;
}

void FileUtils::setWritablePath(const std::string& writablePath) {
    _writablePath = writablePath.empty() ? "" : absoluteFolder(writablePath);
}

int FileUtils::removeWriteLeftovers(const std::string& fullPath) const {
    const std::filesystem::path target(fullPath);
    const std::string name = target.filename().string();
    std::error_code error;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
        if (entry.is_regular_file(error) && isTemporaryNameOf(entry.path().filename().string(), name) &&
            std::filesystem::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

std::string FileUtils::getWriteTemporaryPattern(const std::string& fullPath) const {
    return temporaryPatternFor(fullPath);
}

NS_CC_END
