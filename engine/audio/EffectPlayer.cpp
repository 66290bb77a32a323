/*
 * Plays effects on SDL_mixer channels. chunkFor loads or reuses a chunk by full path, and
 * freeChannel picks an idle channel or grows the pool. play then records a fresh id and gain for
 * that channel in _channels before starting it. stop, pause and resume reach a channel through
 * channelOf, which needs both a matching id and the mixer still reporting the channel as playing.
 * The volume set here is multiplied by each channel's gain whenever it is applied.
 */
#include "audio/EffectPlayer.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace CocosDenshion {

namespace {

// Channels at start; doubled whenever every one is busy, up to the limit.
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 128;

int mixerVolume(float volume) {
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64.5, and the cast truncates that to 64.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Equal volume at the centre; the far side fades out towards -1 or 1.
void setPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // pan 0.5 gives left 127 (255 * 0.5, truncated) and right 255; pan -1 gives left 255 and right
    // 0.
    auto left = static_cast<Uint8>(pan > 0 ? 255 * (1 - pan) : 255);
    auto right = static_cast<Uint8>(pan < 0 ? 255 * (1 + pan) : 255);
    Mix_SetPanning(channel, left, right);
}

} // namespace

void EffectPlayer::FreeChunk::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

EffectPlayer::EffectPlayer(SoundFiles& files) : _files(files) {
    // Sized to the count the mixer reports, which may be lower than the request.
    _channels.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
}

EffectPlayer::~EffectPlayer() {
    // Every channel is halted before the chunks it may be mixing are freed.
    Mix_HaltChannel(-1);
    _chunks.clear();
}

Mix_Chunk* EffectPlayer::chunkFor(const char* filePath) {
    // A file that failed before returns at once, so it is neither resolved nor loaded again.
    if (!filePath || _files.hasFailed(filePath)) return nullptr;
    std::string fullPath = _files.resolve(filePath);
    if (fullPath.empty()) return nullptr;
    auto cached = _chunks.find(fullPath);
    // Two names that resolve to the same file share one chunk.
    if (cached != _chunks.end()) return cached->second.get();
    ChunkPtr chunk(Mix_LoadWAV(fullPath.c_str()));
    if (!chunk) {
        _files.reportFailure(filePath, Mix_GetError());
        return nullptr;
    }
    return _chunks.emplace(fullPath, std::move(chunk)).first->second.get();
}

void EffectPlayer::preload(const char* filePath) {
    chunkFor(filePath);
}

void EffectPlayer::unload(const char* filePath) {
    if (!filePath) return;
    // Cleared first, so a later play tries the file again and reports any new failure.
    _files.forget(filePath);
    std::string fullPath = _files.resolve(filePath);
    // Freeing a chunk halts the channels playing it.
    if (!fullPath.empty()) _chunks.erase(fullPath);
}

int EffectPlayer::freeChannel() {
    for (size_t channel = 0; channel < _channels.size(); ++channel)
        if (!Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
    // Growth doubles: 32, 64, then 128. With 128 busy channels this returns -1 and play returns 0.
    if (_channels.size() >= kMaxChannels) return -1;
    int first = static_cast<int>(_channels.size());
    _channels.resize(static_cast<size_t>(Mix_AllocateChannels(first * 2)));
    // If the mixer gave no extra channels, first is out of range and -1 is returned.
    return first < static_cast<int>(_channels.size()) ? first : -1;
}

unsigned int EffectPlayer::play(const char* filePath, bool loop, float pan, float gain) {
    Mix_Chunk* chunk = chunkFor(filePath);
    if (!chunk) return 0;
    int channel = freeChannel();
    if (channel < 0) return 0;
    // Volume and pan first, so the audio thread never mixes the start at the previous effect's.
    Channel& use = _channels[static_cast<size_t>(channel)];
    use = {nextSoundId(), gain};
    applyVolume(channel);
    setPan(channel, pan);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        // The id is cleared so channelOf cannot match a channel that never started.
        use.soundId = 0;
        return 0;
    }
    return use.soundId;
}

unsigned int EffectPlayer::nextSoundId() {
    // Id 0 means no sound, so the wraparound skips it: after the largest unsigned value comes 1.
    if (++_lastSoundId == 0) ++_lastSoundId;
    return _lastSoundId;
}

int EffectPlayer::channelOf(unsigned int soundId) const {
    if (soundId == 0) return -1;
    auto found = std::find_if(_channels.begin(), _channels.end(),
                              [soundId](const Channel& channel) { return channel.soundId == soundId; });
    if (found == _channels.end()) return -1;
    int channel = static_cast<int>(found - _channels.begin());
    // A channel whose effect has ended keeps its id in _channels; this check keeps that stale id
    // from acting.
    return Mix_Playing(channel) ? channel : -1;
}

void EffectPlayer::applyVolume(int channel) {
    Mix_Volume(channel, mixerVolume(_volume * _channels[static_cast<size_t>(channel)].gain));
}

void EffectPlayer::stop(unsigned int soundId) {
    int channel = channelOf(soundId);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void EffectPlayer::pause(unsigned int soundId) {
    int channel = channelOf(soundId);
    if (channel >= 0) Mix_Pause(channel);
}

void EffectPlayer::resume(unsigned int soundId) {
    int channel = channelOf(soundId);
    if (channel >= 0) Mix_Resume(channel);
}

void EffectPlayer::stopAll() {
    Mix_HaltChannel(-1);
}
void EffectPlayer::pauseAll() {
    Mix_Pause(-1);
}
void EffectPlayer::resumeAll() {
    Mix_Resume(-1);
}

void EffectPlayer::setVolume(float volume) {
    _volume = volume;
    // Every channel is updated, idle or not.
    for (size_t channel = 0; channel < _channels.size(); ++channel)
        applyVolume(static_cast<int>(channel));
}

} // namespace CocosDenshion
