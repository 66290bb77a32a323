#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "desktop/DataFolderLock.h"
#include "engine/temp_dir.h"
#include "support/file_permissions.h"

using State = DataFolderLock::State;

namespace {

class DataFolderLockTest : public TempDirTest {};

// A program the game starts, still running: as a browser opened by xdg-open outlives the game.
pid_t startLongProgram() {
    char sleepProgram[] = "/bin/sleep";
    char seconds[] = "600";
    char* argv[] = {sleepProgram, seconds, nullptr};
    pid_t pid = -1;
    return ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

} // namespace

TEST_F(DataFolderLockTest, OneHolderAtATimeUntilItEnds) {
    const std::string folder = root.string();
    auto first = std::make_unique<DataFolderLock>(folder);
    EXPECT_EQ(first->getState(), State::HELD);
    {
        const DataFolderLock second(folder);
        EXPECT_EQ(second.getState(), State::TAKEN_ELSEWHERE);
        EXPECT_EQ(second.getProblem(), "");
    }
    EXPECT_EQ(first->getState(), State::HELD) << "a refused second copy leaves the lock where it is";

    const pid_t child = startLongProgram();
    ASSERT_GT(child, 0);
    first.reset();
    EXPECT_EQ(DataFolderLock(folder).getState(), State::HELD)
        << "a program the holder started does not keep the lock after it";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(path(DataFolderLock::kFileName)));
}

// A lock file left by another user's run, which this one cannot write, locks as well (opened
// read-only), and a second holder is still refused.
TEST_F(DataFolderLockTest, ALockFileThatCannotBeWrittenLocksAllTheSame) {
    writeFile(DataFolderLock::kFileName, "");
    std::filesystem::permissions(path(DataFolderLock::kFileName), std::filesystem::perms::owner_read);
    whereFilePermissionsHold([&] {
        const DataFolderLock first(root.string());
        EXPECT_EQ(first.getState(), State::HELD);
        const DataFolderLock second(root.string());
        EXPECT_EQ(second.getState(), State::TAKEN_ELSEWHERE);
    });
}

// Where the folder takes no file, nothing is saved there, and the game runs on as before: the one
// who saves tells the player. Any other failure is a problem to tell.
TEST_F(DataFolderLockTest, AFolderThatCannotTakeTheLockFile) {
    writeFile("blocker", "x");
    const DataFolderLock underAFile(path("blocker/data"));
    EXPECT_EQ(underAFile.getState(), State::UNAVAILABLE);
    EXPECT_EQ(underAFile.getProblem(), "");

    std::filesystem::create_directories(path(std::string("data/") + DataFolderLock::kFileName));
    const DataFolderLock folderInItsPlace(path("data"));
    EXPECT_EQ(folderInItsPlace.getState(), State::UNAVAILABLE);
    EXPECT_EQ(folderInItsPlace.getProblem(), "Is a directory");
}

// The lock file is never opened through a link, wherever it points: one that leads nowhere would
// have the file made there (any path, for a run as root). A link is a lock that cannot be had.
TEST_F(DataFolderLockTest, ALinkInPlaceOfTheLockFileIsNeverFollowed) {
    writeFile("elsewhere/kelvor.lock", "");
    for (const char* target : {"elsewhere/kelvor.lock", "nowhere/made"}) {
        SCOPED_TRACE(target);
        std::filesystem::remove_all(path("data"));
        std::filesystem::create_directories(path("data"));
        std::filesystem::create_symlink(path(target), path(std::string("data/") + DataFolderLock::kFileName));
        const DataFolderLock lock(path("data"));
        EXPECT_EQ(lock.getState(), State::UNAVAILABLE);
        EXPECT_EQ(lock.getProblem(), "kelvor.lock is a symbolic link");
    }
    EXPECT_FALSE(std::filesystem::exists(path("nowhere")));
}
