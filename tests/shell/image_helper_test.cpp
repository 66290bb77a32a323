/*
 * Tests how the image helper saves pictures on the desktop. It checks how the pictures folder is
 * found from the XDG settings and HOME, how saveImage writes into an album folder under it, and
 * how an asynchronous save shows a progress display and then reports through an alert on the
 * overlay. The fixture points XDG_PICTURES_DIR into the temporary folder so saves land there.
 * Frames are stepped so that the saving thread's report reaches the main thread.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "desktop/overlay/ProgressHud.h"
#include "shell/CCImage_iOS.h"
#include "shell/QVImageHelper_iOS.h"
#include "shell_page_fixture.h"

USING_NS_CC;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ImageHelperTest : public ShellPageTest {
protected:
    void SetUp() override {
        ShellPageTest::SetUp();
        pictures = std::make_unique<ScopedEnv>("XDG_PICTURES_DIR", path("Pictures").c_str());
    }

    void TearDown() override {
        // Restores XDG_PICTURES_DIR before the base fixture's own teardown.
        pictures.reset();
        ShellPageTest::TearDown();
    }

    static Image* picture() {
        // A 4 x 4 picture with every byte 90, autoreleased so that no test has to release it.
        std::vector<unsigned char> pixels(4 * 4 * 4, 90);
        auto* image = new Image();
        image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 4, 4, 8);
        image->autorelease();
        return image;
    }

    static QVImageHelper_iOS* helper() { return QVImageHelper_iOS::sharedImageHelper(); }

    // Frames until a modal window shows: the saving thread always reports, through the next frame.
    OverlayWindow* waitForAlert() {
        while (!overlay()->getTopModal()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step();
        }
        return overlay()->getTopModal();
    }

    std::unique_ptr<ScopedEnv> pictures;
};

TEST_F(ImageHelperTest, PicturesFolderFromTheEnvironmentTheUserDirsOrHome) {
    writeFile("config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const std::string home = path("home");
    struct Case {
        const char* pictures;
        const char* config;
        const char* home;
        std::string expected;
    };
    const std::string config = path("config");
    // Cases in order: an absolute XDG_PICTURES_DIR wins; a relative one is passed over for the
    // user-dirs file under XDG_CONFIG_HOME, with $HOME expanded; without that file HOME/Pictures
    // is used; a relative or missing HOME gives an empty path.
    const Case cases[] = {
        {"/srv/pictures", nullptr, home.c_str(), "/srv/pictures"},
        {"relative/pictures", config.c_str(), home.c_str(), home + "/Bilder"},
        {nullptr, config.c_str(), home.c_str(), home + "/Bilder"},
        {nullptr, nullptr, home.c_str(), home + "/Pictures"},
        {nullptr, nullptr, "relative-home", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        ScopedEnv setPictures("XDG_PICTURES_DIR", c.pictures);
        ScopedEnv setConfig("XDG_CONFIG_HOME", c.config);
        ScopedEnv setHome("HOME", c.home);
        EXPECT_EQ(QVImageHelper_iOS::picturesFolder(), c.expected)
            << (c.pictures ? c.pictures : "-") << " " << (c.config ? c.config : "-");
    }
}

TEST_F(ImageHelperTest, SavesNewFilesInTheAlbumAndRefusesOtherFolders) {
    std::vector<std::string> errors;
    auto noteError = [&errors](const std::string& error) { errors.push_back(error); };
    // The same album twice, an album name that leaves the folder through .., and no picture: every
    // call reports, with an empty string meaning success.
    QVImageHelper_iOS::saveImage(picture(), "Kelvor", noteError);
    QVImageHelper_iOS::saveImage(picture(), "Kelvor", noteError);
    QVImageHelper_iOS::saveImage(picture(), "../Escaped", noteError);
    QVImageHelper_iOS::saveImage(nullptr, "Kelvor", noteError);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    EXPECT_THAT(errors[2], HasSubstr("not an album name"));
    EXPECT_EQ(errors[3], "no picture to save");
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(path("Pictures/Kelvor")))
        saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 2u) << "the second picture does not overwrite the first";
    Image back;
    // Both files hold the same picture, so whichever one the directory listing gives first will
    // do.
    ASSERT_TRUE(back.initWithImageFile(saved[0].string()));
    EXPECT_EQ(back.getWidth(), 4);
    EXPECT_EQ(back.getData()[0], 90);
    EXPECT_FALSE(std::filesystem::exists(path("Escaped")));
    EXPECT_FALSE(std::filesystem::exists(path("Pictures/Escaped")));
}

// The wrapper gives the saving thread no picture, so a save from the game reports its failure.
TEST_F(ImageHelperTest, AsyncSaveShowsSavingThenTheFailureAlert) {
    Image* image = picture();
    const unsigned int before = image->getReferenceCount();
    CCImage_iOS* wrapper = CCImage_iOS::create(image);
    EXPECT_EQ(wrapper->getEngineImage(), image);
    EXPECT_EQ(wrapper->getUIImage(), nullptr);
    // Creating the wrapper takes one reference to the engine image.
    EXPECT_EQ(image->getReferenceCount(), before + 1);

    // The progress display appears at once, and the saving thread's report comes in a later frame.
    helper()->saveImageToAlbumAsync(image, true);
    ASSERT_NE(helper()->getProgressHud(), nullptr);
    EXPECT_EQ(helper()->getProgressHud()->getLabelText(), "Saving...");
    OverlayWindow* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_THAT(alert->getButtonTitles(), ElementsAre("OK"));
    EXPECT_EQ(helper()->getProgressHud(), nullptr);
    EXPECT_EQ(overlay()->getWindows().size(), 1u) << "the progress display is gone";
    EXPECT_FALSE(std::filesystem::exists(path("Pictures")));
    alert->pressButton("OK");
}

// A success report (here ahead of the saving thread's own) turns the display into "Completed" with
// the tick, which stays for a second.
TEST_F(ImageHelperTest, SuccessShowsCompletedWithTheTickForASecond) {
    quoveras::setCurrentLanguageCode(quoveras::kLanguageZh);
    helper()->saveImageToAlbumAsync(picture(), true);
    ProgressHud* hud = helper()->getProgressHud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getLabelText(), "正在保存...");
    // Kept alive here so that its parent can still be checked after the helper lets go of it and
    // it is removed.
    hud->retain();
    // An empty error string is taken as success.
    helper()->imageDidFinishSaving("");
    EXPECT_EQ(hud->getLabelText(), "保存成功");
    EXPECT_TRUE(hud->hasCustomView()) << "the tick from the resources";
    EXPECT_EQ(helper()->getProgressHud(), nullptr);
    // The completed display stays about a second: still shown at 0.9 s and gone by 1.1 s.
    runFor(0.9);
    EXPECT_NE(hud->getParent(), nullptr);
    runFor(0.2);
    EXPECT_EQ(hud->getParent(), nullptr);
    hud->release();
    OverlayWindow* alert = waitForAlert();
    ASSERT_NE(alert, nullptr) << "the thread's own report still comes";
    alert->pressButton("确定");
}
