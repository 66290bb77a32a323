/*
 * Checks that the game's sound singleton plays effects and background music only when the settings
 * switches and the platform allow it, using the real audio engine. SetUp copies one fixture beep
 * to each bundle path under a temporary root, points the file utilities there and requires the
 * dummy SDL audio driver so playback can be observed. TearDown ends the audio engine and destroys
 * the data source, so each test starts from fresh settings. Playing state is read from the engine
 * and from SDL_mixer's channel count, so a sound that plays shows which bundle file was asked for.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/sound/GameSound.h"
#include "services/bridge_fakes.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Sounds of the fixture bundle: only these exist, so whether a sound plays shows which file was asked for.
const char* const kBundleSounds[] = {"Sound/EffectButton.mp3", "Sound/EliminateEffect14.mp3",
                                     "Sound/GameBG.mp3"};

class GameSoundTest : public TempDirTest {
protected:
    // The resource root is set before GameSound is fetched so its sounds resolve inside the
    // temporary bundle; music is stopped last so no test starts with music playing or wanted.
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* sound : kBundleSounds) {
            std::filesystem::create_directories((root / sound).parent_path());
            std::filesystem::copy_file(KELVOR_SOURCE_DIR "/tests/engine/fixtures/beep.mp3", root / sound);
        }
        FileUtils::getInstance()->setDefaultResourceRootPath(root.string());
        FileUtils::getInstance()->setWritablePath(root.string());
        ASSERT_TRUE(SimpleAudioEngine::getInstance()->willPlayBackgroundMusic())
            << "tests need SDL_AUDIODRIVER=dummy";
        sound = GameSound::getInstance();
        sound->stopBackgroundMusic();
    }
    void TearDown() override {
        SimpleAudioEngine::end();
        DataSource::destroyInstance();
        TempDirTest::TearDown();
    }

    static QVAppSetting* settings() { return DataSource::getInstance()->getAppSetting(); }
    static bool musicPlaying() { return SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(); }
    // Mix_Playing(-1) counts every mixer channel that is playing, so the value is 0 only when no
    // effect sounds at all.
    static int effectsPlaying() { return Mix_Playing(-1); }

    // Records the platform calls the sound code makes and lets a test pretend that another
    // application is playing audio.
    RecordingPlatform platform;
    GameSound* sound = nullptr;
};

} // namespace

// The first takeCalls drops what SetUp caused; each of the two getInstance calls then adds its own
// setupAudioSession, not just the first.
TEST_F(GameSoundTest, EveryCallSetsUpTheAudioSession) {
    platform.takeCalls();
    GameSound::getInstance();
    GameSound::getInstance();
    EXPECT_EQ(platform.takeCalls(), (std::vector<std::string>{"setupAudioSession", "setupAudioSession"}));
}

TEST_F(GameSoundTest, EffectsPlayOnlyWhileSwitchedOn) {
    // Playing returns a nonzero id for a known effect and 0 for an id out of range, for a negative
    // id, or while effects are switched off.
    EXPECT_NE(sound->playEffect(0), 0u);
    EXPECT_EQ(sound->playEffect(20), 0u) << "no such effect";
    EXPECT_EQ(sound->playEffect(-1), 0u);
    SimpleAudioEngine::getInstance()->stopAllEffects();
    settings()->setEffectSoundOn(false);
    EXPECT_EQ(sound->playEffect(0), 0u);
    sound->playEliminateEffect(20);
    EXPECT_EQ(effectsPlaying(), 0);
}

// Only the fourteenth eliminate sound is in the bundle, so a value that plays shows that this file
// was chosen: every value from 14 up plays, and 13 or less does not.
TEST_F(GameSoundTest, TheFourteenthPopSoundServesEveryLaterCat) {
    struct Case {
        int k;
        bool plays;
    } cases[] = {{14, true}, {15, true}, {200, true}, {13, false}, {1, false}, {0, false}, {-3, false}};
    for (const Case& c : cases) {
        SimpleAudioEngine::getInstance()->stopAllEffects();
        sound->playEliminateEffect(c.k);
        EXPECT_EQ(effectsPlaying() > 0, c.plays) << c.k;
    }
    EXPECT_STREQ(GameSound::getEffectFile(19), "Sound/cupShow.mp3");
    EXPECT_STREQ(GameSound::getMusicFile(1), "Sound/GameBG.mp3");
    EXPECT_EQ(GameSound::getMusicFile(2), nullptr);
}

// The sound keeps a wanted music apart from what the engine plays: a start refused by the switch,
// or a stop through GameSound, clears it, and restore brings back only a wanted music that the
// engine lost. Starting the music already current leaves a pause in place.
TEST_F(GameSoundTest, MusicFollowsTheSwitchAndIsNotRestarted) {
    settings()->setBackgroundSoundOn(false);
    sound->startBackgroundMusic(1);
    EXPECT_FALSE(musicPlaying());
    settings()->setBackgroundSoundOn(true);
    sound->restoreBackgroundMusic();
    EXPECT_FALSE(musicPlaying()) << "music switched off is not wanted later";

    sound->playBackgroundMusic(1, 0.2f);
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f)
        << "nothing steps the volume";

    sound->pauseBackgroundMusic();
    sound->startBackgroundMusic(1);
    EXPECT_FALSE(musicPlaying()) << "the music playing is not started again";
    sound->resumeBackgroundMusic();
    EXPECT_TRUE(musicPlaying());

    SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    sound->restoreBackgroundMusic();
    EXPECT_TRUE(musicPlaying()) << "the wanted music comes back";

    sound->stopBackgroundMusic();
    sound->restoreBackgroundMusic();
    EXPECT_FALSE(musicPlaying()) << "stopped music is no longer wanted";

    sound->startBackgroundMusic(1);
    sound->startBackgroundMusic(0);
    EXPECT_FALSE(musicPlaying()) << "music 0 is silence";
}

// With other audio reported, start, resume and restore all stay silent, and a pause leaves the
// engine as it is.
TEST_F(GameSoundTest, OtherApplicationsAudioKeepsTheMusicOut) {
    platform.otherAudioPlaying = true;
    sound->startBackgroundMusic(1);
    EXPECT_FALSE(musicPlaying());

    platform.otherAudioPlaying = false;
    sound->startBackgroundMusic(1);
    platform.otherAudioPlaying = true;
    sound->pauseBackgroundMusic();
    EXPECT_TRUE(musicPlaying()) << "not paused while another application plays";
    SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    sound->resumeBackgroundMusic();
    EXPECT_FALSE(musicPlaying());
    SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    sound->restoreBackgroundMusic();
    EXPECT_FALSE(musicPlaying());
}

// The music starts at volume 1.0, and each update steps the volume by the given amount without
// passing the target: 1.0 − 0.5 = 0.5, and the next step would reach 0.0 but stops at 0.2.
TEST_F(GameSoundTest, TheVolumeStepMovesTowardsTheAskedVolume) {
    sound->playBackgroundMusic(1, 0.2f);
    sound->update(0.5f);
    EXPECT_FLOAT_EQ(SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f);
    sound->update(0.5f);
    EXPECT_FLOAT_EQ(SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0.2f);
    sound->playBackgroundMusic(1, 0.2f);
    EXPECT_TRUE(musicPlaying());
}
