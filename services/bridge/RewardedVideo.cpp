/*
 * Tracks which RewardedVideo holds the platform's video through one file-level pointer: show sets
 * it, and the static events reach only the object it points to. Completed and dismissed both clear
 * the pointer before calling back. Whichever of the two comes second finds nothing, so an owner
 * hears only one ending.
 */
#include "services/bridge/RewardedVideo.h"

#include <utility>

#include "services/bridge/NativeBridge.h"

namespace {

RewardedVideo* videoOnScreen = nullptr;

} // namespace

RewardedVideo::~RewardedVideo() {
    // Clears the pointer if it still names this object, so later events find nothing.
    stopListening();
}

bool RewardedVideo::show(Callbacks callbacks) {
    if (!NativeBridge::showVideoAd()) return false;
    // Takes the events from any earlier owner, whose own state is left as it was.
    videoOnScreen = this;
    _callbacks = std::move(callbacks);
    _state = State::kOnScreen;
    return true;
}

void RewardedVideo::rewardShown() {
    // Only an earned reward returns to idle; other states are untouched.
    if (_state == State::kEarned) _state = State::kIdle;
}

void RewardedVideo::stopListening() {
    if (videoOnScreen == this) videoOnScreen = nullptr;
    _callbacks = {};
    _state = State::kIdle;
}

void RewardedVideo::platformDidShow() {
    if (!videoOnScreen) return;
    // A copy: the owner may go away while it runs.
    const std::function<void()> shown = videoOnScreen->_callbacks.shown;
    if (shown) shown();
}

void RewardedVideo::platformCompleted() {
    end(&Callbacks::completed, State::kEarned);
}

void RewardedVideo::platformDidDismiss() {
    end(&Callbacks::closed, State::kIdle);
}

void RewardedVideo::end(std::function<void()> Callbacks::*ending, State ended) {
    if (!videoOnScreen) return;
    // The callbacks are moved out and the pointer is cleared before the call, which runs on the
    // local copy. The callback may therefore delete its owner or show another video without
    // undoing the state set here.
    const Callbacks callbacks = std::exchange(videoOnScreen->_callbacks, {});
    videoOnScreen->_state = ended;
    videoOnScreen = nullptr;
    if (callbacks.*ending) (callbacks.*ending)();
}
