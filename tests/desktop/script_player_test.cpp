/*
 * Tests the desktop script player. parseScript turns lines of a time, an action and its arguments
 * into events sorted by time. loadScript reads such a script from disk after checking the file's
 * type and size. ScriptPlayer hands the parsed events to the view or the application as
 * deliverUntil advances a clock. A bad script or unreadable file yields one error naming the line
 * or path and the reason, and keeps no events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "desktop/ScriptPlayer.h"
#include "engine/engine_fixture.h"
#include "engine/temp_dir.h"

USING_NS_CC;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using Kind = ScriptEvent::Kind;

TEST(ScriptParsing, ReadsEveryActionInTimeOrderSkippingCommentsAndBlankLines) {
    // The tap at 2.5 s is written first but comes fourth in the result, so events are ordered by
    // time, and the three events at 1 s keep their file order. A trailing # comment, a CRLF ending
    // and a leading tab are all accepted.
    ScriptParseResult script = parseScript("# a comment\n"
                                           "2.5 tap 10 20   # pop\n"
                                           "\n"
                                           "1 down 1.5 2\n"
                                           "1 move 3 4\r\n"
                                           "1 up 3 4\n"
                                           "3 key back\n"
                                           "3 keydown menu\n"
                                           "3 keyup menu\n"
                                           "\t4 event minimize\n"
                                           "4 event close\n");
    ASSERT_TRUE(script.ok()) << script.error;
    std::vector<Kind> kinds;
    for (const ScriptEvent& event : script.events)
        kinds.push_back(event.kind);
    EXPECT_THAT(kinds,
                ElementsAre(Kind::TOUCH_DOWN, Kind::TOUCH_MOVE, Kind::TOUCH_UP, Kind::TAP, Kind::KEY_PRESS,
                            Kind::KEY_DOWN, Kind::KEY_UP, Kind::WINDOW, Kind::WINDOW));
    // Index 0 is the down at 1 s, whose x of 1.5 shows that coordinates are read as floats; index
    // 3 is the tap, carrying its 2.5 s.
    EXPECT_FLOAT_EQ(script.events[0].x, 1.5f);
    EXPECT_DOUBLE_EQ(script.events[3].seconds, 2.5);
    EXPECT_EQ(script.events[4].key, EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(script.events[7].windowEvent, Application::WindowEvent::MINIMIZED);
    EXPECT_EQ(script.events[8].windowEvent, Application::WindowEvent::CLOSE_REQUESTED);
}

TEST(ScriptParsing, NamesTheFirstBadLine) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"1 tap 1 2\n2 tap 1\n", "line 2: 'tap' takes the x and y"},
        {"x tap 1 2\n", "line 1: bad time 'x'"},
        {"-1 tap 1 2\n", "line 1: bad time '-1'"},
        {"1 tap 1 2 3\n", "line 1: 'tap'"},
        {"1 tap 1 nan\n", "line 1: 'tap'"},
        {"1 jump\n", "line 1: unknown action 'jump'"},
        {"1\n", "line 1: expected a time and an action"},
        {"1 key space\n", "line 1: 'key' takes a key name"},
        {"\n\n1 event quit\n", "line 3: 'event' takes one of"},
    };
    for (const Case& c : cases) {
        ScriptParseResult script = parseScript(c.text);
        EXPECT_THAT(script.error, HasSubstr(c.problem)) << c.text;
        EXPECT_TRUE(script.events.empty());
    }
}

TEST(ScriptParsing, AKillStandsAlone) {
    ScriptParseResult script = parseScript("5 kill\n");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_EQ(script.events[0].kind, Kind::KILL);
    EXPECT_DOUBLE_EQ(script.events[0].seconds, 5.0);
    // A kill takes no arguments, and any word after it is an error.
    EXPECT_THAT(parseScript("1 kill 9\n").error, HasSubstr("line 1: 'kill' takes nothing after it"));
}

class ScriptFiles : public TempDirTest {};

// Only a regular file of at most 4 MiB is read; anything else is refused at once, without reading a
// device that never ends or waiting for a writer on a pipe.
TEST_F(ScriptFiles, OnlyARegularFileOfBoundedSizeIsRead) {
    // 4 << 20 is 4,194,304 bytes, the 4 MiB bound; the files below sit one byte over it and
    // exactly at it.
    constexpr size_t kBound = 4u << 20;
    std::filesystem::create_directory(path("folder"));
    // A named pipe that nobody writes to, so reading it would block; the expected error shows it
    // is refused by its type before any read.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    writeFile("large.txt", "");
    std::filesystem::resize_file(path("large.txt"), kBound + 1);
    struct Case {
        std::string path;
        const char* problem;
    } cases[] = {
        {path("folder"), "a folder, not a file"},
        {"/dev/zero", "not a regular file"},
        {path("pipe"), "not a regular file"},
        {path("large.txt"), "larger than 4 MiB"},
        {"/nonexistent/kelvor-script.txt", "No such file or directory"},
    };
    for (const Case& c : cases) {
        ScriptParseResult script = loadScript(c.path);
        // The whole message is compared, so its form is fixed: the path as given, a colon, then
        // the reason. For a missing path the reason is the system's error text.
        EXPECT_EQ(script.error, "cannot read the script " + c.path + ": " + c.problem);
        EXPECT_TRUE(script.events.empty());
    }

    const std::string event = "1 tap 1 2\n";
    // The file is exactly kBound bytes: a 10-byte tap line followed by 4,194,294 '#' characters,
    // which parse as one comment line, so exactly one event results.
    writeFile("largest.txt", event + std::string(kBound - event.size(), '#'));
    ScriptParseResult script = loadScript(path("largest.txt"));
    EXPECT_TRUE(script.ok()) << script.error;
    EXPECT_EQ(script.events.size(), 1u);
}

class ScriptDelivery : public EngineTest {};

TEST_F(ScriptDelivery, DeliversTouchesAndKeysDueByTheGivenTime) {
    Scene* scene = runScene();
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](Touch* touch, Event*) {
        log.push_back("began " + std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
                      std::to_string(static_cast<int>(touch->getLocation().y)));
        return true;
    };
    touches->onTouchMoved = [this](Touch*, Event*) { log.push_back("moved"); };
    touches->onTouchEnded = [this](Touch*, Event*) { log.push_back("ended"); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode, Event*) { log.push_back("key down"); };
    keys->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { log.push_back("key up"); };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);

    // Script y is measured from the top: the tap at (100, 700) is expected as began 100,100 and
    // the down at (5, 790) as 5,10.
    ScriptPlayer player(
        parseScript("1 tap 100 700\n2 down 5 790\n2 move 6 790\n3 up 6 790\n3 key back\n").events);
    // Nothing is due by 0.5 s. At 1.0 s the tap due at exactly 1 s is delivered, so the bound is
    // inclusive, and a tap produces a began and an ended with no move.
    player.deliverUntil(0.5, view, nullptr);
    EXPECT_TRUE(log.empty());
    player.deliverUntil(1.0, view, nullptr);
    EXPECT_THAT(log, ElementsAre("began 100,100", "ended"));
    player.deliverUntil(2.9, view, nullptr);
    // At 2.9 s the events due at 3 s remain, so the player is not finished. The 10 s call then
    // delivers the rest, with the key press arriving as a down and an up.
    EXPECT_FALSE(player.isFinished());
    player.deliverUntil(10.0, view, nullptr);
    EXPECT_THAT(log,
                ElementsAre("began 100,100", "ended", "began 5,10", "moved", "ended", "key down", "key up"));
    EXPECT_TRUE(player.isFinished());
}

TEST_F(ScriptDelivery, LifeCycleEventsGoToTheApplication) {
    class RecordingApplication : public Application {
    public:
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { events.push_back("background"); }
        void applicationWillEnterForeground() override { events.push_back("foreground"); }
        std::vector<std::string> events;
    } application;
    // Both window events are due at 0 s, so one call at 0.0 delivers them in file order: minimize
    // reaches applicationDidEnterBackground and restore reaches applicationWillEnterForeground.
    ScriptPlayer player(parseScript("0 event minimize\n0 event restore\n").events);
    player.deliverUntil(0.0, view, &application);
    EXPECT_THAT(application.events, ElementsAre("background", "foreground"));
}

} // namespace
