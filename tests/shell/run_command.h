#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// Starts the program with SIGINT, SIGTERM and SIGHUP at their defaults, as a terminal or a desktop
// session would, its output going to a log file.
inline pid_t startKelvor(const std::vector<std::string>& options, const std::string& log) {
    std::vector<std::string> words;
    for (const char* word :
         {"/usr/bin/env", "-u", "KELVOR_SAVE_KEY", "-u", "KELVOR_CONFIG_URL", KELVOR_BINARY_DIR "/kelvor"})
        words.push_back(word);
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

// Waits until something comes true that the programs' own progress or end brings about, never for
// a time on the wall clock: a loaded machine makes the wait longer, not a failure. A program started
// with a limit of game time (--seconds) ends by itself, which bounds the wait.
inline void waitUntil(const std::function<bool()>& done) {
    while (!done())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Waits until the program shows the progress or ends; true for the progress. An ended program is
// reaped, its wait status kept in `status`.
inline bool reachedBeforeItsEnd(pid_t pid, const std::function<bool()>& progress, int* status = nullptr) {
    for (;;) {
        if (progress()) return true;
        int ended = 0;
        if (::waitpid(pid, &ended, WNOHANG) == pid) {
            if (status) *status = ended;
            // What it did just before its end counts.
            return progress();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Waits for the program's end: its wait status.
inline int waitForEnd(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// The exit status of the program once it has ended, -1 when a signal ended it.
inline int exitStatusOf(pid_t pid) {
    const int status = waitForEnd(pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Tells one written file from the next: each save writes a new file and renames it into place.
inline std::string saveStamp(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return "";
    return std::to_string(info.st_ino) + "@" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}
