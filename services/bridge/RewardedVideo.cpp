#include "services/bridge/RewardedVideo.h"

#include <utility>

#include "services/bridge/NativeBridge.h"

namespace {

RewardedVideo* videoOnScreen = nullptr;

} // namespace

RewardedVideo::~RewardedVideo() {
    stopListening();
}

bool RewardedVideo::show(Callbacks callbacks) {
    if (!NativeBridge::showVideoAd()) return false;
    videoOnScreen = this;
    _callbacks = std::move(callbacks);
    return true;
}

void RewardedVideo::stopListening() {
    if (videoOnScreen == this) videoOnScreen = nullptr;
    _callbacks = {};
}

void RewardedVideo::platformDidShow() {
    if (!videoOnScreen) return;
    // A copy: the owner may go away while it runs.
    const std::function<void()> shown = videoOnScreen->_callbacks.shown;
    if (shown) shown();
}

void RewardedVideo::platformCompleted() {
    end(&Callbacks::completed);
}

void RewardedVideo::platformDidDismiss() {
    end(&Callbacks::closed);
}

void RewardedVideo::end(std::function<void()> Callbacks::*ending) {
    if (!videoOnScreen) return;
    const Callbacks ended = std::exchange(videoOnScreen->_callbacks, {});
    videoOnScreen = nullptr;
    if (ended.*ending) (ended.*ending)();
}
