#pragma once

#include <cstdio>
#include <string>

#include "quoveras/archive/QVKeyedArchiver.h"

struct Outcome {
    int status;
    std::string output;
};

// Runs a command through the shell with its standard error joined to its output.
inline Outcome run(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    Outcome result{-1, {}};
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

// The standard-library reader and writer of the save format, with the game's default key:
// "decode FILE" prints the JSON text, "encode FILE JSONFILE" writes FILE.
inline Outcome userdataTool(const std::string& arguments) {
    return run("KELVOR_SAVE_KEY=" + quoveras::QVKeyedArchiver::getDefaultKey()->_string +
               " /usr/bin/python3 " KELVOR_SOURCE_DIR "/tests/quoveras/tools/userdata_file.py " + arguments);
}

// A whole save of a player who has seen every guide and taken the welcome gift, so the main menu
// opens with nothing over it.
inline const char* kPlayerWithoutGuides =
    R"({"appInfo":{"CodingClass":"QVCoder","CodingValue":{"isFirstLaunch":false}},)"
    R"("appSetting":{"CodingClass":"QVCoder","CodingValue":{"CurrentLanguageType":1}},)"
    R"("gameUser":{"CodingClass":"QVCoder","CodingValue":{"DidRewardsGoldOfNewUser":true,"OldUser":false,)"
    R"("DidGuideRoulette":true,"DidGideGiftBox":true,"DidGuideHistoryRecord":true,"DidGuideMysteryBox":true,)"
    R"("ReloadDataForiPhone":false}},)"
    R"("onlineConfig":{"CodingClass":"QVCoder","CodingValue":{}},)"
    R"("GameAdsHelper":{"CodingClass":"QVCoder","CodingValue":{}}})";
