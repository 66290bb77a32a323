/*
 * Saves and restores what the application remembers between runs, each field under a fixed key,
 * with counters read within the saved count range. Only the fields written in encode persist: the
 * startup and spare flags last for one run. checkAppVersion compares the stored version with the
 * bundle's, which comes from NativeBridge. On a change it stores the new version and clears the
 * free-wall alert flag. The remaining methods move the launch, play and rate-prompt counters.
 */
#include "game/records/QVAppInfo.h"

#include <algorithm>

#include "game/model/SavedRanges.h"
#include "quoveras/coding/QVCoder.h"
#include "services/bridge/NativeBridge.h"

USING_NS_CC;
using quoveras::QVCoder;

namespace {

constexpr const char* kLocalAppVersionKey = "localAppVersion";
constexpr const char* kOpenNumbeKey = "openNumbe";
constexpr const char* kDidRateKey = "didRate";
constexpr const char* kDidRateFiveStarKey = "DidRateFiveStar";
constexpr const char* kDidShowFreeWallAlertKey = "didShowFreeWallAlert";
constexpr const char* kNeverShowFreeWallTipKey = "neverShowFreeWallTip";
constexpr const char* kIsFirstLaunchKey = "isFirstLaunch";
constexpr const char* kDidRemoveAdKey = "didRemoveAd";
constexpr const char* kShowRatePlayTimesKey = "showRatePlayTimes";
constexpr const char* kPlayGameTimesKey = "playGameTimes";
constexpr const char* kPlayGameNumKey = "PlayGameNum";
constexpr const char* kNextRateUsNumKey = "NextRateUsNum";
constexpr const char* kDidRateUsDisplayNumKey = "DidRateUsDisplayNum";

// Version assumed for a save that holds none, so that save compares as this version on the next
// checkAppVersion.
constexpr const char* kVersionOfOldSaves = "1.0.0";
constexpr int kDefaultShowRatePlayTimes = 5;
// Highest value setShowRatePlayTimes stores; asking for 30 stores 20.
constexpr int kMaxShowRatePlayTimes = 20;
constexpr int kDefaultNextRateUsNum = 10;
// Added on each advance, so the next rate-prompt count runs 10, 25, 40 and so on.
constexpr int kRateUsStep = 15;

} // namespace

// An unsaved record holds an empty version string, which checkAppVersion compares like any stored
// one.
QVAppInfo::QVAppInfo() : _localAppVersion(__String::create("")) {}

void QVAppInfo::encode(QVCoder* coder) {
    coder->encodeStringForKey(_localAppVersion, kLocalAppVersionKey);
    coder->encodeIntForKey(_openNumbe, kOpenNumbeKey);
    coder->encodeBoolForKey(_didRate, kDidRateKey);
    coder->encodeBoolForKey(_didRateFiveStar, kDidRateFiveStarKey);
    coder->encodeBoolForKey(_didShowFreeWallAlert, kDidShowFreeWallAlertKey);
    coder->encodeBoolForKey(_neverShowFreeWallTip, kNeverShowFreeWallTipKey);
    coder->encodeBoolForKey(_isFirstLaunch, kIsFirstLaunchKey);
    coder->encodeIntForKey(_playGameNum, kPlayGameNumKey);
    coder->encodeIntForKey(_showRatePlayTimes, kShowRatePlayTimesKey);
    coder->encodeIntForKey(_playGameTimes, kPlayGameTimesKey);
    coder->encodeBoolForKey(_didRemoveAd, kDidRemoveAdKey);
    coder->encodeIntForKey(_nextRateUsNum, kNextRateUsNumKey);
    coder->encodeIntForKey(_didRateUsDisplayNum, kDidRateUsDisplayNumKey);
}

void QVAppInfo::decode(QVCoder* coder) {
    // A save without the key takes kVersionOfOldSaves rather than an empty string.
    _localAppVersion = coder->decodeStringForKey(kLocalAppVersionKey, __String::create(kVersionOfOldSaves));
    _openNumbe = coder->decodeIntForKey(kOpenNumbeKey, 0, savedRanges::kCount);
    _didRate = coder->decodeBoolForKey(kDidRateKey, false);
    _didRateFiveStar = coder->decodeBoolForKey(kDidRateFiveStarKey, false);
    _didShowFreeWallAlert = coder->decodeBoolForKey(kDidShowFreeWallAlertKey, false);
    _neverShowFreeWallTip = coder->decodeBoolForKey(kNeverShowFreeWallTipKey, false);
    _isFirstLaunch = coder->decodeBoolForKey(kIsFirstLaunchKey, false);
    _playGameNum = coder->decodeIntForKey(kPlayGameNumKey, 0, savedRanges::kCount);
    _showRatePlayTimes =
        coder->decodeIntForKey(kShowRatePlayTimesKey, kDefaultShowRatePlayTimes, savedRanges::kCount);
    _playGameTimes = coder->decodeIntForKey(kPlayGameTimesKey, 0, savedRanges::kCount);
    _didRemoveAd = coder->decodeBoolForKey(kDidRemoveAdKey, false);
    _nextRateUsNum = coder->decodeIntForKey(kNextRateUsNumKey, kDefaultNextRateUsNum, savedRanges::kCount);
    _didRateUsDisplayNum = coder->decodeIntForKey(kDidRateUsDisplayNumKey, 0, savedRanges::kCount);
}

__String* QVAppInfo::getAppVersion() {
    return NativeBridge::getAppVersion();
}

__String* QVAppInfo::getAppName() {
    return NativeBridge::getAppName();
}

bool QVAppInfo::checkAppVersion() {
    __String* bundleVersion = getAppVersion();
    // When the versions match, nothing changes and the call returns false.
    if (_localAppVersion && _localAppVersion->_string == bundleVersion->_string) return false;
    // The bundle's version becomes the stored one, and the free-wall alert is allowed to show
    // again for this version.
    _localAppVersion = bundleVersion;
    _didShowFreeWallAlert = false;
    return true;
}

void QVAppInfo::setShowRatePlayTimes(int times) {
    // An unchanged value is left alone. Any other value is capped at kMaxShowRatePlayTimes, so 25
    // becomes 20.
    if (times != _showRatePlayTimes) _showRatePlayTimes = std::min(times, kMaxShowRatePlayTimes);
}

void QVAppInfo::countOpen() {
    // Launches stop counting once either rating flag is set.
    if (!_didRate && !_didRateFiveStar) ++_openNumbe;
}

void QVAppInfo::addPlayGameNum(int count) {
    // The total never drops below 0: 3 plus -5 gives 0.
    _playGameNum = std::max(0, _playGameNum + count);
}

void QVAppInfo::advanceNextRateUsNum() {
    // Each call moves the next rate prompt kRateUsStep plays later.
    _nextRateUsNum += kRateUsStep;
}
