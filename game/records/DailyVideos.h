#pragma once

class QVGameUser;

// The rewarded videos a player may watch in a day for one reward -- the store's gold, the lucky
// spin's turns --, with a cool-down after each. The counts live in the player's record and start
// again at local midnight, which the screens that offer the videos notice with a once-a-second tick.
class DailyVideos {
public:
    enum class Kind { kStore, kLuckySpin };
    // What the next video of the kind may do now.
    enum class State {
        kReady,       // it may be watched
        kCoolingDown, // it may be watched once the cool-down ends
        kUsedUp,      // the day's videos are watched
    };

    explicit DailyVideos(Kind kind) : _kind(kind) {}

    State state() const;
    // The one rule for the kind in the player's record: the day's count below its maximum and the
    // cool-down over. The record's own questions answer from it.
    static State stateOf(const QVGameUser& user, Kind kind);
    // Seconds until the cool-down ends; none runs when it is not above 0.
    double coolDownLeft() const;
    // A watched video paid its reward: it is counted and its cool-down starts. A day that turned
    // before the tick noticed is reset and moved on first, or the tick would wipe this video and
    // its cool-down.
    void countWatched() const;

    // For the once-a-second tick and whatever reads a day's counts (the gift boxes too): when
    // midnight has passed, the day's counts start again, the next reset is set for the coming
    // midnight, and the answer is true.
    static bool startNewDayIfDue();

private:
    Kind _kind;
};
