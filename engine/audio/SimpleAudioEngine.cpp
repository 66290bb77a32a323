/*
 * Implements the shared audio interface as thin forwards to Players, which owns the device, the
 * file lookup and the two players. Each forward first checks that its player exists. With no open
 * device, every call therefore returns without effect, and playEffect returns id 0. Volumes are
 * clamped to 0..1 and stored here before being passed on.
 */
#include "SimpleAudioEngine.h"

#include <algorithm>
#include <optional>

#include "audio/AudioDevice.h"
#include "audio/EffectPlayer.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundFiles.h"

namespace CocosDenshion {

// The players exist only while the device is open; without them every call plays nothing. The
// volumes are kept either way, as the game reads them back.
struct SimpleAudioEngine::Players {
    // Declared first, so it opens before the players are built and closes after they are gone.
    AudioDevice device;
    // Both players hold a reference to this, so it is declared before them and outlives them.
    SoundFiles files;
    std::optional<EffectPlayer> effects;
    std::optional<MusicPlayer> music;
    // Both stored volumes start at 1; the players are told only when a setter is called.
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    Players() {
        if (!device.isOpen()) return;
        effects.emplace(files);
        music.emplace(files);
    }
    ~Players() {
        // Channels and music go before the device closes.
        effects.reset();
        music.reset();
    }
};

namespace {

SimpleAudioEngine* sharedEngine = nullptr;

} // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // Created on first use and kept until end deletes it.
    if (!sharedEngine) sharedEngine = new SimpleAudioEngine();
    return sharedEngine;
}

void SimpleAudioEngine::end() {
    // Destroying Players frees every chunk and the music, then closes the device.
    delete sharedEngine;
    sharedEngine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() : _players(std::make_unique<Players>()) {}

SimpleAudioEngine::~SimpleAudioEngine() = default;

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
    if (_players->music) _players->music->preload(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    if (_players->music) _players->music->play(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (_players->music) _players->music->stop(releaseData);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (_players->music) _players->music->pause();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (_players->music) _players->music->resume();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (_players->music) _players->music->rewind();
}

bool SimpleAudioEngine::willPlayBackgroundMusic() {
    // True whenever the device opened, whether or not any music is loaded.
    return _players->device.isOpen();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    // False without a device; paused music also reads false.
    return _players->music && _players->music->isPlaying();
}

float SimpleAudioEngine::getBackgroundMusicVolume() {
    return _players->musicVolume;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    // For example, 1.5 is stored as 1 and reaches the mixer as 128.
    _players->musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_players->music) _players->music->setVolume(_players->musicVolume);
}

float SimpleAudioEngine::getEffectsVolume() {
    return _players->effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    _players->effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    // The effect player multiplies this by each channel's gain.
    if (_players->effects) _players->effects->setVolume(_players->effectsVolume);
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan,
                                           float gain) {
    // The mixer cannot change pitch; the effect plays at its own.
    return _players->effects ? _players->effects->play(filePath, loop, pan, gain) : 0;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    if (_players->effects) _players->effects->pause(soundId);
}

void SimpleAudioEngine::pauseAllEffects() {
    if (_players->effects) _players->effects->pauseAll();
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    if (_players->effects) _players->effects->resume(soundId);
}

void SimpleAudioEngine::resumeAllEffects() {
    if (_players->effects) _players->effects->resumeAll();
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    if (_players->effects) _players->effects->stop(soundId);
}

void SimpleAudioEngine::stopAllEffects() {
    if (_players->effects) _players->effects->stopAll();
}

void SimpleAudioEngine::preloadEffect(const char* filePath) {
    if (_players->effects) _players->effects->preload(filePath);
}

void SimpleAudioEngine::unloadEffect(const char* filePath) {
    if (_players->effects) _players->effects->unload(filePath);
}

} // namespace CocosDenshion
