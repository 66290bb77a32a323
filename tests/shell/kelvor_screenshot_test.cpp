#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/temp_dir.h"
#include "shell/run_command.h"

using ::testing::HasSubstr;

namespace {

class KelvorScreenshot : public TempDirTest {};

// All a pipe's reader gets until its writer has come and gone, or nothing more comes for a minute.
std::string readPipeToTheEnd(int fd) {
    std::string got;
    char buffer[1 << 16];
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 60'000) <= 0) return got;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return got;
        if (n > 0) got.append(buffer, static_cast<size_t>(n));
    }
}

// Bytes waiting in a pipe for its reader.
int queuedIn(int fd) {
    int queued = 0;
    return ::ioctl(fd, FIONREAD, &queued) == 0 ? queued : -1;
}

// A relative path is taken in the program's working folder; when that folder no longer exists, the
// screenshot fails with a message and the run ends with status 1, as for any screenshot not saved.
TEST_F(KelvorScreenshot, ARelativePathWithoutItsWorkingFolderFailsThatScreenshot) {
    const std::string gone = path("gone");
    const Outcome outcome = run("mkdir " + gone + " && cd " + gone + " && rmdir " + gone +
                                " && " KELVOR_BINARY_DIR "/kelvor --headless --frames 3 --data-dir " +
                                path("data") + " --screenshot 0:shot.png");
    ASSERT_TRUE(WIFEXITED(outcome.status)) << outcome.output;
    EXPECT_EQ(WEXITSTATUS(outcome.status), 1) << outcome.output;
    EXPECT_THAT(outcome.output,
                HasSubstr("kelvor: cannot save the screen to shot.png: No such file or directory"));
}

// A screenshot on a full disk fails as one in a missing folder does, and the device stays a device.
TEST_F(KelvorScreenshot, AScreenshotThatCannotBeWrittenEndsTheRunWithStatusOne) {
    struct Case {
        std::string target;
        const char* why;
    };
    for (const Case& c : {Case{"/dev/full", "No space left on device"},
                          Case{path("missing/shot.png"), "No such file or directory"}}) {
        SCOPED_TRACE(c.target);
        const Outcome outcome = run(KELVOR_BINARY_DIR "/kelvor --headless --frames 40 --data-dir " +
                                    path("data") + " --screenshot 0.5:" + c.target);
        ASSERT_TRUE(WIFEXITED(outcome.status)) << outcome.output;
        EXPECT_EQ(WEXITSTATUS(outcome.status), 1) << outcome.output;
        EXPECT_THAT(outcome.output, HasSubstr("cannot save the screen to " + c.target + ": " + c.why));
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A pipe the player names gets the picture when something reads it: the same bytes as a file of
// the same frame. One that nobody reads ends the run at once with status 1, as any screenshot not
// saved, and stays a pipe.
TEST_F(KelvorScreenshot, APipeGetsThePictureWhenSomethingReadsIt) {
    const std::string pipe = path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::vector<std::string> options = {"--headless",  "--frames",     "60",
                                              "--data-dir",  path("data"),   "--screenshot",
                                              "0.5:" + pipe, "--screenshot", "0.5:" + path("file.png")};

    pid_t pid = startKelvor(options, path("unread.txt"));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(exitStatusOf(pid), 1) << readFile("unread.txt");
    EXPECT_THAT(readFile("unread.txt"), HasSubstr("cannot save the screen to " + pipe + ": Broken pipe"));
    EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);

    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    pid = startKelvor(options, path("read.txt"));
    ASSERT_GT(pid, 0);
    const std::string picture = readPipeToTheEnd(reader);
    ::close(reader);
    EXPECT_EQ(exitStatusOf(pid), 0) << readFile("read.txt");
    EXPECT_GT(picture.size(), 1000u);
    EXPECT_TRUE(picture == readFile("file.png")) << "not the picture of the frame";
}

// A reader that holds the pipe open and reads nothing keeps the picture waiting until a quit signal
// comes: the run then ends, saving, with status 1 for the picture not saved.
TEST_F(KelvorScreenshot, AQuitSignalEndsTheWaitOnAPipeNobodyEmpties) {
    const std::string pipe = path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The smallest a pipe can be, so that any picture fills it.
    ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    const pid_t pid = startKelvor(
        {"--headless", "--seconds", "600", "--data-dir", path("data"), "--screenshot", "0.5:" + pipe},
        path("log.txt"));
    ASSERT_GT(pid, 0);
    // Whether the picture is still filling the pipe or already waiting, the outcome is the same.
    EXPECT_TRUE(reachedBeforeItsEnd(pid, [&] { return queuedIn(reader) > 0; })) << readFile("log.txt");
    ::kill(pid, SIGTERM);
    EXPECT_EQ(exitStatusOf(pid), 1) << readFile("log.txt");
    ::close(reader);
    EXPECT_THAT(readFile("log.txt"),
                HasSubstr("cannot save the screen to " + pipe + ": Interrupted system call"));
    EXPECT_EQ(userdataTool("decode " + path("data/userdata.bin")).status, 0) << "saved on the way out";
}

} // namespace

// A run asked to draw only its screenshots takes the same pictures as one that draws every frame:
// on the splash, under the welcome gift, as the board's cats come in and once they have landed.
TEST_F(KelvorScreenshot, ARunThatDrawsOnlyItsScreenshotsTakesTheSamePictures) {
    writeFile("script.txt", "4.0 tap 270 598\n8.0 tap 270 453\n");
    const std::vector<std::string> times = {"1", "5", "12.5", "15"};
    for (const std::string drawing : {"every", "only"}) {
        std::string command = KELVOR_BINARY_DIR
                              "/kelvor --headless --seed 3 --seconds 15.5 --stats --data-dir " +
                              path(drawing + "/data") + " --script " + path("script.txt");
        if (drawing == "only") command += " --draw-only-screenshots";
        for (const std::string& time : times)
            command += " --screenshot " + time + ":" + path(drawing + "/" + time + ".png");
        const Outcome outcome = run(command);
        ASSERT_EQ(outcome.status, 0) << outcome.output;
        if (drawing == "only") {
            EXPECT_THAT(outcome.output, HasSubstr("drawn 4,")) << "one frame a screenshot";
        }
    }
    for (const std::string& time : times)
        EXPECT_TRUE(readFile("every/" + time + ".png") == readFile("only/" + time + ".png")) << time << " s";
}
