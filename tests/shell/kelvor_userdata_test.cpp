#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "quoveras/json/QVJSON.h"
#include "shell/run_command.h"

USING_NS_CC;

namespace {

// The standard-library reader and writer of the save format, with the game's default key.
Outcome userdataTool(const std::string& arguments) {
    return run("KELVOR_SAVE_KEY=" + quoveras::QVKeyedArchiver::getDefaultKey()->_string +
               " /usr/bin/python3 " KELVOR_SOURCE_DIR "/tests/quoveras/tools/userdata_file.py " + arguments);
}

Outcome kelvor(const std::string& dataDir, const std::string& more = "") {
    return run("env -u KELVOR_SAVE_KEY -u KELVOR_CONFIG_URL " KELVOR_BINARY_DIR
               "/kelvor --headless --seconds 1 "
               "--data-dir " +
               dataDir + " " + more);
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
