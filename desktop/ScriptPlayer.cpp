/*
 * Turns script text into time-ordered ScriptEvents and plays them. loadScript reads the file
 * through readRegularFile, bounded by kMaxScriptBytes, then hands the text to parseScript, which
 * turns each line into an event through parseLine and stops at the first bad line. ScriptPlayer
 * keeps the sorted events and an index, _next, of the first one not yet delivered. Each call to
 * deliverUntil moves that index past every due event, so each event is delivered once and in
 * order; nextEventSeconds tells the caller when the next one falls due.
 */
#include "desktop/ScriptPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include "desktop/RegularFileText.h"

USING_NS_CC;

namespace {

using Kind = ScriptEvent::Kind;
using KeyCode = EventKeyboard::KeyCode;
using WindowEvent = Application::WindowEvent;

// The one finger of a script.
constexpr intptr_t kTouchId = 0;
// Hours of input; a device or a file that never ends is refused rather than read until memory runs out.
constexpr size_t kMaxScriptBytes = 4 << 20;

const std::map<std::string, Kind> kTouchWords = {
    {"down", Kind::TOUCH_DOWN}, {"move", Kind::TOUCH_MOVE}, {"up", Kind::TOUCH_UP}, {"tap", Kind::TAP}};
const std::map<std::string, Kind> kKeyWords = {
    {"key", Kind::KEY_PRESS}, {"keydown", Kind::KEY_DOWN}, {"keyup", Kind::KEY_UP}};
const std::map<std::string, KeyCode> kKeyNames = {{"back", KeyCode::KEY_BACK}, {"menu", KeyCode::KEY_MENU}};
const std::map<std::string, WindowEvent> kWindowEvents = {{"focus-lost", WindowEvent::FOCUS_LOST},
                                                          {"focus-gained", WindowEvent::FOCUS_GAINED},
                                                          {"minimize", WindowEvent::MINIMIZED},
                                                          {"restore", WindowEvent::RESTORED},
                                                          {"close", WindowEvent::CLOSE_REQUESTED}};

// The whole word must be the number. "1e999" sets ERANGE and "inf" is not finite, so both are
// refused.
bool readNumber(const std::string& word, double* value) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(*value);
}

// Reads one non-blank, non-comment line into an event; returns what is wrong, or "".
std::string parseLine(const std::string& line, ScriptEvent* event) {
    // Every word counts, so a line with extra words, such as "1 tap 10 20 30", fails the size
    // checks below.
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.size() < 2) return "expected a time and an action";
    double seconds = 0.0;
    // A negative time is refused; there is no time before the run starts.
    if (!readNumber(words[0], &seconds) || seconds < 0.0) return "bad time '" + words[0] + "'";
    event->seconds = seconds;
    const std::string& action = words[1];

    if (auto touch = kTouchWords.find(action); touch != kTouchWords.end()) {
        double x = 0.0, y = 0.0;
        if (words.size() != 4 || !readNumber(words[2], &x) || !readNumber(words[3], &y))
            return "'" + action + "' takes the x and y of a window point";
        event->kind = touch->second;
        event->x = static_cast<float>(x);
        event->y = static_cast<float>(y);
        return "";
    }
    if (auto key = kKeyWords.find(action); key != kKeyWords.end()) {
        // A missing or extra word is treated like an unknown key name and gets the same message.
        auto name = words.size() == 3 ? kKeyNames.find(words[2]) : kKeyNames.end();
        if (name == kKeyNames.end()) return "'" + action + "' takes a key name: back or menu";
        event->kind = key->second;
        event->key = name->second;
        return "";
    }
    if (action == "event") {
        auto name = words.size() == 3 ? kWindowEvents.find(words[2]) : kWindowEvents.end();
        if (name == kWindowEvents.end())
            return "'event' takes one of focus-lost, focus-gained, minimize, restore, close";
        event->kind = Kind::WINDOW;
        event->windowEvent = name->second;
        return "";
    }
    if (action == "kill") {
        if (words.size() != 2) return "'kill' takes nothing after it";
        event->kind = Kind::KILL;
        return "";
    }
    return "unknown action '" + action + "'";
}

// The whole text of a regular file of at most kMaxScriptBytes, or what is wrong with it.
std::string readScriptText(const std::string& path, std::string* text) {
    RegularFileText file = readRegularFile(path, kMaxScriptBytes);
    switch (file.outcome) {
    case RegularFileText::Outcome::READ:
        *text = std::move(file.text);
        return "";
    case RegularFileText::Outcome::FOLDER:
        return "a folder, not a file";
    case RegularFileText::Outcome::NOT_REGULAR:
        return "not a regular file";
    case RegularFileText::Outcome::TOO_LARGE:
        return "larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
    case RegularFileText::Outcome::MISSING:
    case RegularFileText::Outcome::FAILED:
        break;
    }
    return file.error;
}

} // namespace

ScriptParseResult parseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // A '#' anywhere starts a comment. A line left blank, or holding only spaces, tabs or the
        // '\r' of CRLF, is skipped, while number still counts it, so errors give the file's own
        // line numbers.
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ScriptEvent event;
        if (std::string problem = parseLine(line, &event); !problem.empty()) {
            result.error = "line " + std::to_string(number) + ": " + problem;
            // On error no events are returned, so a broken script plays nothing at all.
            result.events.clear();
            return result;
        }
        result.events.push_back(event);
    }
    // The script's lines may come in any order of time; the stable sort keeps lines of equal times
    // in the order written.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.seconds < b.seconds; });
    return result;
}

ScriptParseResult loadScript(const std::string& path) {
    ScriptParseResult result;
    std::string text;
    if (std::string problem = readScriptText(path, &text); !problem.empty()) {
        result.error = "cannot read the script " + path + ": " + problem;
        return result;
    }
    result = parseScript(text);
    if (!result.ok()) result.error = path + ": " + result.error;
    return result;
}

void ScriptPlayer::deliverUntil(double gameSeconds, GLView* view, Application* application) {
    // The 1e-6 slack still delivers an event when the game time falls a rounding error short of
    // it. One call may deliver several events, including a TAP and the KILL after it.
    while (_next < _events.size() && _events[_next].seconds <= gameSeconds + 1e-6)
        deliver(_events[_next++], view, application);
}

double ScriptPlayer::nextEventSeconds() const {
    // _events[_next] may be read only while an event is left; otherwise the answer is infinity.
    return isFinished() ? std::numeric_limits<double>::infinity() : _events[_next].seconds;
}

void ScriptPlayer::deliver(const ScriptEvent& event, GLView* view, Application* application) {
    // The handlers take arrays; each array here holds one entry, and every touch uses the same id,
    // so down, move and up form one finger's path.
    intptr_t ids[] = {kTouchId};
    float xs[] = {event.x};
    float ys[] = {event.y};
    switch (event.kind) {
    case Kind::TOUCH_DOWN:
        view->handleTouchesBegin(1, ids, xs, ys);
        break;
    case Kind::TOUCH_MOVE:
        view->handleTouchesMove(1, ids, xs, ys);
        break;
    case Kind::TOUCH_UP:
        view->handleTouchesEnd(1, ids, xs, ys);
        break;
    // A TAP presses and lifts at one point within a single call, with no frame between the two.
    case Kind::TAP:
        view->handleTouchesBegin(1, ids, xs, ys);
        view->handleTouchesEnd(1, ids, xs, ys);
        break;
    case Kind::KEY_DOWN:
        view->handleKeyEvent(event.key, true);
        break;
    case Kind::KEY_UP:
        view->handleKeyEvent(event.key, false);
        break;
    case Kind::KEY_PRESS:
        view->handleKeyEvent(event.key, true);
        view->handleKeyEvent(event.key, false);
        break;
    case Kind::WINDOW:
        if (application) application->handleWindowEvent(event.windowEvent);
        break;
    case Kind::KILL:
        if (_beforeKill) _beforeKill();
        ::kill(::getpid(), SIGKILL);
        break;
    }
}
