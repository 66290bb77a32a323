#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"

// Timed input for headless runs and tests: touches, keys and life-cycle events read from a script
// (format: docs/script-format.md) and handed to the view and the application at their game times.
struct ScriptEvent {
    // KILL ends the program on the spot, as SIGKILL does: at a game time, so a test can end a run
    // where a crash or a power cut would, the same way every time.
    enum class Kind { TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP, TAP, KEY_DOWN, KEY_UP, KEY_PRESS, WINDOW, KILL };

    double seconds = 0.0;
    Kind kind = Kind::TAP;
    // Window pixels from the top-left corner, as a mouse gives them.
    float x = 0.0f;
    float y = 0.0f;
    cocos2d::EventKeyboard::KeyCode key = cocos2d::EventKeyboard::KeyCode::KEY_NONE;
    cocos2d::Application::WindowEvent windowEvent = cocos2d::Application::WindowEvent::FOCUS_LOST;
};

struct ScriptParseResult {
    // In order of time; events of one time keep the script's order.
    std::vector<ScriptEvent> events;
    // Empty when the script was valid; otherwise the first problem, with its line number.
    std::string error;
    bool ok() const { return error.empty(); }
};

ScriptParseResult parseScript(const std::string& text);
// The script must be a regular file of at most 4 MiB; anything else is an error, found without
// waiting on a pipe.
ScriptParseResult loadScript(const std::string& path);

class ScriptPlayer {
public:
    // beforeKill runs just before a scripted kill: headless, game time runs ahead of the wall clock,
    // so what the program had handed over by then must be given the time a real run would have had.
    explicit ScriptPlayer(std::vector<ScriptEvent> events, std::function<void()> beforeKill = {})
        : _events(std::move(events)), _beforeKill(std::move(beforeKill)) {}

    // Delivers every event due at or before gameSeconds: touches and keys to the view, life-cycle
    // events to the application (skipped when there is none).
    void deliverUntil(double gameSeconds, cocos2d::GLView* view, cocos2d::Application* application);
    bool isFinished() const { return _next == _events.size(); }
    // The game time of the next event; infinity when none is left.
    double nextEventSeconds() const;

private:
    void deliver(const ScriptEvent& event, cocos2d::GLView* view, cocos2d::Application* application);

    std::vector<ScriptEvent> _events;
    std::function<void()> _beforeKill;
    size_t _next = 0;
};
