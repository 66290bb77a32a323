/*
 * Plays effects and background music through the engine's single audio instance, gated by the
 * player's settings and by other applications' audio. Every effect passes through one helper that
 * first tells an optional listener the file name. Music keeps three ids: the track actually
 * playing, the one wanted back after an interruption, and the target that update switches to once
 * the volume has reached zero. stepVolume eases the volume toward its target and unschedules
 * update when it gets there.
 */
#include "game/sound/GameSound.h"

#include <algorithm>
#include <array>
#include <string>

#include "SimpleAudioEngine.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/sound/SoundEffects.h"
#include "services/bridge/NativeBridgeIOS.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

// By SoundEffect.
constexpr std::array<const char*, kSoundEffectCount> kEffectFiles = {
    "Sound/EffectButton.mp3",       "Sound/EffectFall.mp3",     "Sound/EffectSelectStar.mp3",
    "Sound/EffectLevelCleared.mp3", "Sound/EffectGood.mp3",     "Sound/EffectGameOver.mp3",
    "Sound/EffectReplace.mp3",      "Sound/EffectError.mp3",    "Sound/coins.mp3",
    "Sound/spinBonus.mp3",          "Sound/openGiftBox.mp3",    "Sound/propUnlock.mp3",
    "Sound/propShuffle.mp3",        "Sound/propRockets.mp3",    "Sound/propBombs.mp3",
    "Sound/propIncrease.mp3",       "Sound/mysteryBoxDown.mp3", "Sound/mysteryBoxRewards.mp3",
    "Sound/gameSuccess.mp3",        "Sound/cupShow.mp3",
};
constexpr const char* kGameMusicFile = "Sound/GameBG.mp3";

// Created on the first getInstance and never deleted.
GameSound* instance = nullptr;
GameSound::EffectListener effectListener;

SimpleAudioEngine* audio() {
    return SimpleAudioEngine::getInstance();
}

bool otherAudioPlaying() {
    return NativeBridgeIOS::isOtherAudioPlaying();
}

unsigned int playEffectFile(const std::string& file, bool loop) {
    // The listener hears the file before the engine is asked to play it, whatever the engine then
    // does with it.
    if (effectListener) effectListener(file);
    return audio()->playEffect(file.c_str(), loop, 1.0f, 0.0f, 1.0f);
}

} // namespace

GameSound* GameSound::getInstance() {
    NativeBridgeIOS::setupAudioSession();
    if (!instance) instance = new GameSound();
    return instance;
}

const char* GameSound::getEffectFile(int effectId) {
    if (effectId < 0 || effectId >= static_cast<int>(kEffectFiles.size())) return nullptr;
    return kEffectFiles[effectId];
}

const char* GameSound::getMusicFile(int musicId) {
    return musicId == kMusicGame ? kGameMusicFile : nullptr;
}

void GameSound::setEffectListener(EffectListener listener) {
    effectListener = std::move(listener);
}

unsigned int GameSound::playEffect(int effectId, bool loop) {
    const char* file = getEffectFile(effectId);
    if (!file || !appSetting()->isEffectSoundOn()) return 0;
    return playEffectFile(file, loop);
}

void GameSound::playEliminateEffect(int k) {
    if (k < 1 || !appSetting()->isEffectSoundOn()) return;
    // k is capped at kEliminateEffectCount: k = 3 plays EliminateEffect3.mp3, and k = 20 plays
    // EliminateEffect14.mp3.
    playEffectFile("Sound/EliminateEffect" + std::to_string(std::min(k, kEliminateEffectCount)) + ".mp3",
                   false);
}

void GameSound::playBackgroundMusic(int musicId, float volume) {
    // Asking again for the track already playing at the same volume changes no state at all.
    if (_playingId == musicId && audio()->getBackgroundMusicVolume() == volume) return;
    _wantedId = _targetId = musicId;
    _targetVolume = volume;
    startBackgroundMusic(musicId);
}

void GameSound::startBackgroundMusic(int musicId) {
    // Id 0 means silence: it stops the music and forgets the wanted id.
    if (musicId == 0) return stopBackgroundMusic();
    if (!appSetting()->isBackgroundSoundOn() || otherAudioPlaying() || _playingId == musicId) return;
    _wantedId = musicId;
    if (const char* file = getMusicFile(musicId)) {
        _playingId = musicId;
        audio()->playBackgroundMusic(file, true);
    }
}

void GameSound::stopBackgroundMusic() {
    // Unscheduled first, so a pending update cannot start the target track again after the stop;
    // clearing the wanted id keeps restoreBackgroundMusic from bringing it back.
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    audio()->stopBackgroundMusic(false);
    _playingId = 0;
    _wantedId = 0;
}

void GameSound::restoreBackgroundMusic() {
    // Returns while the engine still plays music, so it only acts once the music has actually
    // stopped.
    if (otherAudioPlaying() || !appSetting()->isBackgroundSoundOn() || _wantedId == 0 ||
        audio()->isBackgroundMusicPlaying())
        return;
    if (const char* file = getMusicFile(_wantedId)) {
        // Starts the wanted track from its beginning, at whatever volume the engine holds.
        audio()->playBackgroundMusic(file, true);
        _playingId = _wantedId;
    }
}

void GameSound::pauseBackgroundMusic() {
    if (!otherAudioPlaying()) audio()->pauseBackgroundMusic();
}

void GameSound::resumeBackgroundMusic() {
    if (appSetting()->isBackgroundSoundOn() && !otherAudioPlaying()) audio()->resumeBackgroundMusic();
}

void GameSound::update(float dt) {
    // A different target starts only once the volume has come down to 0 or below; that frame does
    // not step the volume.
    if (_targetId != _playingId && audio()->getBackgroundMusicVolume() <= 0.0f) {
        startBackgroundMusic(_targetId);
        return;
    }
    stepVolume(dt);
}

void GameSound::stepVolume(float dt) {
    float volume = audio()->getBackgroundMusicVolume();
    // min and max land exactly on the target instead of passing it. From 0.9 toward 1.0 with dt
    // 0.25, the volume becomes 1.0, and the exact match below then unschedules update.
    volume =
        volume < _targetVolume ? std::min(volume + dt, _targetVolume) : std::max(volume - dt, _targetVolume);
    if (volume == _targetVolume) Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    // A negative result is never sent to the engine; it gets 0 instead.
    audio()->setBackgroundMusicVolume(std::max(volume, 0.0f));
}

void playButtonClick() {
    // Goes through getInstance, so each click also sets up the audio session again.
    GameSound::getInstance()->playEffect(kSoundButton);
}
