#pragma once

#include <functional>

// A rewarded video shown for one owner, who hears the events of that video alone through the
// callbacks it showed it with. The bridge passes the platform's video events to the latest video
// shown, besides posting them for whoever listens: a video shown later takes them over (the store
// may show one over the game-over dialog), and a video ends for its owner once, completed or closed.
class RewardedVideo {
public:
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

    // False when none could be shown.
    bool show(Callbacks callbacks);
    // The owner leaves: the video it showed, if still on screen, ends for nobody.
    void stopListening();

    // The platform's events, passed on by the bridge.
    static void platformDidShow();
    static void platformCompleted();
    static void platformDidDismiss();

private:
    static void end(std::function<void()> Callbacks::*ending);

    Callbacks _callbacks;
};
