/*
 * Says whether the store's or the lucky spin's next rewarded video may be watched, and counts a
 * watched one. Everything comes from counters and cool-down ends kept in the player's record.
 * countsOf picks the kind's three values, stateOf applies the rule to them, and countWatched
 * updates the record.
 */
#include "game/records/DailyVideos.h"

#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "quoveras/date/QVDate.h"

namespace {

struct Counts {
    int watched;
    int allowed;
    // Compared with QVDate::now(), so it is kept in the same time units.
    double coolDownEnd;
};

// Any kind other than kStore reads the roulette counters.
Counts countsOf(const QVGameUser& user, DailyVideos::Kind kind) {
    if (kind == DailyVideos::Kind::kStore)
        return {user.getShopVideoAdsCount(), user.getShopVideoAdsMaxCount(), user.getShopVideoAdsCoolTimes()};
    return {user.getRouletteVideoAdsPlayCount(), user.getRouletteVideoAdsMaxCount(),
            user.getRouletteVideoAdsCoolTimes()};
}

} // namespace

DailyVideos::State DailyVideos::stateOf(const QVGameUser& user, Kind kind) {
    const Counts counts = countsOf(user, kind);
    // The daily limit is checked before the cool-down: with 5 of 5 watched the answer is kUsedUp
    // even while a cool-down runs.
    if (counts.watched >= counts.allowed) return State::kUsedUp;
    return quoveras::QVDate::now() >= counts.coolDownEnd ? State::kReady : State::kCoolingDown;
}

DailyVideos::State DailyVideos::state() const {
    return stateOf(*gameUser(), _kind);
}

double DailyVideos::coolDownLeft() const {
    // Negative once the cool-down end has passed.
    return countsOf(*gameUser(), _kind).coolDownEnd - quoveras::QVDate::now();
}

void DailyVideos::countWatched() const {
    QVGameUser* user = gameUser();
    user->scheduleNextDailyReset();
    if (_kind == Kind::kStore) {
        user->addShopVideoCount(1);
        user->startShopVideoCoolTime();
    } else {
        user->addRouletteVideoPlayCount(1);
        user->startRouletteVideoCoolTime();
    }
}

bool DailyVideos::startNewDayIfDue() {
    QVGameUser* user = gameUser();
    if (!user->checkDailyReset()) return false;
    user->scheduleNextDailyReset();
    return true;
}
