#pragma once

#include <memory>
#include <string>

#include "audio/SoundFiles.h"

struct _Mix_Music;

namespace CocosDenshion {

// The one background music: the file loaded last stays loaded until another replaces it or it is
// released, so playing it again does not decode the file afresh.
class MusicPlayer {
public:
    explicit MusicPlayer(SoundFiles& files) : _files(files) {}
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    void preload(const char* filePath);
    void play(const char* filePath, bool loop);
    void stop(bool releaseData);
    void pause();
    void resume();
    void rewind();
    bool isPlaying() const;
    // volume from 0 to 1.
    void setVolume(float volume);

private:
    struct FreeMusic {
        void operator()(_Mix_Music* music) const;
    };

    bool load(const char* filePath);
    void start();

    SoundFiles& _files;
    std::unique_ptr<_Mix_Music, FreeMusic> _music;
    std::string _fullPath;
    bool _loop = false;
};

} // namespace CocosDenshion
