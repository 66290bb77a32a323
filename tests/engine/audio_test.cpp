/*
 * Checks SimpleAudioEngine's music and effect state, volumes, effect ids, file lookup and error
 * reporting against SDL_mixer's own view of its channels. The Audio fixture requires a working
 * output, normally SDL's dummy driver, and ends the engine after each test so the next getInstance
 * starts fresh. The last test points SDL at a driver that does not exist and checks that every
 * call still returns quietly while exactly one message is logged.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "SimpleAudioEngine.h"
#include "platform/CCFileUtils.h"

using cocos2d::FileUtils;
using CocosDenshion::SimpleAudioEngine;

namespace {

// 0.3 s of 440 Hz, mono MP3 made with lame.
const std::string kBeep = KELVOR_SOURCE_DIR "/tests/engine/fixtures/beep.mp3";

// Counts occurrences of part, overlapping ones included, since each search resumes one character
// past the last match.
int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Runs with whatever driver the environment names; ctest and the test script name "dummy".
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        engine = SimpleAudioEngine::getInstance();
        // willPlayBackgroundMusic is false when no audio output opened, so the message names the
        // driver setting the tests need.
        ASSERT_TRUE(engine->willPlayBackgroundMusic()) << "tests need SDL_AUDIODRIVER=dummy";
    }
    // Ending the engine drops the singleton, so every test opens audio again.
    void TearDown() override { SimpleAudioEngine::end(); }

    // With -1, Mix_Playing counts every playing channel, paused ones included, which the pause
    // checks below rely on.
    static int playingChannels() { return Mix_Playing(-1); }

    SimpleAudioEngine* engine = nullptr;
};

TEST_F(Audio, MusicStateFollowsPlayPauseResumeStop) {
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->playBackgroundMusic(kBeep.c_str(), true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());

    engine->pauseBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying()) << "paused music is not playing";
    engine->resumeBackgroundMusic();
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());

    engine->stopBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    // After a stop, resume has nothing to continue, but rewind plays the still-loaded music from
    // the start.
    engine->resumeBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying()) << "resume does not restart stopped music";
    engine->rewindBackgroundMusic();
    EXPECT_TRUE(engine->isBackgroundMusicPlaying()) << "the kept data plays again from the start";

    engine->pauseBackgroundMusic();
    engine->playBackgroundMusic(kBeep.c_str(), true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying()) << "play after pause plays";

    // Passing true also releases the loaded music, so the rewind has nothing to play.
    engine->stopBackgroundMusic(true);
    engine->rewindBackgroundMusic();
    EXPECT_FALSE(engine->isBackgroundMusicPlaying()) << "released music is gone";
}

TEST_F(Audio, VolumesAreKeptExactlyAndClamped) {
    EXPECT_EQ(engine->getBackgroundMusicVolume(), 1.0f);
    engine->setBackgroundMusicVolume(0.2f);
    EXPECT_EQ(engine->getBackgroundMusicVolume(), 0.2f);
    // Out-of-range volumes are clamped into 0 to 1.
    engine->setBackgroundMusicVolume(3.0f);
    EXPECT_EQ(engine->getBackgroundMusicVolume(), 1.0f);
    engine->setEffectsVolume(-1.0f);
    EXPECT_EQ(engine->getEffectsVolume(), 0.0f);
    engine->setEffectsVolume(0.5f);
    // The arguments are loop, pitch, pan and gain.
    unsigned int id = engine->playEffect(kBeep.c_str(), true, 1.0f, 0.0f, 0.5f);
    ASSERT_NE(id, 0u);
    // Only one channel is playing, so the sum is that channel's volume.
    int channelVolumeSum = 0;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel)) channelVolumeSum += Mix_Volume(channel, -1);
    // An effects volume of 0.5 times a gain of 0.5 gives a quarter of MIX_MAX_VOLUME.
    EXPECT_EQ(channelVolumeSum, MIX_MAX_VOLUME / 4) << "effects volume times gain";
}

TEST_F(Audio, EffectIdsReachOnlyTheirOwnEffect) {
    unsigned int first = engine->playEffect(kBeep.c_str(), true);
    unsigned int second = engine->playEffect(kBeep.c_str(), true, 1.0f, -0.5f, 1.0f);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(playingChannels(), 2);

    engine->stopEffect(first);
    EXPECT_EQ(playingChannels(), 1);
    unsigned int third = engine->playEffect(kBeep.c_str(), true); // takes the first one's channel
    EXPECT_NE(third, first);
    // first is stale now; stopping and pausing it must leave third, on the same channel,
    // untouched.
    engine->stopEffect(first);
    engine->pauseEffect(first);
    EXPECT_EQ(playingChannels(), 2) << "a stale id must not touch the effect that took its channel";
    // With -1, Mix_Paused counts the paused channels.
    EXPECT_EQ(Mix_Paused(-1), 0);

    engine->pauseEffect(second);
    EXPECT_EQ(Mix_Paused(-1), 1);
    unsigned int fourth = engine->playEffect(kBeep.c_str(), true);
    EXPECT_EQ(playingChannels(), 3) << "a paused effect keeps its channel";
    engine->resumeEffect(second);
    EXPECT_EQ(Mix_Paused(-1), 0);

    engine->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 3);
    engine->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    // Stopping one effect and then all must leave no channel playing; stopping id 0, which no
    // effect is given, must be harmless.
    engine->stopEffect(fourth);
    engine->stopAllEffects();
    EXPECT_EQ(playingChannels(), 0);
    engine->stopEffect(0);
}

TEST_F(Audio, ManyEffectsAtOnceGetChannels) {
    // Forty looping effects exceed the eight channels SDL_mixer allocates by default, so the
    // engine must allocate more as needed.
    for (int i = 0; i < 40; ++i)
        ASSERT_NE(engine->playEffect(kBeep.c_str(), true), 0u) << i;
    EXPECT_EQ(playingChannels(), 40);
}

TEST_F(Audio, FilesAreFoundThroughTheSearchPathsAndUnloadStopsThem) {
    auto* files = FileUtils::getInstance();
    // The search paths are saved here and restored at the end so later tests see the original
    // list.
    std::vector<std::string> searchPaths = files->getOriginalSearchPaths();
    // true puts the fixture folder first, so the bare name beep.mp3 resolves to it.
    files->addSearchPath(KELVOR_SOURCE_DIR "/tests/engine/fixtures", true);
    engine->preloadEffect("beep.mp3");
    ASSERT_NE(engine->playEffect("beep.mp3", true), 0u);
    // Unloading stops every playing instance of the effect, yet the same name can be played again
    // afterwards.
    engine->unloadEffect("beep.mp3");
    EXPECT_EQ(playingChannels(), 0);
    EXPECT_NE(engine->playEffect("beep.mp3", true), 0u);
    engine->playBackgroundMusic("beep.mp3", true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
    files->setSearchPaths(searchPaths);
}

TEST_F(Audio, MissingAndCorruptFilesAreReportedOncePerFile) {
    // The process id keeps this folder apart from other concurrent test runs.
    auto dir = std::filesystem::temp_directory_path() / ("kelvor-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string corrupt = (dir / "corrupt.mp3").string();
    std::ofstream(corrupt) << "this is not an mp3 file at all";
    std::string missing = (dir / "missing.mp3").string();

    ::testing::internal::CaptureStderr();
    // Three rounds of preload, play and music for each bad file must still log each path only
    // once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        for (const std::string& file : {corrupt, missing}) {
            engine->preloadEffect(file.c_str());
            EXPECT_EQ(engine->playEffect(file.c_str()), 0u);
            engine->playBackgroundMusic(file.c_str(), true);
            EXPECT_FALSE(engine->isBackgroundMusicPlaying());
        }
    }
    // A null effect path and an empty music path must be handled without crashing and without
    // naming either bad file again.
    engine->playEffect(nullptr);
    engine->playBackgroundMusic("");
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(log, corrupt), 1) << log;
    EXPECT_EQ(countOf(log, missing), 1) << log;

    // Earlier failures must not spoil later loads.
    EXPECT_NE(engine->playEffect(kBeep.c_str()), 0u) << "a good file still plays";
    std::filesystem::remove_all(dir);
}

TEST(AudioWithoutDevice, EverythingWorksSilentlyWithOneMessage) {
    // The driver setting is saved first so it can be restored afterwards.
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::string saved = driver ? driver : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    // The driver is set before getInstance, so the engine's attempt to open audio fails.
    SimpleAudioEngine* engine = SimpleAudioEngine::getInstance();
    EXPECT_FALSE(engine->willPlayBackgroundMusic());
    EXPECT_EQ(engine->playEffect(kBeep.c_str(), true), 0u);
    engine->preloadEffect(kBeep.c_str());
    engine->playBackgroundMusic(kBeep.c_str(), true);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    engine->pauseBackgroundMusic();
    engine->resumeBackgroundMusic();
    engine->rewindBackgroundMusic();
    engine->setBackgroundMusicVolume(0.7f);
    // The volume is still stored and returned without a device.
    EXPECT_EQ(engine->getBackgroundMusicVolume(), 0.7f);
    engine->stopAllEffects();
    engine->stopBackgroundMusic(true);
    SimpleAudioEngine::end();
    std::string log = ::testing::internal::GetCapturedStderr();
    // Restore the caller's driver setting, or unset it if there was none.
    if (driver)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    // One newline means one log line covering every call above.
    EXPECT_EQ(countOf(log, "\n"), 1) << log;
    EXPECT_NE(log.find("no sound output"), std::string::npos) << log;
}

} // namespace
