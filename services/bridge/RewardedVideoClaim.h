#pragma once

// A screen's hold on the rewarded video it put on screen. The video notifications reach every
// screen that listens, and one screen may lie under another that offers videos too (the store
// over the game-over dialog), so a screen shows its videos through its own claim and answers only
// the events of the video that claim showed. The latest video shown belongs to its claim alone.
class RewardedVideoClaim {
public:
    // Shows a rewarded video for this screen; false when none could be shown.
    bool show();
    // The video on screen is the one this claim showed, and it has not ended yet.
    bool owns() const;
    // The video ended (completed or closed): true once, when it was this claim's.
    bool finish();

private:
    unsigned long _ticket = 0;
};
