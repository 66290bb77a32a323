#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/RecordsSupport.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "quoveras/json/QVJSON.h"
#include "shell/run_command.h"
#include "support/file_permissions.h"

USING_NS_CC;

namespace {

Outcome kelvor(const std::string& dataDir, const std::string& more = "") {
    return run("env -u KELVOR_SAVE_KEY -u KELVOR_CONFIG_URL " KELVOR_BINARY_DIR
               "/kelvor --headless --draw-only-screenshots --seconds 1 "
               "--data-dir " +
               dataDir + " " + more);
}

// The program in the given folder, with more of the environment, headless for a second.
Outcome kelvorIn(const std::string& folder, const std::string& environment, const std::string& options) {
    return run("cd " + folder + " && env -u KELVOR_SAVE_KEY -u KELVOR_CONFIG_URL -u XDG_DATA_HOME " +
               environment + " " KELVOR_BINARY_DIR "/kelvor --headless --draw-only-screenshots --seconds 1 " +
               options);
}

// Every file of a folder with its stamp, to see that nothing was touched.
std::vector<std::string> folderStamps(const std::string& folder) {
    std::vector<std::string> stamps;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        stamps.push_back(entry.path().filename().string() + " " + saveStamp(entry.path().string()));
    std::sort(stamps.begin(), stamps.end());
    return stamps;
}

// The game time a run started with --stats had played when it ended, -1 when it does not say.
double gameSecondsPlayed(const std::string& log) {
    std::smatch played;
    return std::regex_search(log, played, std::regex(R"(game time ([0-9.]+) s)")) ? std::stod(played[1]) : -1;
}

// Stops the program and waits until it has stopped.
bool stopped(pid_t pid) {
    int status = 0;
    return ::kill(pid, SIGSTOP) == 0 && ::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
}

__Dictionary* parse(const std::string& json) {
    return dynamic_cast<__Dictionary*>(quoveras::QVJSON::create()->parse(json.c_str()));
}

__Dictionary* fieldsOf(__Dictionary* root, const std::string& record) {
    auto* value = dynamic_cast<__Dictionary*>(root->objectForKey(record));
    return value ? dynamic_cast<__Dictionary*>(value->objectForKey("CodingValue")) : nullptr;
}

std::string fieldOf(__Dictionary* root, const std::string& record, const std::string& field) {
    __Dictionary* fields = fieldsOf(root, record);
    Ref* entry = fields ? fields->objectForKey(field) : nullptr;
    return entry ? quoveras::QVJSON::create()->write(__Array::createWithObject(entry))->_string : "<missing>";
}

// How many games the saved history holds, -1 without one.
ssize_t historyLength(__Dictionary* root) {
    __Dictionary* fields = fieldsOf(root, "gameUser");
    auto* history = fields ? dynamic_cast<__Array*>(fields->objectForKey("HistoryRecordArray")) : nullptr;
    return history ? history->count() : -1;
}

// Whether the window shows the notice of a run without saving: its light panel, whatever the height
// its message gives it, at its left edge beside the buttons, over the dark night sky of the menu.
bool showsTheNoSavingNotice(const std::string& screenshot) {
    Image picture;
    if (!picture.initWithImageFile(screenshot)) return false;
    return picture.getData()[(480 * picture.getWidth() + 40) * 4] > 240;
}

// What a program does with SIGTERM now: what the system does by default (end it), hold it back
// or handle it.
enum class QuitSignalTaken { BY_DEFAULT, HELD, HANDLED };
QuitSignalTaken quitSignalTakenBy(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const unsigned long long term = 1ULL << (SIGTERM - 1);
    bool handled = false;
    for (std::string line; std::getline(status, line);) {
        const bool blocked = line.rfind("SigBlk:", 0) == 0;
        if ((blocked || line.rfind("SigCgt:", 0) == 0) && (std::stoull(line.substr(7), nullptr, 16) & term)) {
            if (blocked) return QuitSignalTaken::HELD;
            handled = true;
        }
    }
    return handled ? QuitSignalTaken::HANDLED : QuitSignalTaken::BY_DEFAULT;
}

} // namespace

class KelvorProgram : public TempDirTest {};

TEST_F(KelvorProgram, WritesASaveFileAndReadsItBack) {
    std::string data = root.string();
    std::string file = path("userdata.bin");
    Outcome first = kelvor(data);
    ASSERT_EQ(first.status, 0) << first.output;
    Outcome decoded = userdataTool("decode " + file);
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    __Dictionary* saved = parse(decoded.output);
    ASSERT_NE(saved, nullptr) << decoded.output;
    std::vector<std::string> keys;
    DictElement* element = nullptr;
    CCDICT_FOREACH(saved, element) keys.push_back(element->getStrKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"appInfo", "appSetting", "gameUser", "onlineConfig",
                                              "GameAdsHelper"}));
    EXPECT_EQ(fieldOf(saved, "appInfo", "localAppVersion"), R"(["1.0.0"])");
    // The main menu has been reached once, so the next launch is no longer the first.
    EXPECT_EQ(fieldOf(saved, "appInfo", "isFirstLaunch"), "[false]");

    // Changed behind the game's back: the next run must read the change and keep it.
    std::string changed = decoded.output;
    changed.replace(changed.find(R"("openNumbe":0)"), 13, R"("openNumbe":41)");
    writeFile("changed.json", changed);
    ASSERT_EQ(userdataTool("encode " + file + " " + path("changed.json")).status, 0);
    Outcome second = kelvor(data, "--config-url http://127.0.0.1:9/");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("cannot be read"), std::string::npos) << second.output;
    decoded = userdataTool("decode " + file);
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    EXPECT_EQ(fieldOf(parse(decoded.output), "appInfo", "openNumbe"), "[41]");
    EXPECT_EQ(second.output.find("is damaged"), std::string::npos) << second.output;
    EXPECT_FALSE(std::filesystem::exists(path("userdata.bin.bad.1")));
}

// A save damaged inside a record, as the standard-library writer leaves it: the program says so,
// keeps the file as userdata.bin.bad.1 and writes back what it could read, its history bounded.
TEST_F(KelvorProgram, ASaveDamagedInsideARecordIsKeptAsideAndWhatCouldBeReadWrittenBack) {
    const std::string file = path("userdata.bin");
    ASSERT_EQ(kelvor(root.string()).status, 0);
    const std::string own =
        std::regex_replace(std::regex_replace(userdataTool("decode " + file).output,
                                              std::regex(R"("GoldNumber":\d+)"), R"("GoldNumber":120)"),
                           std::regex(R"("HighScore":\d+)"), R"("HighScore":15340)");
    ASSERT_NE(own.find(R"("HistoryRecordArray":[])"), std::string::npos) << own;
    std::string games;
    for (int i = 0; i < 5000; ++i) {
        games += i ? "," : "";
        games += R"({"CodingClass":"QVCoder","CodingValue":{"IsGameOver":true,"score":)" +
                 std::to_string(i + 1) + "}}";
    }
    struct Case {
        const char* name;
        std::string damaged;
        const char* told;
        const char* gold;
        int games;
    };
    const Case cases[] = {
        {"gold as a text",
         std::regex_replace(own, std::regex(R"("GoldNumber":120)"), R"("GoldNumber":"120")"),
         R"("gameUser/GoldNumber" is not a number)", "[0]", 0},
        {"5000 finished games",
         std::regex_replace(own, std::regex(R"("HistoryRecordArray":\[\])"),
                            R"("HistoryRecordArray":[)" + games + "]"),
         R"("gameUser/HistoryRecordArray" holds 5000 games, more than 5)", "[120]", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path("userdata.bin.bad.1"));
        writeFile("damaged.json", c.damaged);
        ASSERT_EQ(userdataTool("encode " + file + " " + path("damaged.json")).status, 0);
        const std::string damagedFile = readFile("userdata.bin");

        const Outcome run = kelvor(root.string());
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("is damaged"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.told), std::string::npos) << run.output;
        EXPECT_EQ(readFile("userdata.bin.bad.1"), damagedFile);
        const Outcome written = userdataTool("decode " + file);
        ASSERT_EQ(written.status, 0) << written.output;
        __Dictionary* saved = parse(written.output);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(fieldOf(saved, "gameUser", "GoldNumber"), c.gold);
        EXPECT_EQ(fieldOf(saved, "gameUser", "HighScore"), "[15340]");
        EXPECT_EQ(historyLength(saved), c.games);
    }
}

// A relative data folder or XDG_DATA_HOME: the save goes where it belongs, whatever folder the
// program runs in, and the next start reads it back instead of saving a new player over it.
TEST_F(KelvorProgram, ASaveInARelativePlaceIsReadBack) {
    struct Case {
        const char* name;
        std::string environment;
        std::string options;
        std::string file;
    };
    for (const Case& c : {
             Case{"relative --data-dir", "", "--data-dir saves", path("work/saves/userdata.bin")},
             Case{"relative XDG_DATA_HOME, which is ignored", "XDG_DATA_HOME=xdg HOME=" + path("home"), "",
                  path("home/.local/share/kelvor/userdata.bin")},
         }) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path("work"));
        std::filesystem::remove_all(path("home"));
        std::filesystem::create_directories(path("work"));
        Outcome first = kelvorIn(path("work"), c.environment, c.options);
        ASSERT_EQ(first.status, 0) << first.output;
        Outcome decoded = userdataTool("decode " + c.file);
        ASSERT_EQ(decoded.status, 0) << decoded.output;
        writeFile("gold.json", std::regex_replace(decoded.output, std::regex(R"("GoldNumber":\d+)"),
                                                  R"("GoldNumber":777)"));
        ASSERT_EQ(userdataTool("encode " + c.file + " " + path("gold.json")).status, 0);

        Outcome second = kelvorIn(path("work"), c.environment, c.options);
        ASSERT_EQ(second.status, 0) << second.output;
        EXPECT_EQ(second.output.find("kelvor:"), std::string::npos) << second.output;
        decoded = userdataTool("decode " + c.file);
        EXPECT_NE(decoded.output.find(R"("GoldNumber":777)"), std::string::npos) << decoded.output;
        EXPECT_FALSE(std::filesystem::exists(path("work/xdg")));
    }
}

// Closing the window, SIGTERM (a desktop logout), SIGINT (Ctrl+C) and SIGHUP (the terminal it was
// started from closed) end the run as the phone's background does: the game saves, then exits
// normally.
TEST_F(KelvorProgram, ClosingTheWindowAndQuitSignalsSave) {
    struct Case {
        const char* name;
        int signal;
        const char* scriptEnd;
    };
    // Far more game time than the test needs: it ends the run, not its limit.
    const std::string limit = "600";
    for (const Case& c : {Case{"close", 0, "2.5 event close\n"}, Case{"SIGTERM", SIGTERM, ""},
                          Case{"SIGINT", SIGINT, ""}, Case{"SIGHUP", SIGHUP, ""}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path("data"));
        const std::string file = path("data/userdata.bin");
        // The background save tells the test that the game is up.
        writeFile("script.txt", std::string("0.8 event minimize\n0.9 event restore\n") + c.scriptEnd);
        const pid_t pid = startKelvor({"--headless", "--seconds", limit, "--stats", "--data-dir",
                                       path("data"), "--script", path("script.txt")},
                                      path("log.txt"));
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(reachedBeforeItsEnd(pid, [&] { return !saveStamp(file).empty(); }))
            << readFile("log.txt");
        const std::string backgroundSave = saveStamp(file);
        if (c.signal) ::kill(pid, c.signal);
        EXPECT_EQ(exitStatusOf(pid), 0) << readFile("log.txt");
        const double played = gameSecondsPlayed(readFile("log.txt"));
        EXPECT_TRUE(played > 0 && played < std::stod(limit)) << "the run went on to its limit: " << played;
        EXPECT_NE(saveStamp(file), backgroundSave) << "saved again on the way out";
    }
}

// A quit signal ends the run normally at whatever moment it comes: as soon as the program has
// begun (its libraries still loading), during the start (the window still dark, resources loading)
// or in play. The run tells its statistics, and the save is whole and the player's, whether or not
// the game had loaded it yet.
TEST_F(KelvorProgram, AQuitSignalAtAnyMomentEndsTheRunNormally) {
    using std::chrono::milliseconds;
    struct Moment {
        const char* name;
        // None: while the libraries load, before the program's own code takes its lock.
        std::optional<milliseconds> afterTheLock;
        bool inPlay;
    };
    const std::string data = path("data");
    const std::string file = path("data/userdata.bin");
    const std::string lock = path("data/kelvor.lock");
    writeFile("player.json", std::regex_replace(kPlayerWithoutGuides, std::regex(R"("OldUser":false)"),
                                                R"("OldUser":false,"GoldNumber":777)"));
    // In the game's own form, which a run writes.
    std::filesystem::create_directories(data);
    ASSERT_EQ(userdataTool("encode " + file + " " + path("player.json")).status, 0);
    ASSERT_EQ(kelvor(data).status, 0);
    const std::string player = readFile("data/userdata.bin");
    // The background save tells the test that the game is in play.
    writeFile("script.txt", "0.8 event minimize\n0.9 event restore\n");
    std::string placed;
    const auto start = [&] {
        std::filesystem::remove_all(data);
        writeFile("data/userdata.bin", player);
        placed = saveStamp(file);
        return startKelvor(
            {"--headless", "--seconds", "600", "--stats", "--data-dir", data, "--script", path("script.txt")},
            path("log.txt"));
    };
    // The libraries' load, tens of milliseconds, in which the program only holds the signal back.
    // A loaded machine may let it pass unseen: the program is then started again.
    const auto startAndAwaitTheLoad = [&] {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const pid_t pid = start();
            if (pid < 0) break;
            QuitSignalTaken taken = QuitSignalTaken::BY_DEFAULT;
            const auto tookIt = [&] {
                return (taken = quitSignalTakenBy(pid)) != QuitSignalTaken::BY_DEFAULT;
            };
            if (!reachedBeforeItsEnd(pid, tookIt)) break;
            if (taken == QuitSignalTaken::HELD) return pid;
            ::kill(pid, SIGTERM);
            waitForEnd(pid);
        }
        return pid_t(-1);
    };
    for (const Moment& m : {Moment{"while its libraries load", std::nullopt, false},
                            Moment{"while the window opens", milliseconds(20), false},
                            Moment{"while the save loads", milliseconds(80), false},
                            Moment{"while the main menu loads", milliseconds(250), false},
                            Moment{"in play", milliseconds(0), true}}) {
        SCOPED_TRACE(m.name);
        const pid_t pid = m.afterTheLock ? start() : startAndAwaitTheLoad();
        ASSERT_GT(pid, 0) << readFile("log.txt");
        // The lock on its folder is among the first things the program's own code takes, before
        // any window.
        if (m.afterTheLock) {
            ASSERT_TRUE(reachedBeforeItsEnd(pid, [&] { return std::filesystem::exists(lock); }))
                << readFile("log.txt");
            std::this_thread::sleep_for(*m.afterTheLock);
        }
        if (m.inPlay) {
            ASSERT_TRUE(reachedBeforeItsEnd(pid, [&] { return saveStamp(file) != placed; }))
                << readFile("log.txt");
        }
        ::kill(pid, SIGTERM);

        EXPECT_EQ(exitStatusOf(pid), 0) << readFile("log.txt");
        EXPECT_NE(readFile("log.txt").find("kelvor: frames "), std::string::npos) << readFile("log.txt");
        const Outcome saved = userdataTool("decode " + file);
        EXPECT_EQ(saved.status, 0) << saved.output;
        EXPECT_NE(saved.output.find(R"("GoldNumber":777)"), std::string::npos) << saved.output;
    }
}

// A second copy on the folder of a running one: it says so and ends before it touches a file, so
// it cannot save a new player over the first one's progress. Once the first has ended, the folder
// is free again.
TEST_F(KelvorProgram, ASecondCopyOnTheSameFolderEndsWithoutTouchingIt) {
    const std::string data = path("data");
    const std::string file = path("data/userdata.bin");
    writeFile("script.txt", "0.8 event minimize\n0.9 event restore\n");
    const pid_t first =
        startKelvor({"--headless", "--seconds", "600", "--data-dir", data, "--script", path("script.txt")},
                    path("first.txt"));
    ASSERT_GT(first, 0);
    ASSERT_TRUE(reachedBeforeItsEnd(first, [&] { return !saveStamp(file).empty(); }))
        << readFile("first.txt");
    // Stopped, the first copy writes nothing more while the folder is looked at; it keeps its lock.
    ASSERT_TRUE(stopped(first));
    const std::vector<std::string> before = folderStamps(data);
    const std::string firstSave = saveStamp(file);

    Outcome second = kelvor(data);
    EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 1) << second.status;
    EXPECT_EQ(second.output, "kelvor: the game is already running with the data folder " + data + "/\n");
    EXPECT_EQ(folderStamps(data), before) << "the second copy touched nothing";

    ::kill(first, SIGCONT);
    ::kill(first, SIGTERM);
    EXPECT_EQ(exitStatusOf(first), 0) << readFile("first.txt");
    EXPECT_NE(saveStamp(file), firstSave) << "the first copy saved to the end";
    Outcome later = kelvor(data);
    EXPECT_EQ(later.status, 0) << later.output;
}

// Copies started at the same moment: exactly one plays, the others end at once.
TEST_F(KelvorProgram, OfCopiesStartedAtOnceOnOneFolderOnePlays) {
    const std::string data = path("data");
    // The background save tells the test that the one that plays is up.
    writeFile("script.txt", "0.8 event minimize\n0.9 event restore\n");
    std::vector<pid_t> copies;
    for (int copy = 0; copy < 3; ++copy) {
        copies.push_back(startKelvor(
            {"--headless", "--seconds", "600", "--data-dir", data, "--script", path("script.txt")},
            path("log" + std::to_string(copy) + ".txt")));
        ASSERT_GT(copies.back(), 0);
    }
    std::vector<int> statuses(copies.size(), -1);
    waitUntil([&] {
        for (size_t i = 0; i < copies.size(); ++i) {
            int status = 0;
            if (statuses[i] < 0 && ::waitpid(copies[i], &status, WNOHANG) == copies[i])
                statuses[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        const auto playing = std::count(statuses.begin(), statuses.end(), -1);
        return playing == 0 || (playing == 1 && !saveStamp(path("data/userdata.bin")).empty());
    });
    int playing = 0;
    for (size_t i = 0; i < copies.size(); ++i) {
        const std::string log = readFile("log" + std::to_string(i) + ".txt");
        if (statuses[i] < 0) {
            ++playing;
            ::kill(copies[i], SIGTERM);
            EXPECT_EQ(exitStatusOf(copies[i]), 0) << log;
        } else {
            EXPECT_EQ(statuses[i], 1) << log;
            EXPECT_NE(log.find("already running"), std::string::npos) << log;
        }
    }
    EXPECT_EQ(playing, 1);
}

// A run that cannot save, whatever the cause, says so once, on standard error and in the window,
// plays, and writes nothing into the data folder: no save, and neither the consent nor the tracking
// answer, which hold for the run. A lock that cannot be had would let a second copy play on the
// folder; a save that cannot be read may be whole; a folder that cannot be made or written takes no
// save.
TEST_F(KelvorProgram, ARunThatCannotSaveSaysSoInTheWindowAndWritesNothingThere) {
    using Place = std::pair<std::string, std::string>;
    struct Case {
        const char* name;
        // Breaks the folder "data" a run has played in; gives the data folder of the run and the
        // folder to watch.
        std::function<Place()> arrange;
        // What standard error says.
        std::string told;
    };
    const std::string data = path("data");
    const std::string lock = path("data/kelvor.lock");
    const std::string save = path("data/userdata.bin");
    // Nothing may be made where a link points, whoever runs the game.
    const std::string linkTarget = path("made-through-a-link");
    // The save's own name fits under it, the longer hidden name a save goes through does not.
    std::string deep = path("deep");
    while (deep.size() + 1 < PATH_MAX - 20)
        deep.append("/").append(std::min<size_t>(200, PATH_MAX - 20 - deep.size() - 1), 'd');
    const auto inPlaceOf = [&](const std::string& file, std::function<void()> put) {
        return [=] {
            std::filesystem::remove(file);
            put();
            return Place{data, data};
        };
    };
    const auto unlocked = [&](const std::string& why) {
        return "the data folder " + data + "/ cannot be locked (" + why + ")";
    };
    const auto unreadable = [&](const std::string& why) {
        return "the saved data in " + save + " cannot be read (" + why + "); it is left as it is";
    };
    const auto inFolder = [&](const std::string& folder, const std::string& why) {
        return "the data folder of " + folder + "/userdata.bin " + why;
    };
    // The save and the lock file of a run, put in each folder before it is broken.
    ASSERT_EQ(kelvor(path("played")).status, 0);
    const auto playedIn = [&](const std::string& folder) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy(path("played"), folder, std::filesystem::copy_options::recursive);
    };
    writeFile("answers.txt", "1.0 tap 270 596\n1.6 tap 270 600\n");
    const std::string notice = path("notice.png");
    std::error_code ignored;
    const Case cases[] = {
        Case{"lock: a folder in its place", inPlaceOf(lock, [=] { std::filesystem::create_directory(lock); }),
             unlocked("Is a directory")},
        Case{"lock: a link to itself",
             inPlaceOf(lock, [=] { std::filesystem::create_symlink("kelvor.lock", lock); }),
             unlocked("kelvor.lock is a symbolic link")},
        Case{"lock: a link that leads nowhere",
             inPlaceOf(lock, [=] { std::filesystem::create_symlink(linkTarget, lock); }),
             unlocked("kelvor.lock is a symbolic link")},
        Case{"lock: no permission",
             inPlaceOf(lock,
                       [=] {
                           std::ofstream(lock) << "";
                           std::filesystem::permissions(lock, std::filesystem::perms::none);
                       }),
             unlocked("Permission denied")},
        Case{"save: a folder in its place", inPlaceOf(save, [=] { std::filesystem::create_directory(save); }),
             unreadable("Is a directory")},
        Case{"save: a pipe in its place",
             inPlaceOf(save, [=] { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }),
             unreadable("not a regular file")},
        Case{"save: a link to itself",
             inPlaceOf(save, [=] { std::filesystem::create_symlink("userdata.bin", save); }),
             unreadable("Too many levels of symbolic links")},
        Case{"save: no permission",
             [=] {
                 std::filesystem::permissions(save, std::filesystem::perms::none);
                 return Place{data, data};
             },
             unreadable("Permission denied")},
        Case{"folder: cannot be made",
             [=] {
                 std::ofstream(data + "/file") << "";
                 return Place{data + "/file/data", data};
             },
             inFolder(data + "/file/data", "cannot be created: Not a directory")},
        Case{"folder: too deep for the hidden file of a save",
             [=] {
                 playedIn(deep);
                 return Place{deep, deep};
             },
             inFolder(deep, "cannot be written: File name too long")},
        Case{
            "save: a folder in its place, in a folder too deep to save in",
            [=] {
                playedIn(deep);
                std::filesystem::remove(deep + "/userdata.bin");
                std::filesystem::create_directory(deep + "/userdata.bin");
                return Place{deep, deep};
            },
            "the saved data in " + deep +
                "/userdata.bin cannot be read (Is a directory); it is left as it is",
        },
        Case{"folder: no permission",
             [=] {
                 std::filesystem::permissions(data, std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_exec);
                 return Place{data, data};
             },
             inFolder(data, "cannot be written: Permission denied")},
    };
    whereFilePermissionsHold([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::filesystem::permissions(data, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
            std::filesystem::remove_all(data);
            std::filesystem::remove_all(path("deep"));
            playedIn(data);
            const auto [folder, watched] = c.arrange();
            const std::vector<std::string> before = folderStamps(watched);

            // Both forms answered, under which the notice waits.
            const Outcome run = kelvor(folder, "--seconds 2.5 --consent-region eea --tracking ask --script " +
                                                   path("answers.txt") + " --screenshot 2.4:" + notice);
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find("kelvor: " + c.told + "; the game runs without saving\n"),
                      std::string::npos)
                << run.output;
            EXPECT_EQ(run.output.find("without saving"), run.output.rfind("without saving")) << "said once";
            EXPECT_EQ(folderStamps(watched), before) << "something was written";
            EXPECT_FALSE(std::filesystem::exists(linkTarget)) << "made through the link";
            EXPECT_TRUE(showsTheNoSavingNotice(notice)) << "no notice in the window";
        }
    });
    std::filesystem::permissions(data, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
}

// The notice takes the back key and its button from its first frame, also while the splash fades
// into the main menu and the game itself takes no input.
TEST_F(KelvorProgram, TheNoSavingNoticeTakesTheBackKeyAndItsButtonFromItsFirstFrame) {
    std::filesystem::create_directories(path("data/userdata.bin"));
    const std::string shot = path("shot.png");
    for (const auto& [name, input, dismissed] : {
             std::tuple{"no input", "", false},
             std::tuple{"the back key at once", "0.05 key back", true},
             std::tuple{"the back key during the fade", "0.25 key back", true},
             std::tuple{"OK at once", "0.05 tap 270 537", true},
             std::tuple{"OK during the fade", "0.25 tap 270 537", true},
         }) {
        SCOPED_TRACE(name);
        writeFile("input.txt", std::string(input) + "\n");
        const Outcome run =
            kelvor(path("data"), "--seconds 1.1 --script " + path("input.txt") + " --screenshot 1.0:" + shot);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(showsTheNoSavingNotice(shot), !dismissed);
    }
}

// Saving that stops later in the run is told in the window too: here the damaged save cannot be
// kept aside at the first save, the name of its copy being one digit too long for the folder.
TEST_F(KelvorProgram, SavingThatStopsDuringTheRunIsToldInTheWindow) {
    const std::string save = path("data/userdata.bin");
    writeFile("data/userdata.bin", "no save of the game's");
    writeFile("data/userdata.bin.bad." + std::string(NAME_MAX - std::string("userdata.bin.bad.").size(), '9'),
              "");
    const std::string shot = path("shot.png");
    const Outcome run = kelvor(path("data"), "--seconds 1.6 --screenshot 1.5:" + shot);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::regex stopped("kelvor: the damaged " + save + " cannot be moved to " + save +
                             R"(\.bad\.10+: File name too long; the game runs without saving\n)");
    EXPECT_TRUE(std::regex_search(run.output, stopped)) << run.output;
    EXPECT_EQ(run.output.find("without saving"), run.output.rfind("without saving")) << "said once";
    EXPECT_EQ(readFile("data/userdata.bin"), "no save of the game's");
    EXPECT_TRUE(showsTheNoSavingNotice(shot)) << "no notice in the window";
}

// A kelvor.lock that the player's runs cannot open for writing, as a run with sudo leaves it: the
// folder is locked all the same, so the run saves as usual and a second copy is still refused.
TEST_F(KelvorProgram, ALockFileThatCannotBeWrittenLocksTheFolderAllTheSame) {
    const std::string data = path("data");
    const std::string file = path("data/userdata.bin");
    writeFile("data/kelvor.lock", "");
    std::filesystem::permissions(path("data/kelvor.lock"), std::filesystem::perms::owner_read);
    writeFile("script.txt", "0.8 event minimize\n0.9 event restore\n");
    whereFilePermissionsHold([&] {
        const pid_t first = startKelvor(
            {"--headless", "--seconds", "600", "--data-dir", data, "--script", path("script.txt")},
            path("first.txt"));
        ASSERT_GT(first, 0);
        ASSERT_TRUE(reachedBeforeItsEnd(first, [&] { return !saveStamp(file).empty(); }))
            << readFile("first.txt");

        const Outcome second = kelvor(data);
        EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 1) << second.output;
        EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;

        ::kill(first, SIGTERM);
        EXPECT_EQ(exitStatusOf(first), 0) << readFile("first.txt");
        EXPECT_EQ(readFile("first.txt").find("without saving"), std::string::npos) << readFile("first.txt");
        EXPECT_EQ(userdataTool("decode " + file).status, 0) << "saved";
    });
}

// A save put in place while the game runs (a backup restored, a sync tool's copy) is not the file
// the run loaded or wrote: the next save keeps it aside whole, says so once, and writes the run's
// own.
TEST_F(KelvorProgram, ASavePutInPlaceDuringARunIsKeptAside) {
    using PutInPlace = std::function<void(const std::string& backup, const std::string& file)>;
    const PutInPlace movedIntoPlace = [](const std::string& backup, const std::string& at) {
        std::filesystem::rename(backup, at);
    };
    const PutInPlace copiedOverIt = [](const std::string& backup, const std::string& at) {
        std::filesystem::copy_file(backup, at, std::filesystem::copy_options::overwrite_existing);
    };
    const std::string data = path("data");
    const std::string file = path("data/userdata.bin");
    const std::string loaded = path("loaded.png");
    for (const auto& [name, putInPlace] :
         {std::pair{"moved into place", movedIntoPlace}, std::pair{"copied over it", copiedOverIt}}) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(data);
        std::filesystem::remove(loaded);
        ASSERT_EQ(kelvor(data).status, 0);
        const Outcome own = userdataTool("decode " + file);
        ASSERT_EQ(own.status, 0) << own.output;
        writeFile("backup.json",
                  std::regex_replace(own.output, std::regex(R"("GoldNumber":\d+)"), R"("GoldNumber":5000)"));
        ASSERT_EQ(userdataTool("encode " + path("backup.bin") + " " + path("backup.json")).status, 0);
        const std::string backup = readFile("backup.bin");

        // The picture at half a second tells the test that the game has loaded its save; nothing
        // saves before the end.
        const pid_t pid = startKelvor(
            {"--headless", "--seconds", "600", "--data-dir", data, "--screenshot", "0.5:" + loaded},
            path("log.txt"));
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(reachedBeforeItsEnd(pid, [&] { return std::filesystem::exists(loaded); }))
            << readFile("log.txt");
        putInPlace(path("backup.bin"), file);
        ::kill(pid, SIGTERM);
        EXPECT_EQ(exitStatusOf(pid), 0) << readFile("log.txt");

        EXPECT_EQ(readFile("data/userdata.bin.changed.1"), backup);
        EXPECT_EQ(readFile("log.txt"),
                  "kelvor: " + file +
                      " was put in place while the game ran (it is not the file this run loaded or saved); "
                      "it is kept as " +
                      file + ".changed.1\n");
        const Outcome written = userdataTool("decode " + file);
        EXPECT_EQ(written.output.find(R"("GoldNumber":5000)"), std::string::npos) << "the run's own save";
        EXPECT_EQ(fieldOf(parse(written.output), "appInfo", "isFirstLaunch"), "[false]");
    }
}

// A save far larger than any the game writes (here a valid one holding ten million numbers) is
// refused before it is deciphered or parsed: the run costs little more memory than a first start,
// which it then is, and the file is kept aside whole.
TEST_F(KelvorProgram, AHugeSaveIsRefusedUnreadAndKeptAside) {
    const std::string data = path("data");
    const std::string file = path("data/userdata.bin");
    ASSERT_EQ(kelvor(data).status, 0);
    const std::string own = userdataTool("decode " + file).output;
    ASSERT_EQ(own.back(), '}') << own;
    std::string junk = R"(,"Junk":[)";
    for (int i = 0; i < 10'000'000; ++i)
        junk += i ? ",0" : "0";
    const std::string huge = saveFileOf(own.substr(0, own.size() - 1) + junk + "]}");

    // Peak resident memory in kB, measured by time(1): a child of this test would count its memory.
    auto peakOn = [&](const std::string* save) {
        std::filesystem::remove_all(data);
        if (save) writeFile("data/userdata.bin", *save);
        const Outcome run =
            ::run("/usr/bin/time -f 'peak %M' env -u KELVOR_SAVE_KEY -u KELVOR_CONFIG_URL " KELVOR_BINARY_DIR
                  "/kelvor --headless --draw-only-screenshots --seconds 1 --data-dir " +
                  data);
        EXPECT_EQ(run.status, 0) << run.output;
        std::smatch peak;
        EXPECT_TRUE(std::regex_search(run.output, peak, std::regex(R"(peak (\d+))"))) << run.output;
        return std::make_pair(peak.empty() ? 0L : std::stol(peak[1]), run.output);
    };
    const auto firstStart = peakOn(nullptr);
    const auto refused = peakOn(&huge);
    EXPECT_LT(refused.first - firstStart.first, static_cast<long>(huge.size() / 1024))
        << "kB more than a first start";
    EXPECT_NE(refused.second.find("is damaged (it is " + std::to_string(huge.size()) +
                                  " bytes long, more than the 1048576 a save can be)"),
              std::string::npos)
        << refused.second;
    EXPECT_TRUE(readFile("data/userdata.bin.bad.1") == huge) << "kept aside whole";
    EXPECT_EQ(userdataTool("decode " + file).status, 0) << "an ordinary save in its place";
}

// A run killed in the middle of a save (here by the file-size limit) leaves its temporary file; the
// next start removes that, and keeps the copy a player made of the save.
TEST_F(KelvorProgram, TheNextStartRemovesWhatAKilledSaveLeftAndNothingElse) {
    const std::string data = path("data");
    const Outcome killed =
        run("ulimit -c 0; ulimit -f 1; exec env -u KELVOR_SAVE_KEY -u KELVOR_CONFIG_URL " KELVOR_BINARY_DIR
            "/kelvor --headless --draw-only-screenshots --seconds 1 --data-dir " +
            data);
    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGXFSZ) << killed.output;
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().filename().string().starts_with(".userdata.bin."))
            leftovers.push_back(entry.path().string());
    ASSERT_EQ(leftovers.size(), 1u);
    writeFile("data/userdata.bin.backup", "the player's copy");

    const Outcome next = kelvor(data);
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_FALSE(std::filesystem::exists(leftovers.front()));
    EXPECT_EQ(readFile("data/userdata.bin.backup"), "the player's copy");
}
