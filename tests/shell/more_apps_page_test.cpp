/*
 * Checks the more-apps page shown through the shell overlay. It is drawn, screenshotted and probed
 * pixel by pixel in English and in Chinese, then closed by its back button or by the back key. The
 * fixture turns drawing on, showPage puts a fresh page on the overlay, and pixelOf reads back the
 * PNG that screenshot wrote.
 */
#include <gmock/gmock.h>

#include "shell/MoreAppViewController.h"
#include "shell_page_fixture.h"

USING_NS_CC;
using ::testing::ElementsAre;

class MoreAppsPageTest : public ShellPageTest {
protected:
    void SetUp() override {
        // Set before the base SetUp runs, so the shell setup already sees drawing turned on.
        drawing = true;
        ShellPageTest::SetUp();
    }

    MoreAppViewController* showPage() {
        MoreAppViewController* page = MoreAppViewController::create();
        overlay()->show(page);
        return page;
    }

    // The colour of one window pixel of the last screenshot, from its top-left corner.
    static Color3B pixelOf(const std::string& name, int x, int y) {
        Image picture;
        const std::string file =
            std::string(KELVOR_BINARY_DIR) + "/test-output/" + KELVOR_TEST_PROGRAM + "/" + name + ".png";
        EXPECT_TRUE(picture.initWithImageFile(file)) << file;
        // A point outside the picture answers black, so the pixel checks fail instead of reading
        // past the data.
        if (picture.getWidth() <= x || picture.getHeight() <= y) return Color3B::BLACK;
        // Four bytes per pixel, rows from the top: (740, 10) in a picture 800 wide starts at byte
        // (10*800+740)*4 = 34960.
        const unsigned char* at = picture.getData() + (static_cast<size_t>(y) * picture.getWidth() + x) * 4;
        return Color3B(at[0], at[1], at[2]);
    }
};

TEST_F(MoreAppsPageTest, PageInEachLanguageWithItsTitleBackButtonAndAddress) {
    for (auto [language, name] : {std::pair{quoveras::kLanguageEn, "more_apps_en"},
                                  std::pair{quoveras::kLanguageZh, "more_apps_zh"}}) {
        quoveras::setCurrentLanguageCode(language);
        MoreAppViewController* page = showPage();
        screenshot(name);
        EXPECT_EQ(pixelOf(name, 740, 10), Color3B(247, 247, 247)) << "the title bar across the top";
        EXPECT_EQ(pixelOf(name, 700, 1000), Color3B::WHITE) << "the page below it";
        // Leaves through the page's own back action before the next language is shown.
        page->backAction();
    }
    // Each showing opens the page address once, so the two languages give it twice, in order.
    EXPECT_THAT(opened, ElementsAre(MoreAppViewController::pageUrl(), MoreAppViewController::pageUrl()));
}

// The back button is touched through the window as the player would, and the game beneath is back;
// the back key does what the button does.
TEST_F(MoreAppsPageTest, BackButtonClosesThePage) {
    MoreAppViewController* page = showPage();
    step();
    ASSERT_EQ(page->getButtonTitles().size(), 1u);
    EXPECT_EQ(page->supportedInterfaceOrientations(), MoreAppViewController::kPortrait);
    // Touches the window at (44, 778), the back button's place; step() lets the touch take effect
    // before the overlay is checked.
    tap(Vec2(8 + 36, 800 - 22));
    step();
    EXPECT_TRUE(overlay()->getWindows().empty());
    showPage();
    step();
    // Down and then up, as a key press arrives.
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, false);
    step();
    EXPECT_TRUE(overlay()->getWindows().empty());
}
