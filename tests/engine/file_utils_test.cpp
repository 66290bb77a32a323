#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "temp_dir.h"

USING_NS_CC;

namespace {

class FileUtilsTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        writeFile("res/a.txt", "root a");
        writeFile("res/only-root.txt", "root only");
        writeFile("res/Sound/a.txt", "sound a");
        writeFile("res/768x1280/Game/x.png", "png");
        writeFile("extra/a.txt", "extra a");
        files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(path("res"));
    }

    FileUtils* files = nullptr;
};

} // namespace

TEST_F(FileUtilsTest, SearchPathsResolveInOrderUnderTheResourceRoot) {
    files->setSearchPaths({"768x1280", "Sound"});
    const std::string res = path("res/");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{res + "768x1280/", res + "Sound/", res}));
    EXPECT_EQ(files->getOriginalSearchPaths(), (std::vector<std::string>{"768x1280", "Sound"}));

    EXPECT_EQ(files->fullPathForFilename("a.txt"), res + "Sound/a.txt");
    EXPECT_EQ(files->fullPathForFilename("Game/x.png"), res + "768x1280/Game/x.png");
    EXPECT_EQ(files->fullPathForFilename("only-root.txt"), res + "only-root.txt");
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(files->fullPathForFilename("Sound"), ""); // folders are not files
    EXPECT_EQ(files->fullPathForFilename(path("extra/a.txt")), path("extra/a.txt"));

    files->addSearchPath(path("extra"), true);
    EXPECT_EQ(files->getSearchPaths().front(), path("extra/"));
    EXPECT_EQ(files->getStringFromFile("a.txt"), "extra a");

    files->setDefaultResourceRootPath(path("extra")); // relative paths move with the root
    const std::string extra = path("extra/");
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{extra, extra + "768x1280/", extra + "Sound/"}));
    EXPECT_EQ(files->fullPathForFilename("only-root.txt"), "");
}

TEST_F(FileUtilsTest, ResolvedNamesAreCachedUntilPurged) {
    EXPECT_TRUE(files->isFileExist("a.txt"));
    std::filesystem::remove(path("res/a.txt"));
    EXPECT_EQ(files->fullPathForFilename("a.txt"), path("res/a.txt"));
    files->purgeCachedEntries();
    EXPECT_FALSE(files->isFileExist("a.txt"));
    EXPECT_TRUE(files->isFileExist(path("extra/a.txt")));
    EXPECT_FALSE(files->isFileExist(path("extra")));
}

TEST_F(FileUtilsTest, ResourceRootComesFromTheEnvironment) {
    {
        ScopedEnv env("KELVOR_RESOURCES", path("extra").c_str());
        FileUtils::destroyInstance();
        EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(), path("extra/"));
        EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("a.txt"), "extra a");
    }
    ScopedEnv env("KELVOR_RESOURCES", nullptr);
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getDefaultResourceRootPath(),
              (std::filesystem::canonical("/proc/self/exe").parent_path() / "Resources/").string());
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndSizes) {
    writeFile("res/bin.dat", std::string("\0\x01\xff", 3));
    Data data = files->getDataFromFile("bin.dat");
    ASSERT_EQ(data.getSize(), 3);
    EXPECT_EQ(data.getBytes()[2], 0xff);
    EXPECT_TRUE(files->getDataFromFile("missing").isNull());
    EXPECT_EQ(files->getStringFromFile("missing"), "");
    EXPECT_EQ(files->getFileSize("bin.dat"), 3);
    EXPECT_EQ(files->getFileSize("missing"), 0);
    EXPECT_EQ(files->getFileSize(path("missing")), -1);

    Data copy = data;
    ssize_t size = 0;
    unsigned char* buffer = copy.takeBuffer(&size);
    EXPECT_EQ(size, 3);
    EXPECT_TRUE(copy.isNull());
    std::free(buffer);
}

TEST_F(FileUtilsTest, FolderAndFileOperations) {
    std::string nested = path("made/one/two");
    EXPECT_TRUE(files->createDirectory(nested));
    EXPECT_TRUE(files->isDirectoryExist(nested));
    EXPECT_TRUE(files->writeStringToFile("text", nested + "/f.txt"));
    EXPECT_TRUE(files->renameFile(nested + "/", "f.txt", "g.txt"));
    EXPECT_TRUE(files->renameFile(nested + "/g.txt", nested + "/h.txt"));
    EXPECT_EQ(readFile("made/one/two/h.txt"), "text");
    EXPECT_FALSE(files->renameFile(nested + "/g.txt", nested + "/i.txt"));
    EXPECT_TRUE(files->removeFile(nested + "/h.txt"));
    EXPECT_FALSE(files->removeFile(nested + "/h.txt"));
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndIsCreated) {
    files->setWritablePath(path("data/kelvor"));
    EXPECT_EQ(files->getWritablePath(), path("data/kelvor/"));
    EXPECT_TRUE(std::filesystem::is_directory(path("data/kelvor")));

    ScopedEnv env("XDG_DATA_HOME", path("xdg").c_str());
    FileUtils::destroyInstance();
    std::string fromXdg = FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(fromXdg, path("xdg/test_engine/"));
    EXPECT_TRUE(std::filesystem::is_directory(fromXdg));
}
