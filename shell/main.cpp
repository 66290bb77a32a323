#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "desktop/DataFolderLock.h"
#include "desktop/FrameStats.h"
#include "desktop/LaunchOptions.h"
#include "desktop/ScriptPlayer.h"
#include "game/model/Random.h"
#include "game/records/DataSource.h"
#include "platform/QuitSignals.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "renderer/FrameRecording.h"
#include "renderer/SDLRenderDevice.h"
#include "screens/app/AppDelegate.h"
#include "services/online/QVSocialRequest.h"
#include "shell/AppController.h"
#include "shell/MainThread.h"

USING_NS_CC;

namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;

// The engine application: one for the whole run.
AppDelegate application;

// Takes the screenshots asked for on the command line: each is the first frame drawn at or after
// its game time. The player names their paths, so a pipe or a device may take them.
class Screenshots {
public:
    Screenshots(std::vector<ScreenshotRequest> requests, GLViewImpl* view)
        : _pending(std::move(requests)), _view(view) {
        std::stable_sort(
            _pending.begin(), _pending.end(),
            [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.seconds < b.seconds; });
    }

    void atFrame(double gameSeconds) {
        if (!isDue(gameSeconds)) return;
        // The game's time is not the wall clock's: a picture shows what is on disk at its time,
        // however slow the disk.
        DataSource::finishWrites();
        while (isDue(gameSeconds)) {
            const std::string& given = _pending.front().path;
            // A relative path needs the working folder, which may have been removed since the start.
            std::error_code error;
            const std::string path = std::filesystem::absolute(given, error).string();
            if (error) {
                std::fprintf(stderr, "kelvor: cannot save the screen to %s: %s\n", given.c_str(),
                             error.message().c_str());
                _failed = true;
            } else {
                _view->captureNextFrame(
                    path, [this](bool saved, const std::string&) { _failed |= !saved; },
                    FileUtils::WriteTarget::NAMED_BY_USER);
            }
            _pending.erase(_pending.begin());
        }
    }

    bool isDue(double gameSeconds) const {
        return !_pending.empty() && _pending.front().seconds <= gameSeconds + 1e-6;
    }

    // The game time of the next screenshot; infinity when none is left.
    double nextSeconds() const {
        return _pending.empty() ? std::numeric_limits<double>::infinity() : _pending.front().seconds;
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
    GLViewImpl* _view;
    bool _failed = false;
};

// False when another copy of the game plays on the data folder: this one must leave it alone.
bool playsOnItsOwn(const DataFolderLock& lock, const std::string& folder) {
    switch (lock.getState()) {
    case DataFolderLock::State::HELD:
        return true;
    case DataFolderLock::State::TAKEN_ELSEWHERE:
        std::fprintf(stderr, "kelvor: the game is already running with the data folder %s\n", folder.c_str());
        return false;
    case DataFolderLock::State::UNAVAILABLE:
        // Unlocked, a second copy started on the folder could save over this one's progress, or
        // this one over the second's: nothing is written there, and the window tells the player.
        // (A folder that cannot be written tells so itself.)
        if (!lock.getProblem().empty()) {
            const std::string why =
                "the data folder " + folder + " cannot be locked (" + lock.getProblem() + ")";
            DataSource::refuseSaving(DataSource::SavingStop::UNLOCKED_FOLDER, why);
        }
        return true;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // From the first instant: a quit signal at any moment of the start ends the run as one in play.
    const QuitSignals quitSignals;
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
    // Held to the end of the run, past the last save.
    const std::string dataFolder = FileUtils::getInstance()->getWritablePath();
    const DataFolderLock dataFolderLock(dataFolder);
    if (!playsOnItsOwn(dataFolderLock, dataFolder)) return 1;
    // Before the platform keeps its answers there: beside a save that cannot be read, or in a
    // folder that cannot take one, they hold for the run only.
    DataSource::checkSavingPlace();
    if (!options.language.empty()) Application::setLocaleOverride(options.language);
    QVSocialRequest::setDefaultUrl(options.configUrl);
    if (const char* saveKey = std::getenv("KELVOR_SAVE_KEY"); saveKey && *saveKey)
        quoveras::QVKeyedArchiver::setDefaultKey(saveKey);

    MainThread::remember();
    AppController* controller = AppController::sharedAppDelegate();
    if (!controller->applicationDidFinishLaunchingWithOptions(options)) return 1;
    GLViewImpl* view = controller->getWindow();
    // Told with the statistics: a window's GPU may differ from the one asked for.
    const std::string renderer = view->getDevice() ? view->getDevice()->getName() : "";

    Application::RunOptions run;
    run.fixedStep = options.headless || options.fixedStep ? kHeadlessStep : 0.0f;
    run.maxFrames = options.frames;
    run.maxSeconds = options.seconds;
    run.collectFrameTimes = options.stats;
    application.setRunOptions(run);
    Screenshots screenshots(options.screenshots, view);
    view->setDrawsOnlyCaptures(options.drawOnlyScreenshots);
    bool recordFailed = false;
    ScriptPlayer player(std::move(script.events), [] { DataSource::finishWrites(); });
    bool recorded = !options.recordFrame;
    application.setFrameHook([&](long, double gameSeconds) {
        player.deliverUntil(gameSeconds, view, &application);
        screenshots.atFrame(gameSeconds);
        if (!recorded && gameSeconds + 1e-6 >= options.recordFrame->seconds) {
            recorded = true;
            std::string error;
            if (!recordFrame(*view->getRenderer(), options.recordFrame->path, &error)) {
                std::fprintf(stderr, "kelvor: cannot record the frame: %s\n", error.c_str());
                recordFailed = true;
            }
        }
        const double recordAt =
            recorded ? std::numeric_limits<double>::infinity() : options.recordFrame->seconds;
        return std::min({player.nextEventSeconds(), screenshots.nextSeconds(), recordAt});
    });

    int status = controller->run();
    if (recordFailed && status == 0) status = 1;
    // A run that ended on a limit, not by closing the window, saves too.
    DataSource::saveShared();
    if (!screenshots.allTaken(application.getGameSecondsRun()) && status == 0) status = 1;
    if (options.stats) {
        std::printf("kelvor: %s, renderer %s\n",
                    formatFrameStats(application.getFramesRun(), static_cast<long>(view->getFramesDrawn()),
                                     application.getGameSecondsRun(), application.getFrameTimes())
                        .c_str(),
                    renderer.c_str());
    }
    controller->shutdown();
    return status;
}
