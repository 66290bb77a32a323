#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "engine/temp_dir.h"
#include "shell/run_command.h"

using ::testing::HasSubstr;

namespace {

class KelvorScreenshot : public TempDirTest {};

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

} // namespace
