/*
 * Tests the application controller through an `AppDelegate` on a headless window, with the
 * engine's writable path pointed at a temporary folder. Each address the controller opens goes to
 * a handler that records it and returns `openSucceeds`, so a test can take the branch where
 * opening fails. The tests cover window life-cycle events, the rate, support, share and store
 * links, the answers to alert buttons, the update notice and the more-apps page. Singletons are
 * torn down in setup and teardown, so no test sees the records, resolution or game left by
 * another.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "SimpleAudioEngine.h"
#include "engine/temp_dir.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "quoveras/json/QVJSON.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "screens/app/AppDelegate.h"
#include "services/localization/QVLanguage.h"
#include "shell/AppController.h"
#include "shell/MainThread.h"
#include "shell/MoreAppViewController.h"
#include "shell/UserAlertView.h"
#include "support/game_ending.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The application delegate on a headless window, with the engine application and the records in a
// folder of their own; opened addresses are written down instead of opened.
class AppControllerTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        MainThread::remember();
        // Records left by an earlier test would save into that test's folder.
        DataSource::destroyInstance();
        // The records singleton was destroyed just above, so the next `getInstance` reads and
        // saves under this test's folder.
        FileUtils::getInstance()->setWritablePath(root.string());
        quoveras::QVResolutionHelper::destroyInstance();
        // The handler is installed before the launch so that any address opened during launch is
        // recorded too.
        application.setOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return openSucceeds;
        });
        LaunchOptions options;
        options.headless = true;
        ASSERT_TRUE(controller()->applicationDidFinishLaunchingWithOptions(options));
    }

    // The controller shuts down before the game is ended and the folder removed, so nothing saves
    // into a deleted folder.
    void TearDown() override {
        controller()->shutdown();
        endGameForNextTest();
        quoveras::QVResolutionHelper::destroyInstance();
        TempDirTest::TearDown();
    }

    static AppController* controller() { return AppController::sharedAppDelegate(); }

    AppDelegate application;
    std::vector<std::string> opened;
    // The value each open reports back; tests set it false to make every open fail.
    bool openSucceeds = true;
};

TEST_F(AppControllerTest, WindowEventsAreTheLifeCycle) {
    Director* director = Director::getInstance();
    application.handleWindowEvent(Application::WindowEvent::FOCUS_LOST);
    EXPECT_TRUE(director->isPaused());
    application.handleWindowEvent(Application::WindowEvent::FOCUS_GAINED);
    EXPECT_FALSE(director->isPaused());
    // Creating the records first gives the minimize event something to save into the folder.
    DataSource::getInstance();
    application.handleWindowEvent(Application::WindowEvent::MINIMIZED);
    EXPECT_TRUE(std::filesystem::exists(path(DataSource::kFileName))) << "the background saves";
    application.handleWindowEvent(Application::WindowEvent::RESTORED);
}

TEST_F(AppControllerTest, TheMusicPausesWithTheGameAndGoesOnWithIt) {
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    // Without the dummy SDL audio driver a headless run has no device and cannot play music.
    ASSERT_TRUE(audio->willPlayBackgroundMusic()) << "tests need SDL_AUDIODRIVER=dummy";
    audio->playBackgroundMusic(KELVOR_SOURCE_DIR "/tests/engine/fixtures/beep.mp3", true);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    application.handleWindowEvent(Application::WindowEvent::FOCUS_LOST);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "the music stops with the game";
    application.handleWindowEvent(Application::WindowEvent::FOCUS_GAINED);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Ending the audio engine frees its singleton, so later tests start without music playing.
    SimpleAudioEngine::end();
}

// Each of the four device and system combinations gets its own review link. The launch-time pair
// of true, false is the one `openRateUrl` uses below.
TEST_F(AppControllerTest, RateLinkByDeviceAndSystem) {
    EXPECT_EQ(AppController::rateUrl(true, false),
              "https://apps.kelvor.example/app/id1000000001?action=write-review");
    EXPECT_EQ(AppController::rateUrl(true, true),
              "https://apps.kelvor.example/WebObjects/MZStore.woa/wa/"
              "viewContentsUserReviews?type=Purple+Software&id=1000000001");
    EXPECT_EQ(AppController::rateUrl(false, false),
              "https://apps.kelvor.example/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=1000000001&"
              "onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software");
    EXPECT_EQ(AppController::rateUrl(false, true),
              "https://itunes.kelvor.example/WebObjects/MZStore.woa/wa/viewSoftware?id=1000000001");
}

TEST_F(AppControllerTest, SupportMailCarriesTheAppAndDevice) {
    // Every field is percent-encoded, so spaces become %20, colons %3A and newlines %0A in the
    // body.
    const std::string url = AppController::supportMailUrl(false, "Kelvor", "1.0.0", "x86_64", "Linux 6.1");
    EXPECT_THAT(
        url,
        HasSubstr("mailto:support@kelvor.example?subject=Kelvor%20V1.0.0%20Support&body=Please%20leave"));
    EXPECT_THAT(
        url, HasSubstr("App%20Version%3A%201.0.0%0ADevice%3A%20x86_64%0AOS%20Version%3A%20Linux%206.1%0A"));
    // A true first argument selects a different subject word, which is percent-encoded byte by
    // byte.
    EXPECT_THAT(AppController::supportMailUrl(true, "Kelvor", "1.0.0", "d", "s"),
                HasSubstr("subject=Kelvor%20V1.0.0%20%E6%94%AF%E6%8C%81"));
    // An address with '&' or '?' in a field cannot add fields of its own.
    EXPECT_THAT(AppController::supportMailUrl(false, "K&cc=x?", "1", "d", "s"),
                HasSubstr("subject=K%26cc%3Dx%3F"));
}

TEST_F(AppControllerTest, PagesAndRateLinkOpenThroughTheApplication) {
    controller()->openGDPRTermsOfServicesUrl();
    controller()->openGDPRPrivacyPolicyUrl();
    controller()->openRateUrl();
    EXPECT_THAT(opened, ElementsAre("https://www.kelvor.example/TermsOfUse.html",
                                    "https://www.kelvor.example/PrivacyPolicy.html",
                                    "https://apps.kelvor.example/app/id1000000001?action=write-review"))
        << "the rate link of a current system on a phone-shaped window";
}

// Button 0 means remind later and adds five plays up to a cap of twenty: 14 becomes 19, then 19
// becomes 20 rather than 24. Button 1 marks the app rated and opens the rate link.
TEST_F(AppControllerTest, RateAlertRemindsLaterUpToTwentyOrRates) {
    QVAppInfo* info = DataSource::getInstance()->getAppInfo();
    info->setShowRatePlayTimes(14);
    controller()->alertViewClickedButtonAtIndex(UserAlertView(AppController::kRateAlert), 0);
    EXPECT_EQ(info->getShowRatePlayTimes(), 19);
    controller()->alertViewClickedButtonAtIndex(UserAlertView(AppController::kRateAlert), 0);
    EXPECT_EQ(info->getShowRatePlayTimes(), 20);
    controller()->alertViewClickedButtonAtIndex(UserAlertView(AppController::kRateAlert), 1);
    EXPECT_TRUE(info->isRated());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_THAT(opened[0], HasSubstr("apps.kelvor.example"));
}

TEST_F(AppControllerTest, NoticesOpenTheirAddressOrTheStorePage) {
    auto* withAppId = __Dictionary::create();
    withAppId->setObject(__String::create("42"), "appId");
    // On a notice with an app id, button 1 opens its store page and button 0 opens nothing.
    controller()->alertViewClickedButtonAtIndex(UserAlertView(AppController::kNoticeWithUrl, withAppId), 1);
    controller()->alertViewClickedButtonAtIndex(UserAlertView(AppController::kNoticeWithUrl, withAppId), 0);
    auto* withScheme = __Dictionary::create();
    withScheme->setObject(__String::create("kelvor-other://open"), "urlScheme");
    withScheme->setObject(__String::create("https://kelvor.example/other"), "url");
    openSucceeds = false;
    // With opening failing, the notice tries its scheme first and then falls back to its web
    // address, so both are recorded.
    controller()->alertViewClickedButtonAtIndex(UserAlertView(AppController::kNoticeWithScheme, withScheme),
                                                0);
    EXPECT_THAT(opened, ElementsAre("https://apps.kelvor.example/app/id42?mt=8", "kelvor-other://open",
                                    "https://kelvor.example/other"));
}

// When the mail link fails to open, the controller makes only the one attempt; no second address
// is opened.
TEST_F(AppControllerTest, SupportMailWithoutAMailOpenerTellsThePlayer) {
    openSucceeds = false;
    controller()->showGameSupport();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_THAT(opened[0], HasSubstr("mailto:support@kelvor.example"));
}

// The update notice comes from a dictionary made in code or read from JSON text, where a flag may
// be a number.
TEST_F(AppControllerTest, UpdateNoticeTakesABooleanOrANumber) {
    // English is set so that the notice's buttons read Cancel and Update.
    quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
    struct Case {
        const char* json;
        bool shown;
    };
    const Case cases[] = {
        {R"({"update": true, "version": "1.2", "path": "https://kelvor.example/get"})", true},
        {R"({"update": 1, "version": "1.2", "path": "https://kelvor.example/get"})", true},
        {R"({"update": 0, "version": "1.2"})", false},
        {R"({"update": false})", false},
        {R"({"update": "yes"})", false},
        {R"({"version": "1.2"})", false},
    };
    // A flag of true or any nonzero number shows the notice; zero, false, a string or a missing
    // flag does not. Update opens the notice's "path", so the first two cases record it.
    for (const Case& c : cases) {
        auto* info = dynamic_cast<__Dictionary*>(quoveras::QVJSON::create()->parse(c.json));
        ASSERT_NE(info, nullptr) << c.json;
        controller()->didCheckUpdate(info);
        OverlayWindow* notice = PlatformOverlay::getInstance()->getTopModal();
        EXPECT_EQ(notice != nullptr, c.shown) << c.json;
        if (!notice) continue;
        EXPECT_THAT(notice->getButtonTitles(), ElementsAre("Cancel", "Update"));
        // Pressing a button closes the notice; otherwise the next case's null check would still
        // find this one on top.
        notice->pressButton("Update");
    }
    // A flag made in code with no "path" falls back to the app's own store page when Update is
    // pressed.
    auto* flagged = __Dictionary::create();
    flagged->setObject(__Bool::create(true), "update");
    controller()->didCheckUpdate(flagged);
    ASSERT_NE(PlatformOverlay::getInstance()->getTopModal(), nullptr) << "a boolean made in code";
    PlatformOverlay::getInstance()->getTopModal()->pressButton("Update");
    EXPECT_THAT(opened, ElementsAre("https://kelvor.example/get", "https://kelvor.example/get",
                                    "https://apps.kelvor.example/app/id1000000001?mt=8"));
}

TEST_F(AppControllerTest, StoreSheetOpensTheStorePageOfDigitsOnly) {
    // Only an id made entirely of digits opens a page. Ids with a query, a path or nothing at all
    // are dropped without opening anything.
    for (const char* appId : {"42", "42?mt=1#x", "../42", ""})
        controller()->openAppStore(appId);
    EXPECT_THAT(opened, ElementsAre("https://apps.kelvor.example/app/id42?mt=8"));
}

TEST_F(AppControllerTest, ShareSendsTheMessageAndAddressByMail) {
    // With no image, sharing becomes a mail with no recipient, and the address is appended to the
    // message after a newline. ':' and '/' are encoded as well.
    controller()->shareGame("My score", "I scored 5000", nullptr, "https://kelvor.example");
    EXPECT_THAT(
        opened,
        ElementsAre("mailto:?subject=My%20score&body=I%20scored%205000%0Ahttps%3A%2F%2Fkelvor.example"));
}

TEST_F(AppControllerTest, MoreAppsShowsItsPageAndOpensTheAddress) {
    // In Chinese the page's title and its back button come out translated.
    quoveras::setCurrentLanguageCode(quoveras::kLanguageZh);
    controller()->showMoreApps();
    auto* page = dynamic_cast<MoreAppViewController*>(PlatformOverlay::getInstance()->getTopModal());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getTitle(), "更多游戏");
    EXPECT_THAT(page->getButtonTitles(), ElementsAre("返回"));
    EXPECT_THAT(opened, ElementsAre("https://www.kelvor.example/iphone/MoreApp.html"));
    EXPECT_TRUE(page->didLoad());
    // The back button removes the page from the overlay.
    page->pressButton("返回");
    EXPECT_EQ(PlatformOverlay::getInstance()->getTopModal(), nullptr);
    // Showing nothing leaves the overlay with no windows at all.
    controller()->showViewController(nullptr);
    EXPECT_TRUE(PlatformOverlay::getInstance()->getWindows().empty());
    // The language is reset so that tests running later see English.
    quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
}
