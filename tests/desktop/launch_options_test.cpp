/*
 * Tests the parsing of the command line and the config address taken from the environment, plus
 * the frame-statistics summary printed with --stats. The cases check the defaults, each option
 * written as "--name value" and as "--name=value", the refusal of bad values with a reason, length
 * limits that are refused right at their edge, which address wins when both sources give one, and
 * the exact text of the summary. Each parse is independent, so the cases share no state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "desktop/FrameStats.h"
#include "desktop/LaunchOptions.h"

namespace {

// A null environmentUrl is what std::getenv gives when KELVOR_CONFIG_URL is unset, so tests that
// pass none parse as if the variable were absent.
LaunchOptionsResult parse(std::vector<std::string> arguments, const char* environmentUrl = nullptr) {
    return parseLaunchOptions(arguments, environmentUrl);
}

} // namespace

TEST(LaunchOptions, DefaultsWithoutArguments) {
    LaunchOptionsResult result = parse({});
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.options.headless);
    EXPECT_FALSE(result.options.fixedStep);
    EXPECT_FALSE(result.options.drawOnlyScreenshots);
    EXPECT_FALSE(result.options.seed.has_value());
    EXPECT_EQ(result.options.frameWidth, 540);
    EXPECT_EQ(result.options.frameHeight, 960);
    EXPECT_EQ(result.options.frames, 0);
    EXPECT_EQ(result.options.ads, "fill");
    EXPECT_EQ(result.options.consentRegion, "other");
    EXPECT_EQ(result.options.tracking, "");
}

// The list mixes the two spellings on purpose, so a regression in either form fails here.
TEST(LaunchOptions, EveryOptionInBothSpellings) {
    LaunchOptionsResult result = parse({"--headless",
                                        "--fixed-step",
                                        "--draw-only-screenshots",
                                        "--seed",
                                        "42",
                                        "--data-dir=/tmp/k",
                                        "--frames",
                                        "600",
                                        "--seconds=2.5",
                                        "--script",
                                        "play.txt",
                                        "--screenshot",
                                        "1.5:a.png",
                                        "--screenshot=3:dir/b:c.png",
                                        "--frame-size",
                                        "768x1280",
                                        "--language=zh_TW.UTF-8",
                                        "--config-url",
                                        "http://127.0.0.1:8080/config",
                                        "--stats",
                                        "--ads=empty",
                                        "--ad-delay",
                                        "1.5",
                                        "--consent-region",
                                        "eea",
                                        "--tracking",
                                        "allow"});
    ASSERT_TRUE(result.ok()) << result.error;
    const LaunchOptions& o = result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fixedStep);
    EXPECT_TRUE(o.drawOnlyScreenshots);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/k");
    EXPECT_EQ(o.frames, 600);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.scriptFile, "play.txt");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[0].seconds, 1.5);
    // The second screenshot is split at its first colon only: "3:dir/b:c.png" gives time 3 and
    // path "dir/b:c.png", so paths may hold colons.
    EXPECT_EQ(o.screenshots[1].path, "dir/b:c.png");
    EXPECT_EQ(o.frameWidth, 768);
    EXPECT_EQ(o.frameHeight, 1280);
    EXPECT_EQ(o.language, "zh_TW.UTF-8");
    EXPECT_EQ(o.configUrl, "http://127.0.0.1:8080/config");
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.ads, "empty");
    EXPECT_DOUBLE_EQ(o.adDelay, 1.5);
    EXPECT_EQ(o.consentRegion, "eea");
    EXPECT_EQ(o.tracking, "allow");
}

// Each entry must be refused on its own, so every entry stays a whole command line.
TEST(LaunchOptions, BadCommandLinesAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"stray"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--seconds", "-1"},
        {"--seconds", "nan"},
        {"--seed", "-3"},
        {"--seed", "4294967296"},
        {"--frame-size", "540"},
        {"--frame-size", "0x960"},
        {"--frame-size", "540x99999"},
        {"--screenshot", "a.png"},
        {"--screenshot", "2:"},
        {"--language", "english please"},
        {"--language", "$(rm)"},
        {"--config-url", "file:///etc/passwd"},
        {"--config-url", "http://a b"},
        {"--data-dir="},
        {"--headless=yes"},
        {"--fixed-step=1"},
        {"--draw-only-screenshots=1"},
        // The frame recorded would not be drawn.
        {"--draw-only-screenshots", "--record-frame", "2:menu"},
        {"--ads", "sometimes"},
        {"--ad-delay", "-0.5"},
        {"--consent-region", "EU"},
        {"--tracking", "yes"},
    };
    for (const auto& arguments : bad) {
        LaunchOptionsResult result = parse(arguments);
        // Streaming arguments[0] names the failing entry in the test output.
        EXPECT_FALSE(result.ok()) << arguments[0];
        EXPECT_FALSE(result.error.empty());
    }
}

// Values far longer than any that works are refused with a short message naming the option, never
// matched (a long address or language overflowed the stack in a recursive match).
TEST(LaunchOptions, OverLongValuesAreRefusedByName) {
    // 4097 characters, one past the longest data folder path that ValuesUpToTheirBoundsAreTaken
    // accepts.
    const std::string tooLongForAPath(4097, 'a');
    const std::string longEnvironmentUrl = "https://" + std::string(40000, 'a');
    struct Case {
        std::vector<std::string> arguments;
        const char* environmentUrl;
        const char* named;
    } cases[] = {
        {{"--config-url", "http://" + std::string(40000, 'a')}, nullptr, "--config-url"},
        {{}, longEnvironmentUrl.c_str(), "KELVOR_CONFIG_URL"},
        {{"--language=en" + std::string(60000, 'a')}, nullptr, "--language"},
        {{"--language", "en_" + std::string(20000, 'x') + ".UTF-8"}, nullptr, "--language"},
        {{"--language", "en_" + std::string(8, 'x') + "." + std::string(53, 'u')}, nullptr, "--language"},
        {{"--data-dir", "/tmp/" + tooLongForAPath}, nullptr, "--data-dir"},
        {{"--script", tooLongForAPath}, nullptr, "--script"},
        {{"--screenshot", "1:" + tooLongForAPath}, nullptr, "--screenshot"},
        {{"--record-frame", "1:" + tooLongForAPath}, nullptr, "--record-frame"},
        {{"--frame-size", std::string(40000, '1') + "x1"}, nullptr, "--frame-size"},
        {{"--seed", std::string(40000, '0') + "1"}, nullptr, "--seed"},
        {{"--seconds", "1." + std::string(40000, '0')}, nullptr, "--seconds"},
    };
    // Each case is parsed separately, whether the long value comes from the arguments or from the
    // environment.
    for (const Case& c : cases) {
        LaunchOptionsResult result = parse(c.arguments, c.environmentUrl);
        EXPECT_FALSE(result.ok()) << c.named;
        // The error must name the option, or KELVOR_CONFIG_URL for the environment case, so the
        // user sees which value was too long.
        EXPECT_THAT(result.error, ::testing::HasSubstr(c.named));
        // Under 200 characters means the message does not echo the offending value back.
        EXPECT_LT(result.error.size(), 200u) << c.named;
    }
}

// Each value here sits exactly at its limit, and one character more is refused in
// OverLongValuesAreRefusedByName.
TEST(LaunchOptions, ValuesUpToTheirBoundsAreTaken) {
    // "/" plus 4095 characters makes a 4096-character path.
    const std::string longestPath = std::string("/").append(4095, 'a');
    // 3 + 8 + 1 + 52 = 64 characters. The 53-character variant makes 65, which is refused.
    const std::string longestLocale = "en_" + std::string(8, 'x') + "." + std::string(52, 'u');
    LaunchOptionsResult result = parse({"--data-dir", longestPath, "--language", longestLocale},
                                       ("http://" + std::string(4089, 'a')).c_str());
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.dataDir, longestPath);
    EXPECT_EQ(result.options.language, longestLocale);
    EXPECT_EQ(result.options.configUrl.size(), 4096u);
}

// --config-url overrides the environment value, and a malformed environment value fails the whole
// parse.
TEST(LaunchOptions, TheConfigUrlMayComeFromTheEnvironment) {
    EXPECT_EQ(parse({}, "https://config.example/k").options.configUrl, "https://config.example/k");
    EXPECT_EQ(parse({"--config-url", "http://127.0.0.1/x"}, "https://config.example/k").options.configUrl,
              "http://127.0.0.1/x");
    EXPECT_FALSE(parse({}, "not a url").ok());
    // An empty environment value is accepted rather than refused as a malformed address.
    EXPECT_TRUE(parse({}, "").ok());
}

TEST(FrameStats, SummarisesPercentiles) {
    std::vector<float> times;
    for (int i = 1; i <= 100; ++i)
        times.push_back(static_cast<float>(i));
    // The frame times 1 to 100 give a mean of 5050 / 100 = 50.5, and the pN values fall on N
    // itself, so the expected percentiles are easy to check by hand.
    EXPECT_EQ(formatFrameStats(100, 7, 1.5, times),
              "frames 100, drawn 7, game time 1.500 s, frame ms: mean 50.500, "
              "p50 50.000, p90 90.000, p95 95.000, p99 99.000, max 100.000");
    // With no frame times recorded, the summary stops after the game time, with no "frame ms"
    // part.
    EXPECT_EQ(formatFrameStats(3, 1, 0.05, {}), "frames 3, drawn 1, game time 0.050 s");
}
