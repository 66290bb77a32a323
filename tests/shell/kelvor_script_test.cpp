/*
 * Tests how the program takes a script of timed input: each test writes the script, runs the
 * program headless on it, and checks the exit status and what it printed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/temp_dir.h"
#include "shell/run_command.h"

using ::testing::HasSubstr;

namespace {

class KelvorScript : public TempDirTest {
protected:
    // Extra options go after the script's path, so each test gives its own run length there.
    Outcome kelvor(const std::string& script, const std::string& more = "") {
        writeFile("script.txt", script);
        return run(KELVOR_BINARY_DIR "/kelvor --headless --draw-only-screenshots --data-dir " + path("data") +
                   " --script " + path("script.txt") + " " + more);
    }
};

TEST_F(KelvorScript, ABadLineStopsTheProgramBeforeItStarts) {
    // The second line's tap lacks its y, so the run must end with status 2.
    Outcome outcome = kelvor("1 tap 10 20\n2 tap 10\n", "--frames 5");
    EXPECT_EQ(WEXITSTATUS(outcome.status), 2);
    EXPECT_THAT(outcome.output, HasSubstr("script.txt: line 2: 'tap' takes the x and y"));
}

TEST_F(KelvorScript, EventsReachTheProgramAtTheirTimes) {
    Outcome outcome = kelvor("0.2 tap 270 500\n0.5 event close\n", "--seconds 5 --stats");
    EXPECT_EQ(WEXITSTATUS(outcome.status), 0) << outcome.output;
    EXPECT_THAT(outcome.output, HasSubstr("game time 0.517 s")) << "closed by the script";
    EXPECT_THAT(outcome.output, HasSubstr("renderer software")) << "headless";
}

} // namespace
