#include "audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "base/ccMacros.h"

namespace CocosDenshion {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// About 23 ms at 44.1 kHz: short enough for taps, long enough not to underrun.
constexpr int kChunkFrames = 1024;

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib prints several lines of its own when there is no sound card; the one line we print says
// it better. SDL has already loaded the library when its alsa driver is chosen.
void silenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(ignoreAlsaMessage);
    dlclose(alsa);
}

} // namespace

AudioDevice::AudioDevice() {
    std::string failure;
    _open = open(failure);
    if (!_open) CCLOGERROR("audio: no sound output (%s); the game runs silently", failure.c_str());
}

bool AudioDevice::open(std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    _subsystemStarted = true;
    silenceAlsa();
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkFrames) != 0) {
        failure = Mix_GetError();
        return false;
    }
    return true;
}

AudioDevice::~AudioDevice() {
    if (_open) Mix_CloseAudio();
    Mix_Quit();
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace CocosDenshion
