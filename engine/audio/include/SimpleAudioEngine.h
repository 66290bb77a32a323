#pragma once

#include <memory>

namespace CocosDenshion {

// Background music and sound effects, one shared instance. Without a usable audio device every
// call still works and plays nothing.
class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Stops all sound, frees every loaded file and closes the device; getInstance starts afresh.
    static void end();

    virtual void preloadBackgroundMusic(const char* filePath);
    // Replaces any music playing. loop repeats it until stopped.
    virtual void playBackgroundMusic(const char* filePath, bool loop = false);
    // releaseData also frees the loaded file; otherwise it stays ready to play again.
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    // Starts the current music again from its beginning.
    virtual void rewindBackgroundMusic();
    // Whether music can be heard at all (an audio device is open).
    virtual bool willPlayBackgroundMusic();
    // True while music is audible: paused music is not playing.
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    virtual void setBackgroundMusicVolume(float volume);

    virtual float getEffectsVolume();
    virtual void setEffectsVolume(float volume);
    // Returns the effect's id for the calls below, 0 when nothing plays. pan runs from -1 (left) to
    // 1 (right); gain scales the effects volume; pitch is accepted and not applied.
    virtual unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f,
                                    float pan = 0.0f, float gain = 1.0f);
    virtual void pauseEffect(unsigned int soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(unsigned int soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(unsigned int soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* filePath);
    virtual void unloadEffect(const char* filePath);

protected:
    SimpleAudioEngine();
    virtual ~SimpleAudioEngine();

private:
    struct Players;
    std::unique_ptr<Players> _players;
};

} // namespace CocosDenshion
