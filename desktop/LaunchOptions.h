#pragma once

#include <optional>
#include <string>
#include <vector>

// What the kelvor program was asked to do on its command line.
// Something to write at a time of the run: a screenshot, or the recording of a frame.
struct ScreenshotRequest {
    double seconds = 0.0;
    std::string path;
};

struct LaunchOptions {
    bool headless = false;
    // A window's frames take the headless run's fixed step too, drawn as fast as they can be, so
    // the run repeats a headless one and their pictures can be compared.
    bool fixedStep = false;
    // Only the frames a screenshot takes are drawn: a test's run, which nobody watches, spends
    // most of its time drawing otherwise.
    bool drawOnlyScreenshots = false;
    std::optional<unsigned int> seed;
    std::string dataDir;
    // 0: no limit.
    long frames = 0;
    double seconds = 0.0;
    std::string scriptFile;
    std::vector<ScreenshotRequest> screenshots;
    // The drawing calls of the frame at a time, written to a folder for the replay benchmark.
    std::optional<ScreenshotRequest> recordFrame;
    int frameWidth = 540;
    int frameHeight = 960;
    std::string language;
    std::string configUrl;
    bool stats = false;
    bool help = false;
    // The simulated platform: ad answers ("fill", "empty", "fail") and their delay, the consent
    // region ("eea" asks for consent, "other" does not), the tracking answer ("ask", "allow",
    // "deny"; empty: ask in a window, deny headless, where nobody could answer).
    std::string ads = "fill";
    double adDelay = 0.5;
    std::string consentRegion = "other";
    std::string tracking;
};

struct LaunchOptionsResult {
    LaunchOptions options;
    // Empty when the command line was valid; otherwise what was wrong, for the user.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Options take their value as "--name VALUE" or "--name=VALUE". configUrlFromEnvironment (the
// KELVOR_CONFIG_URL variable, may be null) applies when --config-url is not given.
LaunchOptionsResult parseLaunchOptions(const std::vector<std::string>& arguments,
                                       const char* configUrlFromEnvironment);

std::string launchOptionsUsage();
