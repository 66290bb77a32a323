#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cocos2d.h"
#include "platform/QuitSignals.h"
#include "temp_dir.h"

USING_NS_CC;

namespace {

using FileType = std::filesystem::file_type;

// What a pipe's reader gets, up to a count, once a writer has come: it leaves at the count or when
// the writer has gone.
std::string readPipe(int fd, size_t count) {
    std::string got;
    char buffer[4096];
    while (got.size() < count) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, -1) < 0 && errno != EINTR) break;
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, count - got.size()));
        if (n == 0) break;
        if (n > 0) got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

class FileUtilsTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        writeFile("res/a.txt", "root a");
        writeFile("res/only-root.txt", "root only");
        writeFile("res/Sound/a.txt", "sound a");
        writeFile("res/768x1280/Game/x.png", "png");
        writeFile("extra/a.txt", "extra a");
        files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(path("res"));
    }

    FileUtils* files = nullptr;
};

} // namespace

TEST_F(FileUtilsTest, SearchPathsResolveInOrderUnderTheResourceRoot) {
    files->setSearchPaths({"768x1280", "Sound"});
    const std::string res = path("res/");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{res + "768x1280/", res + "Sound/", res}));
    EXPECT_EQ(files->getOriginalSearchPaths(), (std::vector<std::string>{"768x1280", "Sound"}));

    EXPECT_EQ(files->fullPathForFilename("a.txt"), res + "Sound/a.txt");
    EXPECT_EQ(files->fullPathForFilename("Game/x.png"), res + "768x1280/Game/x.png");
    EXPECT_EQ(files->fullPathForFilename("only-root.txt"), res + "only-root.txt");
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(files->fullPathForFilename("Sound"), ""); // folders are not files
    EXPECT_EQ(files->fullPathForFilename(path("extra/a.txt")), path("extra/a.txt"));

    files->addSearchPath(path("extra"), true);
    EXPECT_EQ(files->getSearchPaths().front(), path("extra/"));
    EXPECT_EQ(files->getStringFromFile("a.txt"), "extra a");

    files->setDefaultResourceRootPath(path("extra")); // relative paths move with the root
    const std::string extra = path("extra/");
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{extra, extra + "768x1280/", extra + "Sound/"}));
    EXPECT_EQ(files->fullPathForFilename("only-root.txt"), "");
}

TEST_F(FileUtilsTest, ResolvedNamesAreCachedUntilPurged) {
    EXPECT_TRUE(files->isFileExist("a.txt"));
    std::filesystem::remove(path("res/a.txt"));
    EXPECT_EQ(files->fullPathForFilename("a.txt"), path("res/a.txt"));
    files->purgeCachedEntries();
    EXPECT_FALSE(files->isFileExist("a.txt"));
    EXPECT_TRUE(files->isFileExist(path("extra/a.txt")));
    EXPECT_FALSE(files->isFileExist(path("extra")));
}

TEST_F(FileUtilsTest, ResourceRootComesFromTheEnvironment) {
    {
        ScopedEnv env("KELVOR_RESOURCES", path("extra").c_str());
        FileUtils::destroyInstance();
        EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), path("extra/"));
        EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("a.txt"), "extra a");
    }
    ScopedEnv env("KELVOR_RESOURCES", nullptr);
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(),
              (std::filesystem::canonical("/proc/self/exe").parent_path() / "Resources/").string());
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndSizes) {
    writeFile("res/bin.dat", std::string("\0\x01\xff", 3));
    Data data = files->getDataFromFile("bin.dat");
    ASSERT_EQ(data.getSize(), 3);
    EXPECT_EQ(data.getBytes()[2], 0xff);
    EXPECT_TRUE(files->getDataFromFile("missing").isNull());
    EXPECT_EQ(files->getStringFromFile("missing"), "");
    EXPECT_EQ(files->getFileSize("bin.dat"), 3);
    EXPECT_EQ(files->getFileSize("missing"), 0);
    EXPECT_EQ(files->getFileSize(path("missing")), -1);

    Data copy = data;
    ssize_t size = 0;
    unsigned char* buffer = copy.takeBuffer(&size);
    EXPECT_EQ(size, 3);
    EXPECT_TRUE(copy.isNull());
    std::free(buffer);
}

TEST_F(FileUtilsTest, FolderAndFileOperations) {
    std::string nested = path("made/one/two");
    EXPECT_TRUE(files->createDirectory(nested));
    EXPECT_TRUE(files->isDirectoryExist(nested));
    EXPECT_TRUE(files->writeStringToFile("text", nested + "/f.txt"));
    EXPECT_TRUE(files->renameFile(nested + "/", "f.txt", "g.txt"));
    EXPECT_TRUE(files->renameFile(nested + "/g.txt", nested + "/h.txt"));
    EXPECT_EQ(readFile("made/one/two/h.txt"), "text");
    EXPECT_FALSE(files->renameFile(nested + "/g.txt", nested + "/i.txt"));
    EXPECT_TRUE(files->removeFile(nested + "/h.txt"));
    EXPECT_FALSE(files->removeFile(nested + "/h.txt"));
}

// The program's own file is replaced whole, never written in place: a device or a pipe at its path
// is left as it is and the write refused at once (no reader of the pipe is waited for), and a link
// there is replaced, never written through.
TEST_F(FileUtilsTest, TheProgramsOwnFileIsNeverWrittenInPlace) {
    struct Case {
        const char* name;
        std::function<void(const std::string& at)> place;
        bool written;
        FileType after;
    };
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0644), 0);
    const std::string pipe = path("pipe");
    const std::string missing = path("missing");
    const Case cases[] = {
        {"a pipe", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); }, false, FileType::fifo},
        {"a link to a device",
         [](const std::string& at) { std::filesystem::create_symlink("/dev/full", at); }, true,
         FileType::regular},
        {"a link to a pipe", [&](const std::string& at) { std::filesystem::create_symlink(pipe, at); }, true,
         FileType::regular},
        {"a link that leads nowhere",
         [&](const std::string& at) { std::filesystem::create_symlink(missing, at); }, true,
         FileType::regular},
    };
    const std::string own = path("own.plist");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(own);
        c.place(own);
        errno = 0;
        EXPECT_EQ(files->writeStringToFile("text", own), c.written);
        if (!c.written) {
            EXPECT_EQ(errno, EEXIST);
        }
        EXPECT_EQ(std::filesystem::symlink_status(own).type(), c.after);
        if (c.written) {
            EXPECT_EQ(readFile("own.plist"), "text");
        }
        EXPECT_EQ(std::filesystem::status(pipe).type(), FileType::fifo);
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
    // A device itself: renamed over, it would be gone (for a run as root).
    EXPECT_FALSE(files->writeStringToFile("text", "/dev/full"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));

    Image picture;
    const unsigned char pixel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(picture.initWithRawData(pixel, 4, 1, 1, 8));
    EXPECT_FALSE(picture.saveToFile(pipe));
    EXPECT_EQ(picture.getError(), std::strerror(EEXIST));
    ASSERT_TRUE(picture.saveToFile(path("one.png"), false));
    Image read;
    ASSERT_TRUE(read.initWithImageFile(path("one.png")));
    EXPECT_TRUE(std::equal(pixel, pixel + 4, read.getData()));
}

// A path the user named may be a device or a pipe, which takes the bytes in place: a full device
// refuses them as a full disk does; a pipe that nobody reads, or whose reader leaves halfway, fails
// at once and ends nothing; a pipe with a reader gets them all, however slowly it reads. A file is
// replaced whole, as the program's own, also at the end of a link.
TEST_F(FileUtilsTest, APathTheUserNamedMayBeADeviceOrAPipe) {
    const auto named = FileUtils::WriteTarget::NAMED_BY_USER;
    const std::string bytes(1 << 20, 'k');
    const std::string pipe = path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    errno = 0;
    EXPECT_FALSE(files->writeStringToFile("text", "/dev/full", named));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_TRUE(files->writeStringToFile("text", "/dev/null", named));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    writeFile("shot.png", "old");
    EXPECT_TRUE(files->writeStringToFile("text", path("shot.png"), named));
    EXPECT_EQ(readFile("shot.png"), "text");
    // As /dev/stdout leads to a file: that file is written, and the link stays.
    std::filesystem::create_symlink(path("shot.png"), path("link.png"));
    EXPECT_TRUE(files->writeStringToFile("through", path("link.png"), named));
    EXPECT_EQ(readFile("shot.png"), "through");
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.png")));

    EXPECT_FALSE(files->writeStringToFile(bytes, pipe, named)) << "nobody reads it";
    EXPECT_EQ(errno, EPIPE);

    struct Case {
        const char* name;
        size_t readerTakes;
        bool written;
    };
    for (const Case& c : {Case{"a reader of everything", bytes.size(), true},
                          Case{"a reader that leaves after one byte", 1, false}}) {
        SCOPED_TRACE(c.name);
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        std::string got;
        std::thread reading([&] {
            got = readPipe(reader, c.readerTakes);
            ::close(reader);
        });
        errno = 0;
        EXPECT_EQ(files->writeStringToFile(bytes, pipe, named), c.written);
        if (!c.written) {
            EXPECT_EQ(errno, EPIPE);
        }
        reading.join();
        EXPECT_EQ(got, bytes.substr(0, c.readerTakes));
        EXPECT_EQ(std::filesystem::status(pipe).type(), FileType::fifo);
    }

    Image picture;
    const unsigned char pixel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(picture.initWithRawData(pixel, 4, 1, 1, 8));
    EXPECT_FALSE(picture.saveToFile("/dev/full", true, named));
    EXPECT_EQ(picture.getError(), std::strerror(ENOSPC));
}

// A reader that holds a pipe open and reads nothing keeps the write waiting until a quit signal
// comes; the signal stays for the run to take.
TEST_F(FileUtilsTest, AQuitSignalEndsTheWaitOnAFullPipe) {
    const QuitSignals quitSignals;
    struct sigaction handling {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &handling), 0);
    if (handling.sa_handler == SIG_DFL || handling.sa_handler == SIG_IGN)
        GTEST_SKIP() << "SIGTERM is not this program's to handle";
    const std::string pipe = path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Whether the write is still filling the pipe or already waiting, the outcome is the same.
    std::thread signalling([reader] {
        int queued = 0;
        while (::ioctl(reader, FIONREAD, &queued) == 0 && queued == 0)
            std::this_thread::yield();
        ::kill(::getpid(), SIGTERM);
    });
    errno = 0;
    EXPECT_FALSE(
        files->writeStringToFile(std::string(1 << 20, 'k'), pipe, FileUtils::WriteTarget::NAMED_BY_USER));
    EXPECT_EQ(errno, EINTR);
    signalling.join();
    ::close(reader);
    EXPECT_TRUE(QuitSignals::take());
}

// However it is given, the data folder is absolute, fixed when set, and made when missing; a
// relative XDG_DATA_HOME is ignored.
TEST_F(FileUtilsTest, WritablePathIsAbsoluteFixedAndCreated) {
    struct Case {
        const char* name;
        const char* dataDir;
        const char* xdgDataHome;
        std::string expected;
    };
    const std::string xdg = path("xdg");
    for (const Case& c : {
             Case{"absolute folder", nullptr, nullptr, path("data/kelvor/")},
             Case{"relative folder", "data/kelvor", nullptr, path("work/data/kelvor/")},
             Case{"absolute XDG_DATA_HOME", nullptr, xdg.c_str(), path("xdg/test_engine/")},
             Case{"relative XDG_DATA_HOME", nullptr, "xdg", path("home/.local/share/test_engine/")},
         }) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(path("work"));
        const auto cwd = std::filesystem::current_path();
        std::filesystem::current_path(path("work"));
        ScopedEnv home("HOME", path("home").c_str());
        ScopedEnv env("XDG_DATA_HOME", c.xdgDataHome);
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        if (c.dataDir || !c.xdgDataHome) files->setWritablePath(c.dataDir ? c.dataDir : c.expected);
        std::filesystem::current_path(cwd);

        EXPECT_EQ(files->getWritablePath(), c.expected) << "a later change of folder moves nothing";
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        std::filesystem::remove_all(path("work"));
    }
}

namespace {

// The writer killed half-way, as by a power cut: the kernel's file-size limit stops it in the
// middle of its write.
void writeBeyondTheFileSizeLimit(const std::string& target) {
    const rlimit noCore{0, 0};
    const rlimit fileSize{4096, 4096};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    std::signal(SIGXFSZ, SIG_DFL);
    FileUtils::getInstance()->writeStringToFile(std::string(65536, 'y'), target);
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// The clean-up at start removes what a killed write left, and never a file a player put beside the
// save, whatever its name looks like.
TEST_F(FileUtilsTest, RemovesTheLeftoversOfInterruptedWritesOnly) {
    const std::string target = path("data/userdata.bin");
    std::vector<std::string> kept = {"userdata.bin",
                                     "userdata.bin.backup",
                                     "userdata.bin.Ab3xZ9",
                                     "userdata.bin.bad.1",
                                     "userdata.bin.writing-Ab3xZ9",
                                     ".userdata.bin.writing-Ab3xZ",
                                     ".userdata.bin.writing-Ab3xZ99",
                                     ".userdata.bin.writing-Ab-xZ9",
                                     ".other.bin.writing-Ab3xZ9",
                                     ".userdata.bin.writing-Folder"};
    for (const std::string& name : kept)
        writeFile("data/" + name + (name.ends_with("Folder") ? "/inside" : ""), "x");
    std::sort(kept.begin(), kept.end());

    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(writeBeyondTheFileSizeLimit(target), testing::KilledBySignal(SIGXFSZ), "");
    std::vector<std::string> leftovers;
    std::ranges::set_difference(namesIn(path("data")), kept, std::back_inserter(leftovers));
    EXPECT_EQ(leftovers.size(), 1u) << "the killed write left its file";
    EXPECT_EQ(readFile("data/userdata.bin"), "x") << "and the file as it was";

    EXPECT_EQ(files->removeWriteLeftovers(target), 1);
    EXPECT_EQ(namesIn(path("data")), kept);
    EXPECT_TRUE(files->writeStringToFile("saved", target));
    EXPECT_EQ(files->removeWriteLeftovers(target), 0) << "a finished write leaves nothing behind";
}
