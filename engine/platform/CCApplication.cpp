/*
 * Runs the desktop game loop and the platform services of the one Application. Each pass of run()
 * runs a Director frame, polls the window, turns a quit signal into a close request, and advances
 * game time by the fixed step or by the Director's delta. In real time the pass then sleeps until
 * the next interval or, when nothing moves, until input or the nearest due time. Locale calls read
 * the override or the environment and map its language part to a LanguageType. Window events pass
 * a repeat filter, then go to the handler or the default life-cycle calls; a close request sets
 * the flag that ends the loop.
 */
#include "platform/CCApplication.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>
#include <unordered_map>

#include "base/CCDirector.h"
#include "base/ccMacros.h"
#include "platform/CCGLView.h"
#include "platform/QuitSignals.h"

extern char** environ;

NS_CC_BEGIN

namespace {

// Set by the constructor, cleared by the destructor only while it still points at that object,
// returned by getInstance.
Application* s_sharedApplication = nullptr;

bool startsWith(const std::string& text, const char* prefix) {
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

// Starts the desktop's opener with an argument vector (no shell) and reaps it in the background.
bool spawnOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    // posix_spawnp takes non-const char*, so local copies give writable buffers that outlive the
    // call.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The detached wait reaps the child so it does not stay a zombie; true means only that the
    // opener started, not how it exited.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

// A sleep while nothing moves ends at least this often, should a wake-up ever go amiss.
constexpr double kLongestIdleSleep = 1.0;

} // namespace

Application::Application() {
    CCASSERT(s_sharedApplication == nullptr, "only one application may exist");
    s_sharedApplication = this;
}

Application::~Application() {
    if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

Application* Application::getInstance() {
    return s_sharedApplication;
}

int Application::run() {
    const QuitSignals quitSignals;
    initGLContextAttrs();
    // A launch that fails ends the run with 1 before any view is looked for.
    if (!applicationDidFinishLaunching()) return 1;

    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        CCLOGERROR("the application set no view to run in");
        return 1;
    }
    // Held until release below, so the view outlives the loop and the Director's final end.
    view->retain();
    const float step = _runOptions.fixedStep;
    // Each frame's delta is then exactly step, which keeps headless runs repeatable.
    if (step > 0.0f) director->setClock([step] { return step; });

    using clock = std::chrono::steady_clock;
    double gameTime = 0.0;
    _framesRun = 0;
    _frameTimes.clear();
    _quitRequested = false;
    // The 1e-6 lets a sum of steps that rounding leaves just short of maxSeconds still count as
    // reaching it, so no extra frame runs.
    auto limitReached = [&] {
        return (_runOptions.maxFrames > 0 && _framesRun >= _runOptions.maxFrames) ||
               (_runOptions.maxSeconds > 0.0 && gameTime + 1e-6 >= _runOptions.maxSeconds);
    };
    // A signal noted during start-up closes before the first frame.
    if (QuitSignals::take()) handleWindowEvent(WindowEvent::CLOSE_REQUESTED);
    while (!view->windowShouldClose() && !_quitRequested && !limitReached()) {
        // Without a hook the wish is infinity and never shortens the idle wait.
        const double hookWants =
            _frameHook ? _frameHook(_framesRun, gameTime) : std::numeric_limits<double>::infinity();
        const auto frameStart = clock::now();
        // Compared after mainLoop to tell whether the Director really ran a frame.
        const unsigned int framesBefore = director->getTotalFrames();
        director->mainLoop();
        view->pollEvents();
        // Checked after polling, so a signal that arrives during a frame closes before the next
        // one.
        if (QuitSignals::take()) handleWindowEvent(WindowEvent::CLOSE_REQUESTED);
        const auto frameEnd = clock::now();
        ++_framesRun;
        if (_runOptions.collectFrameTimes) {
            _frameTimes.push_back(std::chrono::duration<float, std::milli>(frameEnd - frameStart).count());
        }
        if (step > 0.0f) {
            gameTime += step;
        } else {
            // A director that ended ran no frame and so let no time pass.
            if (director->getTotalFrames() != framesBefore) gameTime += director->getDeltaTime();
            // The wait is measured to the nearest wish: gameTime 2.0, hook wants 2.5, maxSeconds
            // 10 gives hookIdle 0.5.
            const double limitWants = _runOptions.maxSeconds > 0.0 ? _runOptions.maxSeconds
                                                                   : std::numeric_limits<double>::infinity();
            // Closing stopped everything that moves: the wait would last its longest for nothing.
            if (!_quitRequested) waitForNextFrame(frameStart, std::min(hookWants, limitWants) - gameTime);
        }
    }
    _gameSecondsRun = gameTime;
    // Skipped when the GL context is gone.
    if (view->isOpenGLReady()) {
        director->end();
        director->mainLoop();
    }
    view->release();
    return 0;
}

void Application::waitForNextFrame(std::chrono::steady_clock::time_point frameStart, double hookIdle) {
    Director* director = Director::getInstance();
    // Capped at kLongestIdleSleep; a hook time already passed makes hookIdle negative and so falls
    // into the short sleep.
    const double idle = std::min({static_cast<double>(director->getIdleTime()), hookIdle, kLongestIdleSleep});
    const double interval = _animationInterval;
    if (idle <= interval) {
        // With an interval of 16.7 ms and a 5 ms frame this sleeps about 11.7 ms; a frame longer
        // than the interval sleeps not at all.
        std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(interval));
        return;
    }
    // Nothing moves: the next frame comes with the next input or when something is due.
    director->allowLongFrame(static_cast<float>(idle + interval));
    GLView* view = director->getOpenGLView();
    const auto deadline = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(idle));
    // Without a view there is no wait and the next frame comes at once.
    if (view) view->waitForEvents(deadline);
}

// ---- language ----

std::string Application::getLocale() {
    // An empty variable is skipped: LC_ALL="" with LANG="de_DE.UTF-8" gives "de_DE.UTF-8".
    if (!s_localeOverride.empty()) return s_localeOverride;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

std::string Application::languageCodeFromLocale(const std::string& locale) {
    // Cut at the first separator: "zh_TW.UTF-8" gives "zh", and "C.UTF-8" gives "c", which maps to
    // "en"; no separator keeps the whole string.
    std::string code = locale.substr(0, locale.find_first_of("_-.@"));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

LanguageType Application::languageTypeFromLocale(const std::string& locale) {
    static const std::unordered_map<std::string, LanguageType> kLanguages = {
        {"en", LanguageType::ENGLISH},   {"zh", LanguageType::CHINESE},    {"fr", LanguageType::FRENCH},
        {"it", LanguageType::ITALIAN},   {"de", LanguageType::GERMAN},     {"es", LanguageType::SPANISH},
        {"nl", LanguageType::DUTCH},     {"ru", LanguageType::RUSSIAN},    {"ko", LanguageType::KOREAN},
        {"ja", LanguageType::JAPANESE},  {"hu", LanguageType::HUNGARIAN},  {"pt", LanguageType::PORTUGUESE},
        {"ar", LanguageType::ARABIC},    {"nb", LanguageType::NORWEGIAN},  {"pl", LanguageType::POLISH},
        {"tr", LanguageType::TURKISH},   {"uk", LanguageType::UKRAINIAN},  {"ro", LanguageType::ROMANIAN},
        {"bg", LanguageType::BULGARIAN}, {"be", LanguageType::BELARUSIAN}, {"vi", LanguageType::VIETNAMESE},
        {"th", LanguageType::THAI},
    };
    auto it = kLanguages.find(languageCodeFromLocale(locale));
    // Unknown codes fall back to English: "sv_SE" and "no_NO" both give ENGLISH, since only "nb"
    // is listed.
    return it == kLanguages.end() ? LanguageType::ENGLISH : it->second;
}

LanguageType Application::getCurrentLanguage() {
    return languageTypeFromLocale(getLocale());
}

const char* Application::getCurrentLanguageCode() {
    // Kept in a member so the returned pointer stays valid until the next call.
    _languageCode = languageCodeFromLocale(getLocale());
    return _languageCode.c_str();
}

// ---- platform services ----

bool Application::openURL(const std::string& url) {
    // A handler replaces the scheme check as well.
    if (_openURLHandler) return _openURLHandler(url);
    // Only web and mail addresses: anything else (a file, an option-like word) is not ours to open.
    if (!startsWith(url, "http://") && !startsWith(url, "https://") && !startsWith(url, "mailto:")) {
        CCLOGERROR("refusing to open \"%s\": not a web or mail address", url.c_str());
        return false;
    }
    return spawnOpener(url);
}

// ---- window events ----

bool Application::isWindowEventRepeated(WindowEvent event) {
    switch (event) {
    case WindowEvent::FOCUS_LOST:
    case WindowEvent::FOCUS_GAINED: {
        const bool focused = event == WindowEvent::FOCUS_GAINED;
        // _focused starts true and _minimized false, so a first FOCUS_GAINED or RESTORED is
        // dropped.
        if (focused == _focused) return true;
        _focused = focused;
        return false;
    }
    case WindowEvent::MINIMIZED:
    case WindowEvent::RESTORED: {
        const bool minimized = event == WindowEvent::MINIMIZED;
        if (minimized == _minimized) return true;
        _minimized = minimized;
        return false;
    }
    case WindowEvent::CLOSE_REQUESTED:
        // Close requests are never filtered as repeats.
        return false;
    }
    return false;
}

void Application::handleWindowEvent(WindowEvent event) {
    if (isWindowEventRepeated(event)) return;
    if (_windowEventHandler) {
        _windowEventHandler(event);
    } else {
        handleWindowEventByDefault(event);
    }
    // Set after the handler, whichever one ran, so it always sees the close before the loop ends.
    if (event == WindowEvent::CLOSE_REQUESTED) _quitRequested = true;
}

void Application::handleWindowEventByDefault(WindowEvent event) {
    switch (event) {
    case WindowEvent::MINIMIZED:
    case WindowEvent::CLOSE_REQUESTED:
        // A close takes the background path too, so the game saves before run() returns.
        applicationDidEnterBackground();
        break;
    case WindowEvent::RESTORED:
        applicationWillEnterForeground();
        break;
    case WindowEvent::FOCUS_LOST:
    case WindowEvent::FOCUS_GAINED:
        break;
    }
}

NS_CC_END
