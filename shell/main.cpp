#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "game/model/Random.h"
#include "game/play/GameLayer.h"
#include "game/records/DataSource.h"
#include "menus/mainmenu/MainMenuLayer.h"
#include "platform/FrameStats.h"
#include "platform/LaunchOptions.h"
#include "platform/ScriptPlayer.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/online/QVSocialRequest.h"
#include "shell/BoardStandIn.h"
#include "shell/NativeBridgeDesktop.h"
#include "shell/StartupStandIn.h"

USING_NS_CC;

namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;

// Opens on the play screen until the game's own application object and main menu take over.
class StandInApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        if (!director->getOpenGLView()) director->setOpenGLView(GLViewImpl::create("Kelvor"));
        setupStandInResolution();
        director->setAnimationInterval(1.0f / 60.0f);
        runStartupStandIn();
        GameLayer::setMainMenuSceneMaker([] { return MainMenuLayer::scene(false); });
        currentOrNewGame();
        director->runWithScene(GameLayer::scene());
        return true;
    }
    void applicationDidEnterBackground() override {
        Director::getInstance()->stopAnimation();
        DataSource::saveShared();
    }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};

// Takes the screenshots asked for on the command line: each is the first frame drawn at or after
// its game time.
class Screenshots {
public:
    explicit Screenshots(std::vector<ScreenshotRequest> requests) : _pending(std::move(requests)) {
        std::stable_sort(
            _pending.begin(), _pending.end(),
            [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.seconds < b.seconds; });
    }

    void atFrame(double gameSeconds) {
        while (!_pending.empty() && _pending.front().seconds <= gameSeconds + 1e-6) {
            const std::string path = std::filesystem::absolute(_pending.front().path).string();
            utils::captureScreen([this](bool saved, const std::string&) { _failed |= !saved; }, path);
            _pending.erase(_pending.begin());
        }
    }

    // False when a screenshot failed or its time never came.
    bool allTaken(double gameSecondsRun) const {
        for (const ScreenshotRequest& request : _pending) {
            std::fprintf(stderr, "kelvor: no screenshot at %.3f s for %s: the run ended at %.3f s\n",
                         request.seconds, request.path.c_str(), gameSecondsRun);
        }
        return _pending.empty() && !_failed;
    }

private:
    std::vector<ScreenshotRequest> _pending;
    bool _failed = false;
};

GLViewImpl* makeView(const LaunchOptions& options, const Size& frame) {
    if (options.headless) return GLViewImpl::createHeadless("Kelvor", frame);
    GLViewImpl* view = GLViewImpl::createWithRect("Kelvor", Rect(Vec2::ZERO, frame));
    if (!view)
        std::fputs("kelvor: cannot open a window (is there a display?); --headless runs without one\n",
                   stderr);
    return view;
}

} // namespace

int main(int argc, char** argv) {
    LaunchOptionsResult parsed =
        parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("KELVOR_CONFIG_URL"));
    if (!parsed.ok()) {
        std::fprintf(stderr, "kelvor: %s\nTry 'kelvor --help'.\n", parsed.error.c_str());
        return 2;
    }
    const LaunchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(launchOptionsUsage().c_str(), stdout);
        return 0;
    }
    ScriptParseResult script;
    if (!options.scriptFile.empty()) {
        script = loadScript(options.scriptFile);
        if (!script.ok()) {
            std::fprintf(stderr, "kelvor: %s\n", script.error.c_str());
            return 2;
        }
    }

    // The game draws from rand() throughout; one seed per run makes a run repeatable.
    seedRandom(options.seed.value_or(static_cast<unsigned int>(std::time(nullptr))));
    if (!options.dataDir.empty()) FileUtils::getInstance()->setWritablePath(options.dataDir);
    if (!options.language.empty()) Application::setLocaleOverride(options.language);
    QVSocialRequest::setDefaultUrl(options.configUrl);
    if (const char* saveKey = std::getenv("KELVOR_SAVE_KEY"); saveKey && *saveKey)
        quoveras::QVKeyedArchiver::setDefaultKey(saveKey);

    Size frameSize(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
    GLViewImpl* view = makeView(options, frameSize);
    if (!view) return 1;
    // Kept past the run, which ends the director and lets go of the view, for the statistics.
    view->retain();
    Director::getInstance()->setOpenGLView(view);
    NativeBridgeDesktop platform(frameSize.width, frameSize.height);
    NativeBridgeIOS::setPlatform(&platform);

    StandInApplication application;
    Application::RunOptions run;
    run.fixedStep = options.headless ? kHeadlessStep : 0.0f;
    run.maxFrames = options.frames;
    run.maxSeconds = options.seconds;
    run.collectFrameTimes = options.stats;
    application.setRunOptions(run);
    Screenshots screenshots(options.screenshots);
    ScriptPlayer player(std::move(script.events));
    application.setFrameHook([&](long, double gameSeconds) {
        player.deliverUntil(gameSeconds, view, &application);
        screenshots.atFrame(gameSeconds);
    });

    int status = application.run();
    DataSource::saveShared();
    NativeBridgeIOS::setPlatform(nullptr);
    if (!screenshots.allTaken(application.getGameSecondsRun()) && status == 0) status = 1;
    if (options.stats) {
        std::printf("kelvor: %s\n",
                    formatFrameStats(application.getFramesRun(), static_cast<long>(view->getFramesDrawn()),
                                     application.getGameSecondsRun(), application.getFrameTimes())
                        .c_str());
    }
    view->release();
    return status;
}
