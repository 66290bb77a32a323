#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <thread>

#include "engine_fixture.h"
#include "platform/QuitSignals.h"
#include "temp_dir.h"

USING_NS_CC;

namespace {

class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setOpenGLView(GLViewHeadless::create(Size(540, 960)));
        scene = Scene::create();
        scene->addChild(LoggingNode::create("root", &log));
        director->runWithScene(scene);
        return launch;
    }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }

    bool launch = true;
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// Whether the signal ends the program by default, so that a quit-signal watch takes it over.
bool isDefault(int signal) {
    struct sigaction handling {};
    return sigaction(signal, nullptr, &handling) == 0 && handling.sa_handler == SIG_DFL;
}

// A view to sleep in: in a window, or headless.
GLView* sleepingView(bool window) {
    return window ? static_cast<GLView*>(GLViewImpl::create("Kelvor"))
                  : static_cast<GLView*>(GLViewHeadless::create(Size(100, 100)));
}

// Runs wakeCheck(view, sleepUntil) on a headless view and on a window, each sleeping until a moment
// two hours away: a view that did not wake would sleep past the test's time limit, so the check
// only asks that the sleep ended before it.
template <typename WakeCheck> void onEachSleepingView(WakeCheck wakeCheck) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        Director* director = Director::getInstance();
        GLView* view = sleepingView(window);
        ASSERT_NE(view, nullptr);
        director->setOpenGLView(view);
        const auto sleepUntil = std::chrono::steady_clock::now() + std::chrono::hours(2);
        wakeCheck(view, sleepUntil);
        EXPECT_LT(std::chrono::steady_clock::now(), sleepUntil);
        director->end();
        director->mainLoop();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

} // namespace

TEST(Application, DeviceLanguageComesFromTheLocale) {
    struct Case {
        const char* locale;
        LanguageType type;
        const char* code;
    };
    const Case cases[] = {
        {"en_US.UTF-8", LanguageType::ENGLISH, "en"},
        {"zh_CN", LanguageType::CHINESE, "zh"},
        {"zh_TW.UTF-8", LanguageType::CHINESE, "zh"},
        {"zh-Hant", LanguageType::CHINESE, "zh"},
        {"ru_RU", LanguageType::RUSSIAN, "ru"},
        {"vi_VN", LanguageType::VIETNAMESE, "vi"},
        {"th_TH", LanguageType::THAI, "th"},
        {"pt_BR", LanguageType::PORTUGUESE, "pt"},
        {"de_DE@euro", LanguageType::GERMAN, "de"},
        {"id_ID", LanguageType::ENGLISH, "id"},
        {"C", LanguageType::ENGLISH, "en"},
        {"POSIX", LanguageType::ENGLISH, "en"},
        {"", LanguageType::ENGLISH, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Application::languageTypeFromLocale(c.locale), c.type);
        EXPECT_EQ(Application::languageCodeFromLocale(c.locale), c.code);
    }
    EXPECT_EQ(static_cast<int>(LanguageType::VIETNAMESE), 20);
    EXPECT_EQ(static_cast<int>(LanguageType::THAI), 21);
}

TEST(Application, LocaleFollowsThePosixPrecedenceUnlessOverridden) {
    ScopedEnv lang("LANG", "de_DE.UTF-8");
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv all("LC_ALL", nullptr);
    TestApp app;
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::GERMAN);
    {
        ScopedEnv set("LC_MESSAGES", "ru_RU.UTF-8");
        EXPECT_EQ(app.getCurrentLanguage(), LanguageType::RUSSIAN);
        ScopedEnv setAll("LC_ALL", "th_TH.UTF-8");
        EXPECT_EQ(app.getCurrentLanguage(), LanguageType::THAI);
        EXPECT_STREQ(app.getCurrentLanguageCode(), "th");
    }
    Application::setLocaleOverride("zh_TW");
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::CHINESE);
    EXPECT_EQ(Application::getLocale(), "zh_TW") << "the region stays readable for traditional script";
    Application::setLocaleOverride("");
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::GERMAN);
}

TEST(Application, RunDrivesTheDirectorUntilTheLimitThenEndsIt) {
    TestApp app;
    Application::RunOptions options;
    options.fixedStep = 1.0f / 60.0f;
    options.maxSeconds = 0.5;
    options.collectFrameTimes = true;
    app.setRunOptions(options);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.getFramesRun(), 30);
    EXPECT_EQ(app.getFrameTimes().size(), 30u);
    EXPECT_EQ(app.log,
              (std::vector<std::string>{"enter root", "finish root", "exit root", "cleanup root", "~root"}));
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(Application, AFailedLaunchEndsTheRun) {
    TestApp app;
    app.launch = false;
    EXPECT_EQ(app.run(), 1);
    Director::getInstance()->end();
    Director::getInstance()->mainLoop();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(Application, WindowEventsMapToTheLifeCycle) {
    TestApp app;
    using E = Application::WindowEvent;
    for (E event : {E::FOCUS_LOST, E::MINIMIZED, E::MINIMIZED, E::RESTORED, E::FOCUS_GAINED}) {
        app.handleWindowEvent(event);
    }
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "foreground"}));

    std::vector<E> seen;
    app.setWindowEventHandler([&seen](E event) { seen.push_back(event); });
    app.handleWindowEvent(E::FOCUS_LOST);
    app.handleWindowEvent(E::FOCUS_LOST);
    app.handleWindowEvent(E::CLOSE_REQUESTED);
    EXPECT_EQ(seen, (std::vector<E>{E::FOCUS_LOST, E::CLOSE_REQUESTED}));
}

TEST(Application, ACloseRequestSavesAndEndsTheRun) {
    TestApp app;
    Application::RunOptions options;
    options.fixedStep = 1.0f / 60.0f;
    options.maxFrames = 1000;
    app.setRunOptions(options);
    Director::getInstance()->getScheduler()->schedule(
        [&app](float) { app.handleWindowEvent(Application::WindowEvent::CLOSE_REQUESTED); }, &app, 0.0f, 0,
        0.1f, false, "close");
    EXPECT_EQ(app.run(), 0);
    EXPECT_LT(app.getFramesRun(), 20);
    EXPECT_EQ(app.log, (std::vector<std::string>{"enter root", "finish root", "background", "exit root",
                                                 "cleanup root", "~root"}));
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// A quit signal noted before the run, during the program's start, closes it as the window's close
// button would, before its first frame: the game saves and the run ends normally.
TEST(Application, AQuitSignalDuringTheStartClosesTheRunBeforeItsFirstFrame) {
    if (!isDefault(SIGTERM)) GTEST_SKIP() << "SIGTERM is not this program's to handle";
    const QuitSignals startOfTheProgram;
    ASSERT_EQ(std::raise(SIGTERM), 0);
    TestApp app;
    Application::RunOptions options;
    options.fixedStep = 1.0f / 60.0f;
    options.maxFrames = 1000;
    app.setRunOptions(options);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.getFramesRun(), 0);
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "cleanup root"})) << "the scene never entered";
    EXPECT_FALSE(QuitSignals::take()) << "taken by the run";
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// Quit signals are noted from the first watch's making to its end; one the parent ignores stays
// ignored and one handled otherwise stays so, and the earlier handlers come back at the end, not
// when a later watch goes.
TEST(Application, QuitSignalsAreNotedWhileWatchedAndTheEarlierHandlingComesBack) {
    static int otherwiseHandled = 0;
    struct sigaction ignored {
    }, other{}, before[2]{};
    ignored.sa_handler = SIG_IGN;
    other.sa_handler = [](int) { ++otherwiseHandled; };
    if (!isDefault(SIGTERM)) GTEST_SKIP() << "SIGTERM is not this program's to handle";
    sigaction(SIGHUP, &ignored, &before[0]);
    sigaction(SIGINT, &other, &before[1]);
    {
        const QuitSignals watch;
        { const QuitSignals later; }
        ASSERT_EQ(std::raise(SIGTERM), 0);
        std::raise(SIGHUP);
        std::raise(SIGINT);
        EXPECT_TRUE(QuitSignals::arrived());
        EXPECT_TRUE(QuitSignals::take());
        EXPECT_FALSE(QuitSignals::take()) << "taken once";
        EXPECT_EQ(otherwiseHandled, 1);
    }
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, other.sa_handler);
    sigaction(SIGHUP, &before[0], nullptr);
    sigaction(SIGINT, &before[1], nullptr);
}

TEST(Application, OpensOnlyWebAndMailAddresses) {
    TestApp app;
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", ""}) {
        EXPECT_FALSE(app.openURL(url)) << url;
    }
    std::string opened;
    app.setOpenURLHandler([&opened](const std::string& url) {
        opened = url;
        return true;
    });
    EXPECT_TRUE(app.openURL("https://example.org/terms"));
    EXPECT_EQ(opened, "https://example.org/terms");
}

// In real time a still game sleeps: it wakes for its timer, for the frame its hook asks for, and at
// its end, instead of running a frame every 1/60 s.
TEST(Application, InRealTimeAStillGameSleepsUntilSomethingIsDue) {
    TestApp app;
    Application::RunOptions options;
    options.maxSeconds = 1.5;
    app.setRunOptions(options);
    int fired = 0;
    std::vector<double> frames;
    app.setFrameHook([&](long frame, double seconds) {
        if (frame == 0) app.scene->scheduleOnce([&](float) { ++fired; }, 0.3f, "timer");
        frames.push_back(seconds);
        return seconds < 0.45 ? 0.45 : std::numeric_limits<double>::infinity();
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(fired, 1);
    EXPECT_LE(frames.size(), 10u) << "a frame every 1/60 s would make 90";
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](double s) { return s >= 0.45 && s < 1.0; }))
        << "the hook's frame comes when it asked, not at the end";
    EXPECT_GE(app.getGameSecondsRun(), 1.5);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// A sleeping view wakes when another thread hands over work, to the game's scheduler or to the
// platform's, which runs also under a paused game: headless and in a window.
TEST(Application, WorkFromAnotherThreadEndsTheSleep) {
    // Each view's run ends its director, and the schedulers with it: each is asked for anew.
    for (const auto scheduler : {&Director::getScheduler, &Director::getPlatformScheduler}) {
        onEachSleepingView([scheduler](GLView* view, auto sleepUntil) {
            Scheduler* working = (Director::getInstance()->*scheduler)();
            std::thread worker([working] { working->performFunctionInCocosThread([] {}); });
            view->waitForEvents(sleepUntil);
            worker.join();
            Director::getInstance()->mainLoop();
        });
    }
}

// A sleeping view wakes when a quit signal comes, which no handler can hand over as work: headless
// and in a window.
TEST(Application, AQuitSignalEndsTheSleep) {
    if (!isDefault(SIGTERM)) GTEST_SKIP() << "SIGTERM is not this program's to handle";
    const QuitSignals watch;
    onEachSleepingView([](GLView* view, auto sleepUntil) {
        std::thread signalling([] { ::kill(::getpid(), SIGTERM); });
        view->waitForEvents(sleepUntil);
        signalling.join();
        EXPECT_TRUE(QuitSignals::take());
    });
}
