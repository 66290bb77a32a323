#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "quoveras/json/QVJSON.h"
#include "shell/run_command.h"

USING_NS_CC;

namespace {

Outcome kelvor(const std::string& dataDir, const std::string& more = "") {
    return run("env -u KELVOR_SAVE_KEY -u KELVOR_CONFIG_URL " KELVOR_BINARY_DIR
               "/kelvor --headless --seconds 1 "
               "--data-dir " +
               dataDir + " " + more);
}

// The program in the given folder, with more of the environment, headless for a second.
Outcome kelvorIn(const std::string& folder, const std::string& environment, const std::string& options) {
    return run("cd " + folder + " && env -u KELVOR_SAVE_KEY -u KELVOR_CONFIG_URL -u XDG_DATA_HOME " +
               environment + " " KELVOR_BINARY_DIR "/kelvor --headless --seconds 1 " + options);
}

__Dictionary* parse(const std::string& json) {
    return dynamic_cast<__Dictionary*>(quoveras::QVJSON::create()->parse(json.c_str()));
}

std::string fieldOf(__Dictionary* root, const std::string& record, const std::string& field) {
    auto* value =
        root->objectForKey(record) ? static_cast<__Dictionary*>(root->objectForKey(record)) : nullptr;
    auto* fields = value ? dynamic_cast<__Dictionary*>(value->objectForKey("CodingValue")) : nullptr;
    Ref* entry = fields ? fields->objectForKey(field) : nullptr;
    return entry ? quoveras::QVJSON::create()->write(__Array::createWithObject(entry))->_string : "<missing>";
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
    EXPECT_FALSE(std::filesystem::exists(path("userdata.bin.bad")));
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

// Closing the window, SIGTERM (a desktop logout) and SIGINT (Ctrl+C) end the run as the phone's
// background does: the game saves, then exits normally.
TEST_F(KelvorProgram, ClosingTheWindowAndQuitSignalsSave) {
    struct Case {
        const char* name;
        int signal;
        const char* scriptEnd;
    };
    for (const Case& c :
         {Case{"close", 0, "2.5 event close\n"}, Case{"SIGTERM", SIGTERM, ""}, Case{"SIGINT", SIGINT, ""}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path("data"));
        const std::string file = path("data/userdata.bin");
        // The background save tells the test that the game is up.
        writeFile("script.txt", std::string("0.8 event minimize\n0.9 event restore\n") + c.scriptEnd);
        const pid_t pid = startKelvor(
            {"--headless", "--seconds", "600", "--data-dir", path("data"), "--script", path("script.txt")},
            path("log.txt"));
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(within(std::chrono::seconds(30), [&] { return !saveStamp(file).empty(); }))
            << readFile("log.txt");
        const std::string backgroundSave = saveStamp(file);
        if (c.signal) ::kill(pid, c.signal);
        int status = 0;
        const bool ended =
            within(std::chrono::seconds(30), [&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(ended) << "the program went on";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << readFile("log.txt");
        EXPECT_NE(saveStamp(file), backgroundSave) << "saved again on the way out";
    }
}
