#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/CCApplicationProtocol.h"

NS_CC_BEGIN

// The desktop application: the game's AppDelegate derives from it.
//
// run() launches the game and drives Director::mainLoop until the view closes, a window close is
// requested, or a frame or time limit of the RunOptions is reached; then it ends the Director.
// Game time is the Director's own: headless, a fixed step per frame; in real time, the frames' time
// as the Director counts it, so a loaded machine's slow frames slow it as they slow the game. In
// real time, frames come once per animation interval while anything moves; while nothing does,
// the loop sleeps until input, work from another thread, the next timer or the next frame the hook
// asked for.
//
// Locale: the device language comes from the environment (LC_ALL, then LC_MESSAGES, then LANG),
// unless setLocaleOverride gave one (the --language option). Locales read like "zh_TW.UTF-8",
// "pt-BR" or "th"; "C", "POSIX" or none is English.
//
// Window events: the desktop's stand-ins for a phone's life-cycle calls. The window (or a test
// script) reports them with handleWindowEvent; repeated reports of the same state are dropped. The
// shell installs a handler to act as the phone's application delegate would; without one,
// MINIMIZED and RESTORED call applicationDidEnterBackground and applicationWillEnterForeground, and
// the focus changes do nothing. CLOSE_REQUESTED goes to the handler (by default it enters the
// background, so the game saves) and then ends run(). A quit signal (QuitSignals) counts as a close
// request; one noted before run() closes it before its first frame.
class Application : public ApplicationProtocol {
public:
    enum class WindowEvent { FOCUS_LOST, FOCUS_GAINED, MINIMIZED, RESTORED, CLOSE_REQUESTED };
    using WindowEventHandler = std::function<void(WindowEvent)>;
    using OpenURLHandler = std::function<bool(const std::string&)>;
    // Called by run() before each frame with the frame's index and the game time it will show;
    // returns the game time of the next frame it needs (infinity: none).
    using FrameHook = std::function<double(long frame, double gameSeconds)>;

    struct RunOptions {
        // Above 0: frames run back to back, each advancing game time by this step (headless, repeatable).
        // 0: real time, one frame per animation interval.
        float fixedStep = 0.0f;
        // 0 means no limit. Seconds are game time.
        long maxFrames = 0;
        double maxSeconds = 0.0;
        bool collectFrameTimes = false;
    };

    Application();
    ~Application() override;

    // Null when no application exists (tests that drive the Director themselves).
    static Application* getInstance();

    int run();
    void setRunOptions(const RunOptions& options) { _runOptions = options; }
    long getFramesRun() const { return _framesRun; }
    double getGameSecondsRun() const { return _gameSecondsRun; }
    // Wall-clock milliseconds of every frame of the last run, when collected.
    const std::vector<float>& getFrameTimes() const { return _frameTimes; }
    void setFrameHook(FrameHook hook) { _frameHook = std::move(hook); }

    void setAnimationInterval(float interval) override { _animationInterval = interval; }
    LanguageType getCurrentLanguage() override;
    const char* getCurrentLanguageCode() override;
    Platform getTargetPlatform() override { return Platform::OS_LINUX; }
    // Opens http, https and mailto addresses with the desktop's opener; refuses anything else.
    bool openURL(const std::string& url) override;
    // Replaces the desktop's opener (tests, headless runs).
    void setOpenURLHandler(OpenURLHandler handler) { _openURLHandler = std::move(handler); }

    static void setLocaleOverride(const std::string& locale) { s_localeOverride = locale; }
    static std::string getLocale();
    static LanguageType languageTypeFromLocale(const std::string& locale);
    // The lower-case language part of a locale ("zh" for "zh_TW.UTF-8"), "en" when there is none.
    static std::string languageCodeFromLocale(const std::string& locale);

    void setWindowEventHandler(WindowEventHandler handler) { _windowEventHandler = std::move(handler); }
    void handleWindowEvent(WindowEvent event);

protected:
    float _animationInterval = 1.0f / 60.0f;

private:
    void waitForNextFrame(std::chrono::steady_clock::time_point frameStart, double hookIdle);
    void handleWindowEventByDefault(WindowEvent event);
    bool isWindowEventRepeated(WindowEvent event);

    static inline std::string s_localeOverride;

    RunOptions _runOptions;
    long _framesRun = 0;
    double _gameSecondsRun = 0.0;
    std::vector<float> _frameTimes;
    bool _quitRequested = false;
    bool _focused = true;
    bool _minimized = false;
    std::string _languageCode;
    WindowEventHandler _windowEventHandler;
    OpenURLHandler _openURLHandler;
    FrameHook _frameHook;
};

NS_CC_END
