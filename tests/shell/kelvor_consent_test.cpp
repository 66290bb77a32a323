#include <gtest/gtest.h>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "shell/run_command.h"

USING_NS_CC;

namespace {

// The red channel of a window pixel in a screenshot.
int redAt(const std::string& file, int x, int y) {
    Image image;
    if (!image.initWithImageFile(file)) return -1;
    return image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
}

} // namespace

using KelvorConsent = TempDirTest;

// In a region that asks for consent the program starts with the consent form over the game, then
// the tracking prompt once the form is answered; with both answered the main menu is in view.
TEST_F(KelvorConsent, ConsentFormThenTrackingPromptThenTheGame) {
    writeFile("script.txt", "1.0 tap 270 536\n1.6 tap 270 600\n");
    Outcome outcome =
        run(KELVOR_BINARY_DIR "/kelvor --headless --seconds 2.5 --consent-region eea --tracking ask "
                              "--data-dir " +
            path("data") + " --script " + path("script.txt") + " --screenshot 0.9:" + path("form.png") +
            " --screenshot 1.5:" + path("prompt.png") + " --screenshot 2.4:" + path("game.png"));
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    // The lower edge of the main menu's welcome panel, just below both forms: dimmed under a form,
    // bright without one.
    EXPECT_LT(redAt(path("form.png"), 270, 660), 150);
    EXPECT_LT(redAt(path("prompt.png"), 270, 660), 150);
    EXPECT_GT(redAt(path("game.png"), 270, 660), 200);
}
