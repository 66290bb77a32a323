#pragma once

#include <functional>
#include <string>

#include "cocos2d.h"

// The one way the game plays sound: effects by id, the pop sound of the k-th cat of a group and the
// background music. Effects follow the player's effects switch; music starts only while the music
// switch is on and no other application plays audio.
class GameSound : public cocos2d::Ref {
public:
    // Pop sounds go up to this number; every later cat of a group uses the last one.
    static constexpr int kEliminateEffectCount = 14;
    static constexpr int kMusicGame = 1;

    // Also sets up the platform's audio session, at every call.
    static GameSound* getInstance();
    // The file of an effect or a music id; null for an id without one.
    static const char* getEffectFile(int effectId);
    static const char* getMusicFile(int musicId);
    // Hears the file of every effect and pop sound as it is played (tests record what the game
    // plays); an empty listener hears nothing.
    using EffectListener = std::function<void(const std::string& file)>;
    static void setEffectListener(EffectListener listener);

    ~GameSound() override = default;
    // Moves the music volume towards the asked-for volume by dt per second.
    virtual void update(float dt);

    // The engine's sound id, 0 when nothing played.
    unsigned int playEffect(int effectId, bool loop = false);
    void playEliminateEffect(int k);

    void playBackgroundMusic(int musicId, float volume);
    void startBackgroundMusic(int musicId);
    void stopBackgroundMusic();
    // Plays the music that should be playing again if something stopped it.
    void restoreBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void prepare() {}

private:
    GameSound() = default;
    void stepVolume(float dt);

    int _playingId = 0;
    int _targetId = 0;
    float _targetVolume = 0.0f;
    int _wantedId = 0;
};

// The click every button plays.
void playButtonClick();
