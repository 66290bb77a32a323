/*
 * Holds one decoded music, with its full path, in front of SDL_mixer's single music stream. load
 * resolves the name through SoundFiles and keeps the current music when the path matches.
 * Otherwise it halts and frees the old music before decoding the new file. play and rewind then
 * start the music with the stored loop flag.
 */
#include "audio/MusicPlayer.h"

#include <SDL_mixer.h>

namespace CocosDenshion {

void MusicPlayer::FreeMusic::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

MusicPlayer::~MusicPlayer() {
    // Halts the stream before the music is freed.
    stop(true);
}

bool MusicPlayer::load(const char* filePath) {
    if (!filePath || _files.hasFailed(filePath)) return false;
    std::string fullPath = _files.resolve(filePath);
    if (fullPath.empty()) return false;
    // Same file already loaded: it is not decoded again, and play restarts it from the beginning.
    if (_music && fullPath == _fullPath) return true;
    // The old music is freed even if the new file then fails to load.
    stop(true);
    _music.reset(Mix_LoadMUS(fullPath.c_str()));
    if (!_music) {
        _files.reportFailure(filePath, Mix_GetError());
        return false;
    }
    _fullPath = fullPath;
    return true;
}

void MusicPlayer::start() {
    Mix_PlayMusic(_music.get(), _loop ? -1 : 0);
}

void MusicPlayer::preload(const char* filePath) {
    load(filePath);
}

void MusicPlayer::play(const char* filePath, bool loop) {
    if (!load(filePath)) return;
    _loop = loop;
    start();
}

void MusicPlayer::stop(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData) {
        _music.reset();
        _fullPath.clear();
    }
}

void MusicPlayer::pause() {
    Mix_PauseMusic();
}
void MusicPlayer::resume() {
    Mix_ResumeMusic();
}

void MusicPlayer::rewind() {
    // Replays from the start with the loop flag of the last play; once the music is released,
    // nothing happens.
    if (_music) start();
}

// The mixer counts paused music as playing; the engine's callers ask whether it is heard.
bool MusicPlayer::isPlaying() const {
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MusicPlayer::setVolume(float volume) {
    // 0.5 gives 64.5, which the cast truncates to 64 of 128.
    Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

} // namespace CocosDenshion
