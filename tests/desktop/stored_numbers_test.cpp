/*
 * Tests StoredNumbers, which keeps named integers in a plist at a given path. Each case puts
 * something different at that path, reads A, sets it to 2, and checks the value read, what went to
 * stderr, what now stands at the path, and whether a fresh instance reads the 2 back. The
 * fixture's outside folder holds a pipe and a plist for links to point at. Every case ends by
 * checking that those are unchanged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "desktop/StoredNumbers.h"
#include "engine/temp_dir.h"

using ::testing::HasSubstr;
using FileType = std::filesystem::file_type;

namespace {

class StoredNumbersTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(path("outside"));
        // A named pipe with no writer, so any case that reaches it through a link must refuse it
        // by type rather than block on it.
        ASSERT_EQ(::mkfifo(path("outside/pipe").c_str(), 0644), 0);
        cocos2d::ValueMap one{{"A", cocos2d::Value(1)}};
        ASSERT_TRUE(cocos2d::FileUtils::getInstance()->writeValueMapToFile(one, path("outside/kept.plist")));
        // The bytes of the plist holding A = 1 are saved so expectOutsideUntouched can show that a
        // link to it was never written through.
        _outsideKept = readFile("outside/kept.plist");
    }

    // Whatever lay outside the data folder is as it was, and nothing was made there.
    void expectOutsideUntouched() const {
        EXPECT_EQ(std::filesystem::status(path("outside/pipe")).type(), FileType::fifo);
        EXPECT_EQ(readFile("outside/kept.plist"), _outsideKept);
        EXPECT_FALSE(std::filesystem::exists(path("outside/missing")));
    }

private:
    std::string _outsideKept;
};

} // namespace

// Numbers are read through a link and written by replacing the file whole, never written into what
// lies there. What cannot be read (a pipe, a folder, a link to a pipe) is told and left as it is:
// the change holds for the run, and nothing waits for a pipe's reader.
TEST_F(StoredNumbersTest, WhatCannotBeReadIsToldAndNeverWrittenOver) {
    // read is the value expected before the set (nullopt when nothing is found). told is a
    // fragment of the stderr warning, or nullptr when no output is allowed. after is the type left
    // at the path, read without following links.
    struct Case {
        const char* name;
        std::function<void(const std::string& at)> place;
        std::optional<int> read;
        const char* told;
        FileType after;
    };
    const std::string outside = path("outside");
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, std::nullopt, nullptr, FileType::regular},
        {"the game's own file",
         [&](const std::string& at) { std::filesystem::copy_file(outside + "/kept.plist", at); }, 1, nullptr,
         FileType::regular},
        {"a pipe", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); }, std::nullopt,
         "not a regular file", FileType::fifo},
        {"a folder", [](const std::string& at) { std::filesystem::create_directory(at); }, std::nullopt,
         "Is a directory", FileType::directory},
        {"a link to a pipe",
         [&](const std::string& at) { std::filesystem::create_symlink(outside + "/pipe", at); }, std::nullopt,
         "not a regular file", FileType::symlink},
        {"a link to a file",
         [&](const std::string& at) { std::filesystem::create_symlink(outside + "/kept.plist", at); }, 1,
         nullptr, FileType::regular},
        {"a link that leads nowhere",
         [&](const std::string& at) { std::filesystem::create_symlink(outside + "/missing", at); },
         std::nullopt, nullptr, FileType::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string at = path("data/kept.plist");
        // The data folder is rebuilt for every case so nothing from the previous case remains at
        // the path.
        std::filesystem::remove_all(path("data"));
        std::filesystem::create_directories(path("data"));
        c.place(at);

        testing::internal::CaptureStderr();
        StoredNumbers numbers(at);
        EXPECT_EQ(numbers.get("A"), c.read);
        numbers.set("A", 2);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(numbers.get("A"), 2) << "for the run";
        if (c.told) {
            EXPECT_THAT(told, HasSubstr("kelvor: the answers kept in " + at + " cannot be read (" + c.told +
                                        "); they hold for this run only"));
        } else {
            EXPECT_EQ(told, "");
        }
        // A link to a file and a dangling link both end as a regular file, so saving replaces the
        // path rather than writing through it. A pipe, a folder or a link to a pipe keeps its
        // type.
        EXPECT_EQ(std::filesystem::symlink_status(at).type(), c.after);
        if (c.after == FileType::regular) {
            // Only where a regular file now stands is a second instance expected to read the 2
            // back from disk.
            EXPECT_EQ(StoredNumbers(at).get("A"), 2) << "kept for the next run";
        }
        expectOutsideUntouched();
    }
}
