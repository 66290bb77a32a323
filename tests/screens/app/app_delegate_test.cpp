/*
 * Tests the application object. The pure helpers (search paths, texture key, launch picture) are
 * tested first, then launch, going to the background and the developer start screen. AppStartTest
 * runs on a headless 540x960 view with a fixed clock and a temporary writable folder, and rebuilds
 * the resolution helper so it reads that view. Start-up steps are timed in frames, so each test
 * advances with runFor and then looks among the running scene's direct children. Platform calls
 * are seen through the recording fake.
 */
#include <gmock/gmock.h>

#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "quoveras/resolution/QVResolution.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "screens/app/AppDelegate.h"
#include "screens/app/SplashLayer.h"
#include "screens/app/TestLayer.h"
#include "screens/mainmenu/MainMenuLayer.h"
#include "services/bridge_fakes.h"
#include "support/screen_test.h"

USING_NS_CC;
using ::testing::_;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// The application object on a headless drawing view of the default window, with the generated
// resources and the records in a folder of their own.
class AppStartTest : public ScreenTest {
protected:
    // Each frame advances exactly this much, because the clock set below returns it.
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        // Calls TempDirTest::SetUp rather than ScreenTest's, then builds the view and director
        // state itself.
        TempDirTest::SetUp();
        FileUtils::getInstance()->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources");
        // Records are written under the temporary root.
        FileUtils::getInstance()->setWritablePath(root.string());
        // With no source and a fresh helper, the helper reads this test's view rather than keeping
        // an earlier test's choice.
        quoveras::QVResolutionHelper::setFrameSizeSource(nullptr);
        quoveras::QVResolutionHelper::destroyInstance();
        director = Director::getInstance();
        // 540x960 falls in class 7, the class the launch test expects.
        view = GLViewImpl::createHeadless("Kelvor", Size(540, 960));
        director->setOpenGLView(view);
        director->setClock([] { return kStep; });
    }

    void TearDown() override {
        ScreenTest::TearDown();
        quoveras::QVResolutionHelper::destroyInstance();
    }

    // Only direct children of the running scene are searched, and the result is null when no scene
    // runs. While a TransitionFade is the running scene, the incoming screen's layer is not found.
    template <class T> T* layerOfRunningScene() {
        Scene* scene = director->getRunningScene();
        if (!scene) return nullptr;
        for (Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    // Records the bridge calls; the tests call takeCalls both to read what was recorded and to
    // discard it.
    RecordingPlatform platform;
};

// Every class gets its own folder, then Sound and Font. Classes 8, 4 and 5 add 768x1280 as a
// fallback and class 9 adds 1536x2048. Class 7 adds none, since its own folder is 768x1280.
TEST(AppDelegateSearchPaths, FallbackFolderByDeviceClass) {
    EXPECT_THAT(AppDelegate::searchPathsFor(7, "768x1280"), ElementsAre("768x1280", "Sound", "Font"));
    EXPECT_THAT(AppDelegate::searchPathsFor(8, "768x1536"),
                ElementsAre("768x1536", "Sound", "Font", "768x1280"));
    for (int deviceClass : {4, 5})
        EXPECT_THAT(AppDelegate::searchPathsFor(deviceClass, "f"),
                    ElementsAre("f", "Sound", "Font", "768x1280"));
    EXPECT_THAT(AppDelegate::searchPathsFor(9, "f"), ElementsAre("f", "Sound", "Font", "1536x2048"));
}

// Without an environment value, the default key is used. A value must be exactly four
// comma-separated numbers, decimal or hex (0x10 = 16), each within 32 bits (4294967295 is the
// largest). An empty value, three or five fields, a non-number, an empty field or 4294967296 all
// give the default.
TEST(AppDelegateTextureKey, FourWordsFromTheEnvironmentOrTheDefault) {
    using Key = std::array<unsigned int, 4>;
    EXPECT_EQ(AppDelegate::textureKey(nullptr), AppDelegate::kDefaultTextureKey);
    EXPECT_EQ(AppDelegate::textureKey("1,2,0x10,4294967295"), (Key{1, 2, 16, 4294967295u}));
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,x,4", "1,2,,4", "1,2,3,4294967296"})
        EXPECT_EQ(AppDelegate::textureKey(bad), AppDelegate::kDefaultTextureKey) << bad;
}

// Launch: the splash at once, the start-up tasks 0.1 s after it is
// shown, the fade to the next screen 0.3 s later.
TEST_F(AppStartTest, SplashThenStartUpTasksThenTheMainMenu) {
    AppDelegate application;
    ASSERT_TRUE(application.applicationDidFinishLaunching());
    // A plain launch is in neither test-language nor test-resolution mode.
    EXPECT_FALSE(application.isTestLanguage() || application.isTestResolution());
    // The default window is a phone of class 7 (the engine appends its resource root).
    EXPECT_THAT(FileUtils::getInstance()->getSearchPaths(),
                ElementsAre(EndsWith("/768x1280/"), EndsWith("/Sound/"), EndsWith("/Font/"), _));
    runFor(kStep);
    auto* splash = layerOfRunningScene<SplashLayer>();
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->getChildrenCount(), 1) << "the launch picture";
    Node* picture = splash->getChildren().at(0);
    const Size window = director->getWinSize();
    // The picture covers the window in both directions, with 0.01 allowed for rounding.
    EXPECT_GE(picture->getContentSize().width * picture->getScale(), window.width - 0.01f);
    EXPECT_GE(picture->getContentSize().height * picture->getScale(), window.height - 0.01f);
    EXPECT_FALSE(director->getTextureCache()->getTextureForKey(SplashLayer::kLaunchImage))
        << "the splash's picture is not kept in the cache";
    // Nothing reaches the platform before the start-up tasks run.
    EXPECT_TRUE(platform.takeCalls().empty());

    // 0.12 s passes the 0.1 s delay before the start-up tasks.
    runFor(0.12f);
    EXPECT_THAT(platform.takeCalls(), ::testing::Contains("initAdmob"));
    EXPECT_NE(dynamic_cast<TransitionFade*>(director->getRunningScene()), nullptr) << "the fade has begun";
    EXPECT_EQ(layerOfRunningScene<MainMenuLayer>(), nullptr) << "the fade has only begun";
    // A further 0.36 s passes the 0.3 s fade.
    runFor(0.36f);
    EXPECT_NE(layerOfRunningScene<MainMenuLayer>(), nullptr);
}

TEST_F(AppStartTest, LaunchPictureByDesignFamily) {
    // Only family 5 gets the tall picture; every other family listed gets the 1280 one.
    EXPECT_STREQ(SplashLayer::launchImageFor(5), "iPhone/Splash/Default-2436h@3x.png");
    for (int family : {1, 2, 3, 4, 6})
        EXPECT_STREQ(SplashLayer::launchImageFor(family), "iPhone/Splash/Default-1280.png");
}

// What the player earned before leaving is in the file, read back by a fresh start.
TEST_F(AppStartTest, BackgroundSavesAndCancelsNotifications) {
    AppDelegate application;
    ASSERT_TRUE(application.applicationDidFinishLaunching());
    // Gold is read first, so the check holds whatever the starting amount is.
    const int gold = DataSource::getInstance()->getGameUser()->getGold();
    DataSource::getInstance()->getGameUser()->addGold(37);
    // Discards the launch calls, so only the background ones are checked.
    platform.takeCalls();
    application.applicationDidEnterBackground();
    EXPECT_THAT(platform.takeCalls(), ::testing::Contains("cancelAllLocalNotifications"));
    // Destroying the data source makes the next getInstance load the player again, so the gold
    // shown comes from what was saved.
    DataSource::destroyInstance();
    EXPECT_EQ(DataSource::getInstance()->getGameUser()->getGold(), gold + 37);
    application.applicationWillEnterForeground();
    runFor(kStep);
    EXPECT_NE(director->getRunningScene(), nullptr) << "frames run again";
}

// Run as the first scene, as the application object runs it.
TEST_F(AppStartTest, DeveloperScreenWithOneResolutionStartsAtOnce) {
    // One supported class is set and applied before the screen is built.
    quoveras::QVResolutionHelper::getInstance()->setSupportedResolutions(
        __Array::createWithObject(quoveras::QVResolution::create(7)));
    AppDelegate::setupResolution();
    director->runWithScene(TestLayer::scene(false, true, false));
    runFor(kStep);
    auto* layer = layerOfRunningScene<TestLayer>();
    ASSERT_NE(layer, nullptr) << "the developer screen is the first scene";
    EXPECT_EQ(layer->getChildrenCount(), 0) << "no menu for a single resolution";
    // The next frame starts the game by itself, without a tap.
    runFor(kStep);
    EXPECT_NE(dynamic_cast<TransitionFade*>(director->getRunningScene()), nullptr) << "the game starts";
    // 0.6 s lets the fade end on the splash.
    runFor(0.6f);
    EXPECT_NE(layerOfRunningScene<SplashLayer>(), nullptr);
}

// On the phone classes the title is as wide as the window allows.
TEST_F(AppStartTest, DeveloperScreenTitleFitsTheWindow) {
    for (const int deviceClass : {7, 8}) {
        SCOPED_TRACE(deviceClass);
        const Size frame = quoveras::QVResolution::getSizeForKind(deviceClass);
        // The headless view is half the class size, while the frame-size source tells the helper
        // the full size so that it chooses this class.
        view->setFrameSize(frame.width / 2, frame.height / 2);
        quoveras::QVResolutionHelper::setFrameSizeSource([frame] { return frame; });
        // The helper is rebuilt so it reads the new source.
        quoveras::QVResolutionHelper::destroyInstance();
        AppDelegate::setupResolution();
        Scene* scene = TestLayer::scene(true, true, false);
        // The first pass runs a scene and later passes replace it.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        runFor(kStep);
        auto* layer = layerOfRunningScene<TestLayer>();
        ASSERT_NE(layer, nullptr);
        LabelTTF* title = layer->getTitle();
        ASSERT_NE(title, nullptr);
        const Rect box = title->getBoundingBox();
        const Size window = director->getWinSize();
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), window.width);
        // The title is shrunk only as far as the width needs, keeping more than 90% of the window
        // width.
        EXPECT_GT(box.size.width, window.width * 0.9f) << "shrunk no more than needed";
        EXPECT_LE(box.getMaxY(), window.height);
        screenshot("developer_start_screen_class" + std::to_string(deviceClass));
    }
    // The source is reset so later code reads the view again.
    quoveras::QVResolutionHelper::setFrameSizeSource(nullptr);
}

TEST_F(AppStartTest, DeveloperScreenOffersLanguagesAndOnlyWarnsOnLevelEdit) {
    AppDelegate::setupResolution();
    director->runWithScene(TestLayer::scene(true, true, true));
    runFor(kStep);
    auto* layer = layerOfRunningScene<TestLayer>();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getResolutionToggle(), nullptr);
    const auto& choices = layer->getResolutionToggle()->getSubItems();
    // The last choice is the automatic one, and it is selected at first.
    EXPECT_EQ(layer->getResolutionToggle()->getSelectedIndex(), choices.size() - 1) << "automatic by default";
    Scene* before = director->getRunningScene();
    // Level edit only warns, so after 0.1 s the same scene is still running.
    layer->onLevelEdit(nullptr);
    runFor(0.1f);
    EXPECT_EQ(director->getRunningScene(), before);
    // Starting with the chosen resolution reaches the splash within 0.6 s.
    layer->startWithResolution(nullptr);
    runFor(0.6f);
    EXPECT_NE(layerOfRunningScene<SplashLayer>(), nullptr);
}
