/*
 * Provides two test helpers. ScopedEnv sets or unsets an environment variable for one scope and
 * restores the earlier state when it is destroyed. TempDirTest makes a fresh folder with mkdtemp
 * for each test and removes it afterwards. It also drops the FileUtils singleton before and after
 * each test, so no instance outlives the folder. path, writeFile and readFile resolve names
 * relative to that folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cocos2d.h"

// Sets (or, given null, unsets) an environment variable for the current scope.
class ScopedEnv {
public:
    // The old value is copied before setenv, because the pointer returned by getenv may not stay
    // valid after the environment changes. _hadOld separates "unset" from "set to empty".
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        _hadOld = std::getenv(name) != nullptr;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { _hadOld ? ::setenv(_name.c_str(), _old.c_str(), 1) : ::unsetenv(_name.c_str()); }
    // Copying is disabled because two copies would each restore the variable on destruction.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name, _old;
    bool _hadOld = false;
};

// A fresh folder per test, removed afterwards, with FileUtils reset around the test.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvor-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the folder actually
        // created.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        cocos2d::FileUtils::destroyInstance();
    }
    void TearDown() override {
        cocos2d::FileUtils::destroyInstance();
        std::error_code error;
        // Owner permissions are restored first so that a test which locked the folder still has it
        // removed. The error_code overloads keep teardown from throwing.
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(root, error);
    }

    std::string path(const std::string& relative) const { return (root / relative).string(); }
    void writeFile(const std::string& relative, const std::string& contents) const {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << contents;
    }
    std::string readFile(const std::string& relative) const {
        std::ifstream in(root / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root;
};
