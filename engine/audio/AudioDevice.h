#pragma once

#include <string>

namespace CocosDenshion {

// The SDL audio subsystem and the mixer, open for the lifetime of this object. When no device can be
// opened it says so once and stays closed; callers then play nothing.
class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return _open; }

private:
    bool open(std::string& failure);

    bool _subsystemStarted = false;
    bool _open = false;
};

} // namespace CocosDenshion
