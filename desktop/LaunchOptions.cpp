/*
 * Reads the command line into LaunchOptions. Each argument is either a flag, taken by setFlag, or
 * an option name found in the valueOptions table. That option's checker parses the value into the
 * options, or returns what was expected. The value follows '=' or is the next argument. The first
 * problem ends the parse and becomes the result's error; options read before it stay set. After
 * the loop come the rules between options and the config URL from the environment.
 */
#include "desktop/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <regex>

namespace {

// The same bound is written out in the --frame-size message; the two must change together.
constexpr int kMaxFrameSide = 16384;
// Longer values are refused before anything reads them: no path may be longer, and no other value
// needs as much.
constexpr size_t kMaxValueLength = PATH_MAX;
// Locale names are short; the bound also keeps the recursive regex match shallow.
constexpr size_t kMaxLocaleLength = 64;

// The whole text must be the number: no sign for an unsigned type, no spaces, no trailing bytes.
// Out of range fails too, so "4294967296" is refused for an unsigned int.
template <typename Number> bool parseInteger(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

bool parseSeconds(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars reads "inf" and "nan", which isfinite turns away. "2.5" and "1e3" pass; "2.5s"
    // stops short of the end and fails.
    return error == std::errc() && ptr == end && !text.empty() && std::isfinite(value) && value >= 0.0;
}

// "TIME:PATH" with a time in seconds and a path that is not empty.
bool parseTimedPath(const std::string& text, ScreenshotRequest& request) {
    // The first colon splits the text, so the path may hold colons: "2.5:a:b.png" gives 2.5 and
    // "a:b.png". A colon at the end would leave an empty path; a colon first leaves an empty time,
    // which parseSeconds refuses.
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size() ||
        !parseSeconds(text.substr(0, colon), request.seconds))
        return false;
    request.path = text.substr(colon + 1);
    return true;
}

// http:// or https:// and at least one more byte, none of them a space or a control character.
bool isWebAddress(const std::string& url) {
    const size_t schemeLength = url.starts_with("https://") ? 8 : url.starts_with("http://") ? 7 : 0;
    // The bytes are taken as unsigned char, so UTF-8 bytes (0x80 and up) pass, while space, every
    // byte below it, and DEL are refused.
    return schemeLength > 0 && url.size() > schemeLength &&
           std::none_of(url.begin() + static_cast<std::ptrdiff_t>(schemeLength), url.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool isLocaleName(const std::string& locale) {
    static const std::regex pattern(
        R"([A-Za-z]{2,3}([_-][A-Za-z0-9]{2,8})*(\.[A-Za-z0-9-]+)?(@[A-Za-z0-9]+)?)");
    // The length is tested first, so a long text never reaches the regex. "zh_TW" and
    // "en_US.UTF-8@euro" match; "e" and "english" do not.
    return locale.size() <= kMaxLocaleLength && std::regex_match(locale, pattern);
}

// What is wrong with a value's length, or "" when it is within the bound.
std::string tooLong(const std::string& name, const std::string& value) {
    if (value.size() <= kMaxValueLength) return "";
    return "the value of " + name + " is too long: " + std::to_string(value.size()) + " bytes, at most " +
           std::to_string(kMaxValueLength);
}

// Checks one option's value into the options; returns an error text or "".
using ValueOption = std::function<std::string(const std::string&, LaunchOptions&)>;

// A value out of a fixed list, stored in a text field of the options.
ValueOption oneOf(std::string LaunchOptions::*field, std::vector<std::string> allowed) {
    // The allowed list is copied into the closure. Matching is exact and case-sensitive. On a miss
    // the loop has run through every name, so the message lists all of them: "one of fill, empty,
    // fail".
    return [field, allowed](const std::string& v, LaunchOptions& o) -> std::string {
        std::string list;
        for (const std::string& name : allowed) {
            if (name == v) {
                o.*field = v;
                return "";
            }
            list += (list.empty() ? "" : ", ") + name;
        }
        return "one of " + list;
    };
}

const std::map<std::string, ValueOption>& valueOptions() {
    // The table is built once, on the first call, and keeps its entries for the rest of the run;
    // names are looked up exactly, after the argument has been split at '='.
    static const std::map<std::string, ValueOption> options = {
        {"--seed",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             unsigned int seed = 0;
             if (!parseInteger(v, seed)) return "a whole number from 0 to 4294967295";
             // Setting the optional, even to 0, marks the seed as given; without it the seed stays
             // unset.
             o.seed = seed;
             return "";
         }},
        {"--data-dir",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             if (v.empty()) return "a folder";
             o.dataDir = v;
             return "";
         }},
        {"--frames",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             // The parse writes o.frames directly; on any failure the returned text ends the whole
             // parse, so the value left there is not used as valid.
             if (!parseInteger(v, o.frames) || o.frames < 1) return "a whole number of frames above 0";
             return "";
         }},
        {"--seconds",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             // Zero parses, but is refused here, since a run of no time would end at once.
             if (!parseSeconds(v, o.seconds) || o.seconds <= 0.0) return "a number of seconds above 0";
             return "";
         }},
        {"--script",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             if (v.empty()) return "a file";
             o.scriptFile = v;
             return "";
         }},
        {"--screenshot",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             ScreenshotRequest request;
             if (!parseTimedPath(v, request))
                 return "TIME:PATH, the time in seconds (for example 2.5:shot.png)";
             // Each --screenshot adds a request, so several frames can be taken in one run.
             o.screenshots.push_back(request);
             return "";
         }},
        {"--record-frame",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             ScreenshotRequest request;
             if (!parseTimedPath(v, request)) return "TIME:FOLDER, the time in seconds (for example 12:menu)";
             // Only one frame is recorded: a later --record-frame replaces an earlier one.
             o.recordFrame = request;
             return "";
         }},
        {"--frame-size",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             // The split is at the first 'x': "540x960" gives 540 and 960. "540x" leaves an empty
             // height, and "5x5x5" leaves "5x5", which is not a number.
             auto x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string::npos || !parseInteger(v.substr(0, x), w) ||
                 !parseInteger(v.substr(x + 1), h) || w < 1 || h < 1 || w > kMaxFrameSide ||
                 h > kMaxFrameSide) {
                 return "WIDTHxHEIGHT in pixels, each from 1 to 16384 (for example 540x960)";
             }
             o.frameWidth = w;
             o.frameHeight = h;
             return "";
         }},
        {"--language",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             if (!isLocaleName(v))
                 return "a language or locale such as en, th or zh_TW, at most " +
                        std::to_string(kMaxLocaleLength) + " bytes";
             o.language = v;
             return "";
         }},
        {"--config-url",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             if (!isWebAddress(v)) return "an http:// or https:// address";
             o.configUrl = v;
             return "";
         }},
        {"--ads", oneOf(&LaunchOptions::ads, {"fill", "empty", "fail"})},
        {"--ad-delay",
         [](const std::string& v, LaunchOptions& o) -> std::string {
             // Unlike --seconds, 0 is allowed here: simulated answers then come at once.
             if (!parseSeconds(v, o.adDelay)) return "a number of seconds";
             return "";
         }},
        {"--consent-region", oneOf(&LaunchOptions::consentRegion, {"eea", "other"})},
        {"--tracking", oneOf(&LaunchOptions::tracking, {"ask", "allow", "deny"})},
    };
    return options;
}

// Sets the named flag and returns true, or returns false for any other name. Run on throwaway
// options, it only tells whether a name is a flag.
bool setFlag(const std::string& name, LaunchOptions& o) {
    if (name == "--headless") {
        o.headless = true;
    } else if (name == "--fixed-step") {
        o.fixedStep = true;
    } else if (name == "--draw-only-screenshots") {
        o.drawOnlyScreenshots = true;
    } else if (name == "--stats") {
        o.stats = true;
    } else if (name == "--help" || name == "-h") {
        o.help = true;
    } else {
        return false;
    }
    return true;
}

} // namespace

LaunchOptionsResult parseLaunchOptions(const std::vector<std::string>& arguments,
                                       const char* configUrlFromEnvironment) {
    LaunchOptionsResult result;
    LaunchOptions& options = result.options;
    bool configUrlGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b".
        const auto equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        // A flag only counts when written without '='; "--stats=1" falls through to the table,
        // misses there, and is then told apart below.
        if (equals == std::string::npos && setFlag(name, options)) continue;

        auto option = valueOptions().find(name);
        if (option == valueOptions().end()) {
            // The flag is set on a throwaway copy, so the real options are left as they were when
            // the error is returned.
            LaunchOptions asFlag;
            const bool isFlag = setFlag(name, asFlag);
            result.error = isFlag ? name + " takes no value" : "unknown option '" + argument + "'";
            return result;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken even when it looks like an option: "--seed --stats"
            // reports bad value '--stats' for --seed.
            value = arguments[++i];
        } else {
            result.error = name + " needs a value";
            return result;
        }
        // An empty error means the length is fine, so ok() stays true and the checker runs next.
        result.error = tooLong(name, value);
        if (!result.ok()) return result;
        if (std::string expected = option->second(value, options); !expected.empty()) {
            result.error = "bad value '" + value + "' for " + name + ": expected " + expected;
            return result;
        }
        // Only a --config-url that was accepted counts, so that the environment below does not
        // override it.
        configUrlGiven = configUrlGiven || name == "--config-url";
    }
    // Checked after the loop, since the two options may come in either order.
    if (options.drawOnlyScreenshots && options.recordFrame) {
        result.error = "--record-frame needs the frames that --draw-only-screenshots leaves out";
        return result;
    }
    // A null or empty variable is ignored. The variable's value passes the same length and address
    // checks as the option, and its messages name the variable.
    if (!configUrlGiven && configUrlFromEnvironment && *configUrlFromEnvironment) {
        const std::string url = configUrlFromEnvironment;
        result.error = tooLong("KELVOR_CONFIG_URL", url);
        if (!result.ok()) return result;
        if (!isWebAddress(url)) {
            result.error = "bad KELVOR_CONFIG_URL '" + url + "': expected an http:// or https:// address";
            return result;
        }
        options.configUrl = url;
    }
    return result;
}

std::string launchOptionsUsage() {
    // The defaults given here (540x960, fill, 0.5, other) repeat the initial values of
    // LaunchOptions' fields; the two must change together.
    return "Usage: kelvor [options]\n"
           "  --headless            no window and no sound card; fixed frame step of 1/60 s\n"
           "  --fixed-step          in a window too: frames of 1/60 s, drawn as fast as they can be\n"
           "  --seed N              seed of the random generator (default: the time)\n"
           "  --data-dir DIR        where saved data lives (default $XDG_DATA_HOME/kelvor)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --script FILE         timed touches, keys and life-cycle events, one per line\n"
           "  --screenshot T:PATH   save the frame at time T as PNG (repeatable)\n"
           "  --draw-only-screenshots  draw no frame but those the screenshots take (for tests)\n"
           "  --record-frame T:DIR  write the drawing calls of the frame at time T to DIR\n"
           "  --frame-size WxH      window size in pixels (default 540x960)\n"
           "  --language CODE       display language instead of the desktop's (en, th, zh_TW ...)\n"
           "  --config-url URL      server of the online configuration (also KELVOR_CONFIG_URL)\n"
           "  --stats               print frame counts, frame times and the renderer at exit\n"
           "  --ads MODE            simulated ad answers: fill (default), empty or fail\n"
           "  --ad-delay S          seconds before each simulated ad answer (default 0.5)\n"
           "  --consent-region R    eea (the consent form is shown) or other (default)\n"
           "  --tracking ANSWER     tracking prompt: ask, allow or deny (default: ask; deny headless);\n"
           "                        a kept answer replaces ask, allow or deny holds for the run\n"
           "  --help                this text\n";
}
