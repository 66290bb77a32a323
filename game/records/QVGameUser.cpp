#include "game/records/QVGameUser.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/difficulty/Difficulty.h"
#include "game/model/QVGameData.h"
#include "game/model/SavedRanges.h"
#include "game/records/GuideData.h"
#include "game/records/PropData.h"
#include "quoveras/coding/QVCoder.h"
#include "quoveras/date/QVDate.h"

USING_NS_CC;

namespace {

const char* const kGoldNumberKey = "GoldNumber";
const char* const kHighScoreKey = "HighScore";
const char* const kMagicStarNumberKey = "MagicStarNumber";
const char* const kHighLevelKey = "HighLevel";
const char* const kLeaderboardHighScoreKey = "LeaderboardHighScore";
const char* const kReloadDataForiPhoneKey = "ReloadDataForiPhone";
const char* const kCurLevelKey = "CurLevel";
const char* const kCurrentGameKey = "currentGame";
const char* const kVideoAdCoolTimeOfDayKey = "VideoAdCoolTimeOfDay";
const char* const kRouletteVideoAdsPlayCountKey = "RouletteVideoAdsPlayCount";
const char* const kRouletteVideoAdsCoolTimesKey = "RouletteVideoAdsCoolTimes";
const char* const kShopVideoAdsCountKey = "ShopVideoAdsCount";
const char* const kShopVideoAdsCoolTimesKey = "ShopVideoAdsCoolTimes";
const char* const kHistoryRecordArrayKey = "HistoryRecordArray";
const char* const kDidGuideHistoryRecordKey = "DidGuideHistoryRecord";
const char* const kDidPlayOnGameKey = "DidPlayOnGame";
const char* const kDidRewardsGoldOfNewUserKey = "DidRewardsGoldOfNewUser";
const char* const kOldUserKey = "OldUser";
const char* const kOpenGiftBoxCountKey = "OpenGiftBoxCount";
const char* const kVideoCountOfGiftBoxKey = "VideoCountOfGiftBox";
const char* const kDidGuideRouletteKey = "DidGuideRoulette";
const char* const kDidGuideGiftBoxKey = "DidGideGiftBox";
const char* const kPropDicKey = "PropDic";
const char* const kLevelForMysteryBoxKey = "LevelForMysteryBox";
const char* const kDidGainMysteryBoxKey = "DidGainMysteryBox";
const char* const kNeedCheckMysteryBoxKey = "NeedCheckMysteryBox";
const char* const kDidGuideMysteryBoxKey = "DidGuideMysteryBox";
const char* const kDidPrivacyPolicyAcceptKey = "DidPrivacyPolicyAccept";
const char* const kAssistLevelKey = "AssistLevel";
const char* const kDdaTierKey = "DdaTier";
const char* const kConsecutiveFailCountKey = "ConsecutiveFailCount";
const char* const kConsecutiveWinCountKey = "ConsecutiveWinCount";
const char* const kStuckStageKey = "StuckStage";
const char* const kStuckStageFailCountKey = "StuckStageFailCount";
const char* const kLegacyGuideDataKey = "GuideData";
// The game's own flag, asked of each saved game of the history before it is decoded.
const char* const kIsGameOverKey = "IsGameOver";

constexpr int kNewPlayerMagicStars = 3;
constexpr int kNewPlayerAssistLevel = 35;
constexpr int kNewPlayerDdaTier = 1;
constexpr int kMinAssistLevel = 0;
constexpr int kMaxAssistLevel = 100;

// Puts each saved prop into the props under its own id; the ids read. A prop saved under another
// key is damage all the same: the trace of a repeated key, whose earlier prop the file lost.
std::set<int> putSavedProps(const std::vector<std::pair<std::string, quoveras::QVCoder*>>& saved,
                            __Dictionary* props) {
    std::set<int> read;
    for (const auto& [savedKey, propCoder] : saved) {
        auto* prop = PropData::create();
        prop->decode(propCoder);
        const int propId = prop->getPropID();
        if (!isPropId(propId)) continue;
        if (!read.insert(propId).second) {
            propCoder->noteDamage("", "repeats the prop " + std::to_string(propId));
            continue;
        }
        if (savedKey != PropData::keyFor(propId))
            propCoder->noteDamage("", "holds the prop " + std::to_string(propId));
        props->setObject(prop, PropData::keyFor(propId));
    }
    return read;
}

// Whether the record holds a value under the key that could be read.
bool wasRead(quoveras::QVCoder* coder, const char* key) {
    return coder->getDictionary()->objectForKey(key) && !coder->isDamaged(key);
}

// A time further ahead than the rules can set is held to the latest they can, quietly: a clock set
// back since explains any of them, so nothing in it is unreadable.
double decodeTimeUpTo(quoveras::QVCoder* coder, const char* key, quoveras::QVRange<double> range) {
    const double time =
        coder->decodeDoubleForKey(key, 0, {range.lowest, std::numeric_limits<double>::infinity()});
    return std::min(time, range.highest);
}

} // namespace

QVGameUser* QVGameUser::create() {
    return createAutoreleased<QVGameUser>();
}

QVGameUser::QVGameUser()
    : _historyRecordArray(__Array::createWithCapacity(kHistoryCapacity)), _propDic(__Dictionary::create()) {
    for (int propId = kFirstPropId; propId <= kLastPropId; ++propId)
        _propDic->setObject(PropData::create(propId), PropData::keyFor(propId));
}

QVGameUser::~QVGameUser() {
    __NotificationCenter::getInstance()->removeAllObservers(this);
}

void QVGameUser::setCurrentGame(QVGameData* game) {
    _currentGame = game;
}

void QVGameUser::setHistoryRecordArray(__Array* history) {
    _historyRecordArray = history;
}

void QVGameUser::setPropDic(__Dictionary* props) {
    _propDic = props;
}

void QVGameUser::addGold(int delta) {
    _gold.setValue(std::max(getGold() + delta, 0));
}

void QVGameUser::setHighLevel(int stage) {
    _highLevel.setValue(std::max(stage, 0));
}

PropData* QVGameUser::getPropData(int propId) const {
    if (!_propDic) return nullptr;
    return dynamic_cast<PropData*>(_propDic->objectForKey(PropData::keyFor(propId)));
}

int QVGameUser::getPropCount(int propId) const {
    const PropData* prop = getPropData(propId);
    return prop ? prop->getPropCount() : 0;
}

void QVGameUser::addPropCount(int propId, int delta) {
    if (PropData* prop = getPropData(propId)) prop->addPropCount(delta);
}

void QVGameUser::updateDifficultyTier() {
    setDdaTier(computeDifficultyTier(getAssistLevel(), getDdaTier()));
}

void QVGameUser::resetDifficultyState() {
    setConsecutiveFailCount(0);
    setConsecutiveWinCount(0);
    setStuckStage(std::max(getCurLevel(), 1));
    setStuckStageFailCount(0);
    if (getAssistLevel() <= 0) setAssistLevel(kNewPlayerAssistLevel);
    updateDifficultyTier();
}

void QVGameUser::migrateMagicStars() {
    PropData* magicFish = getPropData(kPropMagicFish);
    if (!magicFish) return;
    magicFish->setPropCount(_magicStarNumber.getValue());
    magicFish->setPropState(PropData::kUnlocked);
    magicFish->setDidShowUnlock(true);
    magicFish->setPropDidGuide(true);
}

void QVGameUser::encode(quoveras::QVCoder* coder) {
    if (!coder) return;
    coder->encodeIntForKey(getGold(), kGoldNumberKey);
    coder->encodeIntForKey(getHighScore(), kHighScoreKey);
    coder->encodeIntForKey(_magicStarNumber.getValue(), kMagicStarNumberKey);
    coder->encodeIntForKey(getHighLevel(), kHighLevelKey);
    coder->encodeIntForKey(static_cast<int>(_leaderboardHighScore), kLeaderboardHighScoreKey);
    coder->encodeBoolForKey(_reloadDataForiPhone, kReloadDataForiPhoneKey);
    coder->encodeIntForKey(_curLevel, kCurLevelKey);
    coder->encodeObjectForKey(_currentGame, kCurrentGameKey);
    coder->encodeDoubleForKey(_videoAdCoolTimeOfDay, kVideoAdCoolTimeOfDayKey);
    coder->encodeIntForKey(_rouletteVideoAdsPlayCount, kRouletteVideoAdsPlayCountKey);
    coder->encodeDoubleForKey(_rouletteVideoAdsCoolTimes, kRouletteVideoAdsCoolTimesKey);
    coder->encodeIntForKey(_shopVideoAdsCount, kShopVideoAdsCountKey);
    coder->encodeDoubleForKey(_shopVideoAdsCoolTimes, kShopVideoAdsCoolTimesKey);
    coder->encodeArrayForKey(_historyRecordArray, kHistoryRecordArrayKey);
    coder->encodeBoolForKey(_didGuideHistoryRecord, kDidGuideHistoryRecordKey);
    coder->encodeBoolForKey(_didPlayOnGame, kDidPlayOnGameKey);
    coder->encodeBoolForKey(_didRewardsGoldOfNewUser, kDidRewardsGoldOfNewUserKey);
    coder->encodeBoolForKey(_oldUser, kOldUserKey);
    coder->encodeIntForKey(_openGiftBoxCount, kOpenGiftBoxCountKey);
    coder->encodeIntForKey(_videoCountOfGiftBox, kVideoCountOfGiftBoxKey);
    coder->encodeBoolForKey(_didGuideRoulette, kDidGuideRouletteKey);
    coder->encodeBoolForKey(_didGuideGiftBox, kDidGuideGiftBoxKey);
    coder->encodeDictionaryForKey(_propDic, kPropDicKey);
    coder->encodeIntForKey(_levelForMysteryBox, kLevelForMysteryBoxKey);
    coder->encodeBoolForKey(_didGainMysteryBox, kDidGainMysteryBoxKey);
    coder->encodeBoolForKey(_needCheckMysteryBox, kNeedCheckMysteryBoxKey);
    coder->encodeBoolForKey(_didGuideMysteryBox, kDidGuideMysteryBoxKey);
    coder->encodeBoolForKey(_didPrivacyPolicyAccept, kDidPrivacyPolicyAcceptKey);
    coder->encodeIntForKey(_assistLevel, kAssistLevelKey);
    coder->encodeIntForKey(_ddaTier, kDdaTierKey);
    coder->encodeIntForKey(_consecutiveFailCount, kConsecutiveFailCountKey);
    coder->encodeIntForKey(_consecutiveWinCount, kConsecutiveWinCountKey);
    coder->encodeIntForKey(_stuckStage, kStuckStageKey);
    coder->encodeIntForKey(_stuckStageFailCount, kStuckStageFailCountKey);
}

void QVGameUser::decode(quoveras::QVCoder* coder) {
    if (!coder) return;
    _gold.setValue(coder->decodeIntForKey(kGoldNumberKey, 0, savedRanges::kGold));
    _highScore.setValue(coder->decodeIntForKey(kHighScoreKey, 0, savedRanges::kScore));
    _magicStarNumber.setValue(
        coder->decodeIntForKey(kMagicStarNumberKey, kNewPlayerMagicStars, savedRanges::kCount));
    _highLevel.setValue(coder->decodeIntForKey(kHighLevelKey, 0, savedRanges::kReachedStage));
    _leaderboardHighScore = coder->decodeIntForKey(kLeaderboardHighScoreKey, 0, savedRanges::kScore);
    _reloadDataForiPhone = coder->decodeBoolForKey(kReloadDataForiPhoneKey, true);
    _curLevel = coder->decodeIntForKey(kCurLevelKey, 1, savedRanges::kStage);
    const double now = quoveras::QVDate::now();
    _videoAdCoolTimeOfDay = decodeTimeUpTo(coder, kVideoAdCoolTimeOfDayKey, nextResetRange(now));
    _rouletteVideoAdsPlayCount =
        coder->decodeIntForKey(kRouletteVideoAdsPlayCountKey, 0, savedRanges::kCount);
    _rouletteVideoAdsCoolTimes = decodeTimeUpTo(coder, kRouletteVideoAdsCoolTimesKey, coolDownRange(now));
    _shopVideoAdsCount = coder->decodeIntForKey(kShopVideoAdsCountKey, 0, savedRanges::kCount);
    _shopVideoAdsCoolTimes = decodeTimeUpTo(coder, kShopVideoAdsCoolTimesKey, coolDownRange(now));
    _didGuideHistoryRecord = coder->decodeBoolForKey(kDidGuideHistoryRecordKey, false);
    _didPlayOnGame = coder->decodeBoolForKey(kDidPlayOnGameKey, false);
    _didRewardsGoldOfNewUser = coder->decodeBoolForKey(kDidRewardsGoldOfNewUserKey, false);
    // Without OldUser and the two guide keys the record comes from an older version, whose player
    // needs no guide.
    _oldUser = coder->decodeBoolForKey(kOldUserKey, true);
    _openGiftBoxCount = coder->decodeIntForKey(kOpenGiftBoxCountKey, 0, savedRanges::kCount);
    _videoCountOfGiftBox = coder->decodeIntForKey(kVideoCountOfGiftBoxKey, 0, savedRanges::kCount);
    _didGuideRoulette = coder->decodeBoolForKey(kDidGuideRouletteKey, true);
    _didGuideGiftBox = coder->decodeBoolForKey(kDidGuideGiftBoxKey, true);
    _levelForMysteryBox = coder->decodeIntForKey(kLevelForMysteryBoxKey, 1, savedRanges::kStage);
    _didGainMysteryBox = coder->decodeBoolForKey(kDidGainMysteryBoxKey, true);
    _needCheckMysteryBox = coder->decodeBoolForKey(kNeedCheckMysteryBoxKey, true);
    _didGuideMysteryBox = coder->decodeBoolForKey(kDidGuideMysteryBoxKey, false);
    _didPrivacyPolicyAccept = coder->decodeBoolForKey(kDidPrivacyPolicyAcceptKey, false);
    _assistLevel =
        coder->decodeIntForKey(kAssistLevelKey, kNewPlayerAssistLevel, {kMinAssistLevel, kMaxAssistLevel});
    _ddaTier =
        coder->decodeIntForKey(kDdaTierKey, kNewPlayerDdaTier, {kMinDifficultyTier, kMaxDifficultyTier});
    _consecutiveFailCount = coder->decodeIntForKey(kConsecutiveFailCountKey, 0, savedRanges::kCount);
    _consecutiveWinCount = coder->decodeIntForKey(kConsecutiveWinCountKey, 0, savedRanges::kCount);
    _stuckStage = coder->decodeIntForKey(kStuckStageKey, 1, savedRanges::kStage);
    _stuckStageFailCount = coder->decodeIntForKey(kStuckStageFailCountKey, 0, savedRanges::kCount);

    updateDifficultyTier();

    decodeCurrentGame(coder);
    // Asked for even when migrated long ago: an old record may still hold it.
    quoveras::QVCoder* legacyGuide = coder->decodeCoderForKey(kLegacyGuideDataKey);
    if (_reloadDataForiPhone) {
        _reloadDataForiPhone = false;
        if (legacyGuide) migrateLegacyGuide(legacyGuide);
    }
    decodeHistory(coder);
    decodeProps(coder);
    saveLostGameToHistory();
    fixHighLevelFromHistory();
    settleUnreadFlags(coder);
}

// A flag that was not read (missing, renamed or damaged) stands as the rest of the record says,
// never so that it pays again: a player who has played has had the welcome gift, and one with a
// history the free challenge. One taken from an older record's guide stays taken.
void QVGameUser::settleUnreadFlags(quoveras::QVCoder* coder) {
    if (!wasRead(coder, kDidRewardsGoldOfNewUserKey)) _didRewardsGoldOfNewUser |= hasPlayed();
    if (!wasRead(coder, kDidGuideHistoryRecordKey)) _didGuideHistoryRecord |= hasHistory();
}

bool QVGameUser::hasHistory() const {
    return _historyRecordArray && _historyRecordArray->count() > 0;
}

bool QVGameUser::hasPlayed() const {
    return hasHistory() || getHighScore() > 0 || getHighLevel() > 0 || getGold() > 0;
}

void QVGameUser::decodeCurrentGame(quoveras::QVCoder* coder) {
    QVGameData* game = nullptr;
    if (auto* saved = coder->decodeCoderForKey(kCurrentGameKey)) {
        game = QVGameData::create();
        game->decode(saved);
    }
    setCurrentGame(game);
}

void QVGameUser::migrateLegacyGuide(quoveras::QVCoder* guideCoder) {
    auto* guide = GuideData::create();
    guide->decode(guideCoder);
    migrateMagicStars();
    _didGuideHistoryRecord = guide->getDidGuideHistoryRecord();
    _didPlayOnGame = guide->getDidPlayOnGame();
}

// A game of the history that is not over is the one in progress (the last, when several are). An
// entry of the history is a finished game unless it says plainly that it is not: one whose flag
// cannot be read never takes the place of the game in progress. The game in progress is looked
// for among every saved game, before those the history cannot hold are left out.
void QVGameUser::decodeHistory(quoveras::QVCoder* coder) {
    auto saved = coder->decodeCoderArrayForKey(kHistoryRecordArrayKey);
    if (!saved) return;
    auto saysNotOver = [](quoveras::QVCoder* game) { return !game->decodeBoolForKey(kIsGameOverKey, true); };
    quoveras::QVCoder* inProgress = nullptr;
    for (quoveras::QVCoder* recordCoder : *saved) {
        if (saysNotOver(recordCoder)) inProgress = recordCoder;
    }
    if (saved->size() > static_cast<size_t>(kHistoryCapacity)) {
        coder->noteDamage(kHistoryRecordArrayKey, "holds " + std::to_string(saved->size()) +
                                                      " games, more than " +
                                                      std::to_string(kHistoryCapacity));
        keepBestGames(*saved);
    }
    auto* history = __Array::createWithCapacity(kHistoryCapacity);
    for (quoveras::QVCoder* recordCoder : *saved) {
        auto* record = QVGameData::create();
        record->decode(recordCoder);
        if (!saysNotOver(recordCoder)) record->setGameOver(true);
        if (recordCoder == inProgress) setCurrentGame(record);
        history->addObject(record);
    }
    if (inProgress && std::find(saved->begin(), saved->end(), inProgress) == saved->end()) {
        auto* game = QVGameData::create();
        game->decode(inProgress);
        setCurrentGame(game);
    }
    setHistoryRecordArray(history);
    adoptEqualHistoryRecord();
}

// A finished game in progress is saved twice, as the current game and in the history, and loads
// as two objects. Taking the history's one back keeps the game from entering the history again.
void QVGameUser::adoptEqualHistoryRecord() {
    if (!_currentGame || !_currentGame->isGameOver() || _historyRecordArray->containsObject(_currentGame))
        return;
    for (Ref* element : *_historyRecordArray) {
        auto* record = static_cast<QVGameData*>(element);
        if (record->isEqual(_currentGame)) {
            setCurrentGame(record);
            return;
        }
    }
}

// Each prop goes under the key of its own id. A prop the record lacks keeps the one held (a new
// player's, or the magic fish of an old record), so that all four are always there.
void QVGameUser::decodeProps(quoveras::QVCoder* coder) {
    auto* props = __Dictionary::create();
    for (int propId = kFirstPropId; propId <= kLastPropId; ++propId) {
        PropData* held = getPropData(propId);
        props->setObject(held ? held : PropData::create(propId), PropData::keyFor(propId));
    }
    if (auto saved = coder->decodeCoderDictionaryForKey(kPropDicKey, kLastPropId - kFirstPropId + 1)) {
        const std::set<int> read = putSavedProps(*saved, props);
        // Every save with props holds all four: one not read is lost.
        for (int propId = kFirstPropId; propId <= kLastPropId; ++propId) {
            if (!read.count(propId))
                coder->noteDamage(kPropDicKey, "lacks the prop " + std::to_string(propId));
        }
    }
    setPropDic(props);
}
