#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "game/model/Random.h"
#include "game/records/DataSource.h"
#include "platform/FrameStats.h"
#include "platform/LaunchOptions.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/online/QVSocialRequest.h"
#include "shell/NativeBridgeDesktop.h"
#include "shell/StartupStandIn.h"

USING_NS_CC;

namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;

// Runs an empty scene until the game's own application object takes over.
class EmptyApplication : public Application {
public:
    explicit EmptyApplication(const Size& frameSize) : _frameSize(frameSize) {}

    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        if (!director->getOpenGLView()) director->setOpenGLView(GLViewHeadless::create(_frameSize));
        director->setAnimationInterval(1.0f / 60.0f);
        director->runWithScene(Scene::create());
        runStartupStandIn();
        return true;
    }
    void applicationDidEnterBackground() override {
        Director::getInstance()->stopAnimation();
        DataSource::saveShared();
    }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }

private:
    Size _frameSize;
};

void noteUnavailable(const LaunchOptions& options) {
    auto note = [](const char* what) {
        std::fprintf(stderr, "kelvor: %s is not available yet; ignored\n", what);
    };
    if (!options.headless) std::fputs("kelvor: there is no window yet; running headless\n", stderr);
    if (!options.scriptFile.empty()) note("--script");
    if (!options.screenshots.empty()) note("--screenshot");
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
    noteUnavailable(options);

    // The game draws from rand() throughout; one seed per run makes a run repeatable.
    seedRandom(options.seed.value_or(static_cast<unsigned int>(std::time(nullptr))));
    if (!options.dataDir.empty()) FileUtils::getInstance()->setWritablePath(options.dataDir);
    if (!options.language.empty()) Application::setLocaleOverride(options.language);
    QVSocialRequest::setDefaultUrl(options.configUrl);
    if (const char* saveKey = std::getenv("KELVOR_SAVE_KEY"); saveKey && *saveKey)
        quoveras::QVKeyedArchiver::setDefaultKey(saveKey);

    Size frameSize(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
    NativeBridgeDesktop platform(frameSize.width, frameSize.height);
    NativeBridgeIOS::setPlatform(&platform);

    EmptyApplication application(frameSize);
    Application::RunOptions run;
    run.fixedStep = kHeadlessStep;
    run.maxFrames = options.frames;
    run.maxSeconds = options.seconds;
    run.collectFrameTimes = options.stats;
    application.setRunOptions(run);
    int status = application.run();
    DataSource::saveShared();
    NativeBridgeIOS::setPlatform(nullptr);
    if (options.stats) {
        std::printf("kelvor: %s\n",
                    formatFrameStats(application.getFramesRun(), application.getGameSecondsRun(),
                                     application.getFrameTimes())
                        .c_str());
    }
    return status;
}
