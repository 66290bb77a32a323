#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/SoundFiles.h"

struct Mix_Chunk;

namespace CocosDenshion {

// Sound effects on the mixer's channels. Loaded files are kept by full path. Each effect gets a
// fresh id; an id only reaches its channel while that channel still plays the same effect, so an
// old id cannot stop a later effect that took its channel over.
class EffectPlayer {
public:
    explicit EffectPlayer(SoundFiles& files);
    ~EffectPlayer();
    EffectPlayer(const EffectPlayer&) = delete;
    EffectPlayer& operator=(const EffectPlayer&) = delete;

    void preload(const char* filePath);
    void unload(const char* filePath);
    unsigned int play(const char* filePath, bool loop, float pan, float gain);
    void stop(unsigned int soundId);
    void pause(unsigned int soundId);
    void resume(unsigned int soundId);
    void stopAll();
    void pauseAll();
    void resumeAll();
    // volume from 0 to 1, scaling every effect's gain.
    void setVolume(float volume);

private:
    struct FreeChunk {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;
    struct Channel {
        unsigned int soundId = 0;
        float gain = 1.0f;
    };

    Mix_Chunk* chunkFor(const char* filePath);
    // A channel with nothing on it (paused ones are taken), adding channels when all are; -1 at the limit.
    int freeChannel();
    // The channel now playing soundId, or -1.
    int channelOf(unsigned int soundId) const;
    void applyVolume(int channel);
    unsigned int nextSoundId();

    SoundFiles& _files;
    std::unordered_map<std::string, ChunkPtr> _chunks;
    std::vector<Channel> _channels;
    unsigned int _lastSoundId = 0;
    float _volume = 1.0f;
};

} // namespace CocosDenshion
