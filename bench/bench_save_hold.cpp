// How long a save holds the frame: the time on the game's thread from the run of the end-of-frame
// work that requestSave queues to its return, and the freeing of the picture's objects at the
// frame's end, for a player with a game in progress, with a full history (five finished games, each
// with its board: the largest save) and without. "waits" is the way the game saved
// before the writer's thread: the frame takes the picture and then waits until the file is written and
// synced, as the save's own call still does. "hands_over" is the way it saves now. Each on a quiet disk, and
// on a busy one: another process writes and syncs a large file in the same folder all the while. The writes
// never overlap, as in play (a few a minute): each is waited for, outside the measure, before the next frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"

USING_NS_CC;

namespace {

constexpr int kSaves = 150;

enum Way { kWaits, kHandsOver };

// Another process that writes and syncs a large file beside the save until it is stopped.
class BusyDisk {
public:
    explicit BusyDisk(const std::string& folder) {
        const std::string file = folder + "/busy.bin";
        _pid = ::fork();
        if (_pid == 0) keepWriting(file.c_str());
    }
    ~BusyDisk() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
    BusyDisk(const BusyDisk&) = delete;
    BusyDisk& operator=(const BusyDisk&) = delete;

private:
    // In the child: system calls only. 4 MB at a time over 256 MB, each synced.
    [[noreturn]] static void keepWriting(const char* file) {
        static char block[4 << 20];
        for (size_t i = 0; i < sizeof block; ++i)
            block[i] = static_cast<char>(i * 131);
        const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) ::_exit(1);
        for (off_t offset = 0;; offset = (offset + sizeof block) % (256 << 20)) {
            if (::pwrite(fd, block, sizeof block, offset) < 0 || ::fsync(fd) != 0) ::_exit(1);
        }
    }

    pid_t _pid = -1;
};

// A player in the middle of stage 7, with five finished games, each with its board, or none.
void fillRecords(int finishedGames) {
    QVGameUser* user = gameUser();
    user->addGold(1234);
    user->setHighScore(41000);
    for (int i = 0; i < finishedGames; ++i) {
        QVGameData* finished = QVGameData::create();
        finished->generateBoard(0, 12 - i, 0);
        finished->setScore(41000 - 3000 * i);
        user->setCurrentGame(finished);
        user->saveCurrentGameToHistory();
    }
    QVGameData* playing = QVGameData::create();
    playing->generateBoard(0, 7, 0);
    playing->setScore(15340);
    user->setCurrentGame(playing);
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The CPU time of the calling thread: what the frame spends, whatever else the machine runs.
double threadCpuMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void BM_FrameHoldPerSave(benchmark::State& state) {
    const auto way = static_cast<Way>(state.range(0));
    const bool busy = state.range(1) != 0;
    const int finishedGames = static_cast<int>(state.range(2));
    char pattern[] = "/var/tmp/kelvor-bench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    FileUtils::getInstance()->setWritablePath(folder);
    fillRecords(finishedGames);
    Scheduler* frameEnd = Director::getInstance()->getPlatformScheduler();
    DataSource::saveShared();
    PoolManager::getInstance()->getCurrentPool()->clear();
    std::vector<double> holds;
    std::vector<double> cpu;
    {
        const std::unique_ptr<BusyDisk> disk = busy ? std::make_unique<BusyDisk>(folder) : nullptr;
        for (auto _ : state) {
            gameUser()->addGold(1);
            DataSource::requestSave();
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuMilliseconds();
            frameEnd->update(0);
            if (way == kWaits) DataSource::finishWrites();
            // The picture's objects go with the frame's end, on its thread.
            PoolManager::getInstance()->getCurrentPool()->clear();
            const double hold = millisecondsSince(start);
            cpu.push_back(threadCpuMilliseconds() - cpuStart);
            DataSource::finishWrites();
            state.SetIterationTime(hold / 1000.0);
            holds.push_back(hold);
        }
    }
    state.counters["p50_ms"] = percentile(holds, 0.5);
    state.counters["p90_ms"] = percentile(holds, 0.9);
    state.counters["max_ms"] = percentile(holds, 1.0);
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.5);
    state.counters["save_bytes"] = static_cast<double>(std::filesystem::file_size(DataSource::getFilePath()));
    DataSource::destroyInstance();
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_FrameHoldPerSave)
    ->ArgNames({"hands_over", "busy", "history"})
    ->ArgsProduct({{kWaits, kHandsOver}, {0, 1}, {5, 0}})
    ->Iterations(kSaves)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
