#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "shell/run_command.h"

USING_NS_CC;

namespace {

Outcome kelvor(const std::string& dataDir, const std::string& options) {
    return run(KELVOR_BINARY_DIR
               "/kelvor --headless --draw-only-screenshots --consent-region eea --data-dir " +
               dataDir + " " + options);
}

int storedNumber(const std::string& file, const std::string& key) {
    ValueMap values = FileUtils::getInstance()->getValueMapFromFile(file);
    return values.count(key) ? values[key].asInt() : -1;
}

// The red channel of a window pixel in a screenshot.
int redAt(const std::string& file, int x, int y) {
    Image image;
    if (!image.initWithImageFile(file)) return -1;
    return image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
}

} // namespace

using KelvorConsent = TempDirTest;

// In a region that asks for consent the program starts with the consent form over the game, then
// the tracking prompt once the form is answered; with both answered the main menu is in view, and
// the banner it asked for on entering, under the form, comes once the advertising has started.
TEST_F(KelvorConsent, ConsentFormThenTrackingPromptThenTheGame) {
    writeFile("script.txt", "1.0 tap 270 536\n1.6 tap 270 600\n");
    Outcome outcome =
        run(KELVOR_BINARY_DIR
            "/kelvor --headless --draw-only-screenshots --seconds 3.5 --consent-region eea --tracking ask "
            "--data-dir " +
            path("data") + " --script " + path("script.txt") + " --screenshot 0.9:" + path("form.png") +
            " --screenshot 1.5:" + path("prompt.png") + " --screenshot 2.4:" + path("game.png") +
            " --screenshot 3.4:" + path("banner.png"));
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    // The lower edge of the main menu's welcome panel, just below both forms: dimmed under a form,
    // bright without one.
    EXPECT_LT(redAt(path("form.png"), 270, 660), 150);
    EXPECT_LT(redAt(path("prompt.png"), 270, 660), 150);
    EXPECT_GT(redAt(path("game.png"), 270, 660), 200);
    // The top left corner: the night sky, then the yellow test banner.
    EXPECT_LT(redAt(path("prompt.png"), 10, 10), 60);
    EXPECT_GT(redAt(path("banner.png"), 10, 10), 230);
}

// Outside the consent region a first start in a window asks for tracking at once. The banner the
// main menu asks for meanwhile waits for the answer, however late it comes, and then slides in.
TEST_F(KelvorConsent, TheBannerWaitsForALateTrackingAnswer) {
    writeFile("script.txt", "4.0 tap 270 600\n");
    const Outcome outcome =
        run(KELVOR_BINARY_DIR
            "/kelvor --headless --draw-only-screenshots --seconds 6 --tracking ask --data-dir " +
            path("data") + " --script " + path("script.txt") + " --screenshot 3.9:" + path("prompt.png") +
            " --screenshot 5.9:" + path("banner.png"));
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    // The top left corner: the dimmed night sky under the prompt, then the yellow test banner.
    EXPECT_LT(redAt(path("prompt.png"), 10, 10), 60) << "no banner before the answer";
    EXPECT_GT(redAt(path("banner.png"), 10, 10), 230);
    EXPECT_EQ(storedNumber(path("data/tracking.plist"), "TrackingStatus"), 3) << "allowed";
}

// The consent SDK and the tracking prompt keep the player's answers in the data folder, as the
// phone's SDK and system do: the next start asks nothing, a tracking answer on the command line
// holds for its run only, and the privacy options in the settings still change the consent.
TEST_F(KelvorConsent, AnswersAreKeptAcrossRunsAndThePrivacyOptionsChangeThem) {
    const std::string data = path("data");
    writeFile("answers.txt", "1.0 tap 270 596\n1.6 tap 270 600\n");
    Outcome outcome = kelvor(data, "--seconds 2.5 --tracking ask --script " + path("answers.txt"));
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::string consent = path("data/consent.plist"), tracking = path("data/tracking.plist");
    EXPECT_EQ(storedNumber(consent, "ConsentAnswer"), 0) << "do not consent";
    EXPECT_EQ(storedNumber(tracking, "TrackingStatus"), 3) << "allowed";

    // A player past the guides, so that the settings can be opened.
    writeFile("player.json", kPlayerWithoutGuides);
    ASSERT_EQ(userdataTool("encode " + path("data/userdata.bin") + " " + path("player.json")).status, 0);
    writeFile("privacy.txt", "3.0 tap 55 915\n4.5 tap 121 937\n5.5 tap 270 519\n");
    outcome = kelvor(data, "--seconds 6.5 --tracking ask --script " + path("privacy.txt") +
                               " --screenshot 2.8:" + path("menu.png") +
                               " --screenshot 5.2:" + path("privacy.png"));
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_GT(redAt(path("menu.png"), 120, 290), 200) << "the main menu's logo, with no form dimming it";
    EXPECT_GT(redAt(path("privacy.png"), 450, 470), 230) << "the privacy-options form beside the settings";
    EXPECT_EQ(storedNumber(consent, "ConsentAnswer"), 1) << "changed to consent";

    outcome = kelvor(data, "--seconds 1 --tracking deny");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(storedNumber(tracking, "TrackingStatus"), 3) << "the run's own answer is not kept";
}

// The back key over the privacy-options form belongs to the form, which has no button it could
// stand for: the form stays and the settings under it stay open.
TEST_F(KelvorConsent, TheBackKeyOverThePrivacyFormLeavesTheSettingsOpen) {
    const std::string data = path("data");
    writeFile("answers.txt", "1.0 tap 270 596\n1.6 tap 270 600\n");
    ASSERT_EQ(kelvor(data, "--seconds 2.5 --tracking ask --script " + path("answers.txt")).status, 0);
    writeFile("player.json", kPlayerWithoutGuides);
    ASSERT_EQ(userdataTool("encode " + path("data/userdata.bin") + " " + path("player.json")).status, 0);
    writeFile("privacy.txt", "3.0 tap 55 915\n4.5 tap 121 937\n5.4 key back\n6.2 tap 270 519\n");
    const Outcome outcome = kelvor(data, "--seconds 7.5 --script " + path("privacy.txt") +
                                             " --screenshot 6.0:" + path("form.png") +
                                             " --screenshot 7.2:" + path("settings.png"));
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_GT(redAt(path("form.png"), 450, 470), 230) << "the privacy-options form is still up";
    EXPECT_EQ(storedNumber(path("data/consent.plist"), "ConsentAnswer"), 1) << "answered on the form";
    EXPECT_GT(redAt(path("settings.png"), 330, 850), 200) << "the settings' rate-us button, still there";
}

// Where an answer is kept, what is no file the game wrote (a pipe, a link to a device) is told,
// never written into or over, and the run plays on and ends normally: the answer holds for the run.
// A link that leads nowhere is replaced by the kept answer; nothing is made where it points.
TEST_F(KelvorConsent, AnAnswerKeptInWhatIsNoFileHoldsForTheRun) {
    using FileType = std::filesystem::file_type;
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const std::string& at)> place;
        const char* told;
        FileType after;
    };
    const std::string nowhere = path("nowhere");
    const Case cases[] = {
        {"a pipe for the consent", "consent.plist", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); },
         "not a regular file", FileType::fifo},
        {"a pipe for tracking", "tracking.plist", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); },
         "not a regular file", FileType::fifo},
        {"a link to a device", "consent.plist",
         [](const std::string& at) { std::filesystem::create_symlink("/dev/null", at); },
         "not a regular file", FileType::symlink},
        {"a link that leads nowhere", "consent.plist",
         [&](const std::string& at) { std::filesystem::create_symlink(nowhere, at); }, nullptr,
         FileType::regular},
    };
    const std::string data = path("data");
    // Tracking allowed on its prompt, so that the answer is written.
    writeFile("allow.txt", "1.5 tap 270 600\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        const std::string at = data + "/" + c.file;
        c.place(at);
        const pid_t pid = startKelvor({"--headless", "--seconds", "2.5", "--tracking", "ask", "--script",
                                       path("allow.txt"), "--data-dir", data},
                                      path("log.txt"));
        ASSERT_GT(pid, 0);
        EXPECT_EQ(exitStatusOf(pid), 0) << readFile("log.txt");
        const std::string told = c.told ? "kelvor: the answers kept in " + at + " cannot be read (" + c.told +
                                              "); they hold for this run only\n"
                                        : "";
        EXPECT_EQ(readFile("log.txt"), told);
        EXPECT_EQ(std::filesystem::symlink_status(at).type(), c.after);
        EXPECT_FALSE(std::filesystem::exists(nowhere));
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
        EXPECT_EQ(userdataTool("decode " + data + "/userdata.bin").status, 0) << "saved as usual";
        if (c.after == FileType::regular) {
            EXPECT_EQ(storedNumber(at, "ConsentStatus"), 2) << "not required, kept";
        }
    }
}
