/*
 * Keeps the record's daily video counters. A reset, due once the stored time of the next local
 * midnight has passed, clears both kinds' counts and cool-downs and the gift boxes opened.
 * Starting a video sets its cool-down to now plus minutes read from the native bridge, and counts
 * are capped at their daily maxima. Whether a video can play is decided by DailyVideos from this
 * record. The two ranges bound how far ahead of now a saved time may lie.
 */
#include <algorithm>

#include "game/records/DailyVideos.h"
#include "game/records/QVGameUser.h"
#include "quoveras/date/QVDate.h"
#include "services/bridge/NativeBridge.h"
#include "services/online/QVSocialOnlineConfig.h"

namespace {
constexpr double kSecondsPerMinute = 60.0;
// A day, and the hour a change of the clocks can add to one.
constexpr double kLongestDaySeconds = 25 * 60 * 60;
} // namespace

// A saved time further ahead than the rules can set, seen from now, came from a clock that was
// wrong then; taken as it stands it would block the videos for as long.
quoveras::QVRange<double> QVGameUser::coolDownRange(double now) {
    // Zero as the lower bound accepts any past time, which only means the cool-down is over; the
    // upper bound is now plus the longest configurable cool-down in seconds.
    return {0, now + kSecondsPerMinute * QVSocialOnlineConfig::kMaxCoolTimeMinutes};
}

quoveras::QVRange<double> QVGameUser::nextResetRange(double now) {
    // With 25 hours the bound is now plus 90000 seconds, enough for a midnight set on a day the
    // clocks go back.
    return {0, now + kLongestDaySeconds};
}

bool QVGameUser::checkDailyReset() {
    // Before the stored time nothing changes; the default of 0 makes a reset due at once.
    if (quoveras::QVDate::now() < _videoAdCoolTimeOfDay) return false;
    _shopVideoAdsCoolTimes = 0;
    _shopVideoAdsCount = 0;
    _rouletteVideoAdsCoolTimes = 0;
    _rouletteVideoAdsPlayCount = 0;
    _openGiftBoxCount = 0;
    return true;
}

void QVGameUser::scheduleNextDailyReset() {
    // Were the time moved first, the check would find the next midnight ahead and the due reset
    // would be skipped.
    checkDailyReset();
    auto* midnight = quoveras::QVDate::date();
    // From now, the next day at 00:00:00 local time: at 23:10 on the 4th, the 5th at 0:00.
    midnight->setDayOfMonth(midnight->getDayOfMonth() + 1);
    midnight->setHour(0);
    midnight->setMinute(0);
    midnight->setSecond(0);
    _videoAdCoolTimeOfDay = midnight->getSeconds();
}

bool QVGameUser::canPlayRouletteVideo() const {
    return DailyVideos::stateOf(*this, DailyVideos::Kind::kLuckySpin) == DailyVideos::State::kReady;
}

void QVGameUser::startRouletteVideoCoolTime() {
    _rouletteVideoAdsCoolTimes =
        quoveras::QVDate::now() + kSecondsPerMinute * NativeBridge::getRouletteVideoAdCoolTime();
}

void QVGameUser::addRouletteVideoPlayCount(int delta) {
    // Capped above only: a count of 7 with a maximum of 8, plus 3, gives 8.
    _rouletteVideoAdsPlayCount = std::min(_rouletteVideoAdsPlayCount + delta, _rouletteVideoAdsMaxCount);
}

int QVGameUser::getShopVideoAdsMaxCount() const {
    // A configured 5 gives 5, a configured 12 gives 8.
    return std::min(_shopVideoAdsMaxCount, NativeBridge::getShopVideoAdPlayMaxNumber());
}

bool QVGameUser::canPlayShopVideo() const {
    return DailyVideos::stateOf(*this, DailyVideos::Kind::kStore) == DailyVideos::State::kReady;
}

void QVGameUser::startShopVideoCoolTime() {
    _shopVideoAdsCoolTimes =
        quoveras::QVDate::now() + kSecondsPerMinute * NativeBridge::getShopVideoAdCoolTime();
}

void QVGameUser::addShopVideoCount(int delta) {
    _shopVideoAdsCount = std::min(_shopVideoAdsCount + delta, getShopVideoAdsMaxCount());
}

void QVGameUser::addOpenGiftBoxCount(int delta) {
    // A count of 1 plus -3 gives 0.
    _openGiftBoxCount = std::max(_openGiftBoxCount + delta, 0);
}

void QVGameUser::addVideoCountOfGiftBox(int delta) {
    _videoCountOfGiftBox = std::max(_videoCountOfGiftBox + delta, 0);
}
