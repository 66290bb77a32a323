#pragma once

#include <functional>

// A rewarded video shown for one owner, who hears the events of that video alone through the
// callbacks it showed it with. The bridge passes the platform's video events to the latest video
// shown, besides posting them for whoever listens: a video shown later takes them over (the store
// may show one over the game-over dialog), and a video ends for its owner once, completed or closed:
// an owner counts on that and guards its reward with nothing else.
class RewardedVideo {
public:
    // Where the owner's video stands.
    enum class State {
        kIdle,     // none shown, or the last one closed early, or its reward shown
        kOnScreen, // shown and not ended
        kEarned,   // watched to the end; the owner shows its reward until it calls rewardShown
    };

    struct Callbacks {
        std::function<void()> shown;
        // Watched to the end: the reward is earned.
        std::function<void()> completed;
        // Closed before its end.
        std::function<void()> closed;
    };

    RewardedVideo() = default;
    ~RewardedVideo();
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    // False when none could be shown; the state stays as it was.
    bool show(Callbacks callbacks);
    State state() const { return _state; }
    // The reward of the video earned has been shown: the owner may offer another.
    void rewardShown();
    // The owner leaves: the video it showed, if still on screen, ends for nobody.
    void stopListening();

    // The platform's events, passed on by the bridge.
    static void platformDidShow();
    static void platformCompleted();
    static void platformDidDismiss();

private:
    static void end(std::function<void()> Callbacks::*ending, State ended);

    Callbacks _callbacks;
    State _state = State::kIdle;
};
