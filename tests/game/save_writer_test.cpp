#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "game/records/SaveWriter.h"

USING_NS_CC;

namespace {

// A disk that takes saves by name: "fail" is not written, "note" and "stop" tell something, the
// two "throw" ones throw, and the first write can be held until the test lets it go.
class FakeDisk {
public:
    explicit FakeDisk(bool holdFirstWrite) : _holding(holdFirstWrite) {}

    SaveWriter::Outcome write(const std::string& save) {
        if (_holding) {
            _holding = false;
            _started.set_value();
            _gate.get_future().wait();
        }
        std::lock_guard lock(_mutex);
        _written.push_back(save);
        if (save == "throw") throw std::runtime_error("the disk went away");
        if (save == "throw other") throw 42;
        SaveWriter::Outcome outcome;
        outcome.written = save != "fail" && save != "stop";
        if (save == "note") outcome.notice = "kept aside";
        if (save == "stop") outcome.stopReason = "the folder is gone";
        return outcome;
    }
    void tell(const SaveWriter::Outcome& outcome) {
        EXPECT_EQ(std::this_thread::get_id(), _gameThread) << "told on the game's thread";
        told.push_back(outcome.notice + outcome.stopReason);
    }

    void waitUntilHeld() { _started.get_future().wait(); }
    void letGo() { _gate.set_value(); }
    std::vector<std::string> written() {
        std::lock_guard lock(_mutex);
        return _written;
    }

    // The game's thread alone.
    std::vector<std::string> told;

private:
    const std::thread::id _gameThread = std::this_thread::get_id();
    // The writer's thread alone.
    bool _holding;
    std::promise<void> _started;
    std::promise<void> _gate;
    std::mutex _mutex;
    std::vector<std::string> _written;
};

std::unique_ptr<SaveWriter> writerOn(FakeDisk& disk) {
    return std::make_unique<SaveWriter>([&disk](const std::string& save) { return disk.write(save); },
                                        [&disk](const SaveWriter::Outcome& outcome) { disk.tell(outcome); });
}

} // namespace

// Saves reach the disk in the order given; of those handed over while a write runs only the newest
// is written after it.
TEST(SaveWriter, WritesInOrderAndOnlyTheNewestOfTheWaitingSaves) {
    FakeDisk disk(true);
    auto writer = writerOn(disk);
    writer->handOver("1");
    disk.waitUntilHeld();
    writer->handOver("2");
    writer->handOver("3");
    disk.letGo();
    EXPECT_TRUE(writer->waitUntilWritten());
    EXPECT_EQ(disk.written(), (std::vector<std::string>{"1", "3"}));
}

// Waiting for the writes returns once the last save handed over is on disk, and says whether it
// was written; a writer that goes writes what it was given first.
TEST(SaveWriter, WaitingUntilWrittenWaitsForTheLastSave) {
    FakeDisk disk(true);
    auto writer = writerOn(disk);
    writer->handOver("1");
    auto finished = std::async(std::launch::async, [&] {
        const bool written = writer->waitUntilWritten();
        return std::make_pair(written, disk.written());
    });
    disk.waitUntilHeld();
    EXPECT_EQ(finished.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    disk.letGo();
    EXPECT_EQ(finished.get(), std::make_pair(true, std::vector<std::string>{"1"}));

    writer->handOver("fail");
    EXPECT_FALSE(writer->waitUntilWritten()) << "the last save was not written";
    writer->handOver("2");
    writer.reset();
    EXPECT_EQ(disk.written(), (std::vector<std::string>{"1", "fail", "2"}));
}

// What a write tells reaches the game's thread once: through the platform's scheduler, or when the
// game waits for the writes. A stop is told once and no save is written after it.
TEST(SaveWriter, WhatAWriteTellsReachesTheGameOnceAndAStopEndsTheWrites) {
    Scheduler* scheduler = Director::getInstance()->getPlatformScheduler();
    scheduler->removeAllFunctionsToBePerformedInCocosThread();
    std::promise<void> posted;
    scheduler->setWakeUp([&posted] { posted.set_value(); });
    FakeDisk disk(false);
    auto writer = writerOn(disk);
    writer->handOver("note");
    posted.get_future().wait();
    scheduler->setWakeUp(nullptr);
    EXPECT_TRUE(disk.told.empty()) << "not on the writer's thread";
    scheduler->update(0);
    EXPECT_EQ(disk.told, std::vector<std::string>{"kept aside"});
    EXPECT_TRUE(writer->waitUntilWritten());
    EXPECT_EQ(disk.told.size(), 1u) << "told once";

    writer->handOver("stop");
    EXPECT_FALSE(writer->waitUntilWritten());
    EXPECT_EQ(disk.told, (std::vector<std::string>{"kept aside", "the folder is gone"}));
    scheduler->update(0);
    writer->handOver("3");
    EXPECT_FALSE(writer->waitUntilWritten());
    EXPECT_EQ(disk.told.size(), 2u) << "told once";
    EXPECT_EQ(disk.written(), (std::vector<std::string>{"note", "stop"}));
}

// A write that throws stops the saving as a stop it tells does, with the exception's message; the
// program goes on.
TEST(SaveWriter, AWriteThatThrowsStopsTheSavingWithItsMessage) {
    const std::pair<const char*, const char*> cases[] = {
        {"throw", "a save could not be written (the disk went away)"},
        {"throw other", "a save could not be written (an unknown error)"},
    };
    for (const auto& [save, reason] : cases) {
        SCOPED_TRACE(save);
        FakeDisk disk(false);
        auto writer = writerOn(disk);
        writer->handOver(save);
        EXPECT_FALSE(writer->waitUntilWritten());
        EXPECT_EQ(disk.told, std::vector<std::string>{reason});
        writer->handOver("later");
        EXPECT_FALSE(writer->waitUntilWritten());
        EXPECT_EQ(disk.told.size(), 1u) << "told once";
        EXPECT_EQ(disk.written(), std::vector<std::string>{save}) << "nothing written after the stop";
    }
}
