#pragma once

#include <vector>

#include "cocos2d.h"
#include "game/model/EncryptValue.h"
#include "quoveras/coding/QVCoder.h"
#include "quoveras/coding/QVCoding.h"

class PropData;
class QVGameData;

// The player's record: what the game remembers about the player between runs. Gold, scores,
// props, the daily video counters with their cool-downs, guide flags, the difficulty state, the
// game in progress and the history of the best finished games.
class QVGameUser : public quoveras::QVCoding {
public:
    static constexpr int kHistoryCapacity = 5;

    static QVGameUser* create();
    QVGameUser();
    ~QVGameUser() override;

    void encode(quoveras::QVCoder* coder) override;
    void decode(quoveras::QVCoder* coder) override;

    virtual int getCurLevel() const { return _curLevel; }
    virtual void setCurLevel(int level) { _curLevel = level; }
    virtual bool isNewHighScore() const { return _newHighScore; }
    virtual void setNewHighScore(bool beaten) { _newHighScore = beaten; }
    virtual QVGameData* getCurrentGame() const { return _currentGame; }
    virtual void setCurrentGame(QVGameData* game);

    // Daily video counters. The reset time is the next local midnight; the cool-down times are
    // the earliest times of the next video (seconds since 1970).
    virtual double getVideoAdCoolTimeOfDay() const { return _videoAdCoolTimeOfDay; }
    virtual int getRouletteVideoAdsPlayCount() const { return _rouletteVideoAdsPlayCount; }
    virtual double getRouletteVideoAdsCoolTimes() const { return _rouletteVideoAdsCoolTimes; }
    virtual int getRouletteVideoAdsMaxCount() const { return _rouletteVideoAdsMaxCount; }
    virtual void setRouletteVideoAdsMaxCount(int count) { _rouletteVideoAdsMaxCount = count; }
    virtual int getShopVideoAdsCount() const { return _shopVideoAdsCount; }
    // The daily maximum: 8, or the online configuration's when that is lower. The count is capped
    // at it and availability compares with it, so the two never disagree.
    virtual int getShopVideoAdsMaxCount() const;
    virtual double getShopVideoAdsCoolTimes() const { return _shopVideoAdsCoolTimes; }

    virtual cocos2d::__Array* getHistoryRecordArray() const { return _historyRecordArray; }
    virtual void setHistoryRecordArray(cocos2d::__Array* history);

    virtual bool getDidGuideHistoryRecord() const { return _didGuideHistoryRecord; }
    virtual void setDidGuideHistoryRecord(bool shown) { _didGuideHistoryRecord = shown; }
    // The free first play-on has been used.
    virtual bool getDidPlayOnGame() const { return _didPlayOnGame; }
    virtual void setDidPlayOnGame(bool used) { _didPlayOnGame = used; }
    virtual bool getDidRewardsGoldOfNewUser() const { return _didRewardsGoldOfNewUser; }
    virtual void setDidRewardsGoldOfNewUser(bool given) { _didRewardsGoldOfNewUser = given; }
    virtual bool isOldUser() const { return _oldUser; }
    virtual int getOpenGiftBoxCount() const { return _openGiftBoxCount; }
    virtual void setOpenGiftBoxCount(int count) { _openGiftBoxCount = count; }
    virtual int getVideoCountOfGiftBox() const { return _videoCountOfGiftBox; }
    virtual void setVideoCountOfGiftBox(int count) { _videoCountOfGiftBox = count; }
    virtual bool isMagicFishGuideDone() const { return _magicFishGuideDone; }
    virtual void setMagicFishGuideDone(bool done) { _magicFishGuideDone = done; }
    virtual bool getDidGuideRoulette() const { return _didGuideRoulette; }
    virtual void setDidGuideRoulette(bool shown) { _didGuideRoulette = shown; }
    virtual bool getDidGuideGiftBox() const { return _didGuideGiftBox; }
    virtual void setDidGuideGiftBox(bool shown) { _didGuideGiftBox = shown; }
    virtual cocos2d::__Dictionary* getPropDic() const { return _propDic; }
    virtual void setPropDic(cocos2d::__Dictionary* props);
    virtual int getSpareInt1() const { return _spareInt1; }
    virtual void setSpareInt1(int value) { _spareInt1 = value; }
    virtual int getSpareInt2() const { return _spareInt2; }
    virtual void setSpareInt2(int value) { _spareInt2 = value; }
    virtual int getLevelForMysteryBox() const { return _levelForMysteryBox; }
    virtual void setLevelForMysteryBox(int stage) { _levelForMysteryBox = stage; }
    virtual bool getDidGainMysteryBox() const { return _didGainMysteryBox; }
    virtual void setDidGainMysteryBox(bool gained) { _didGainMysteryBox = gained; }
    virtual bool getNeedCheckMysteryBox() const { return _needCheckMysteryBox; }
    virtual void setNeedCheckMysteryBox(bool needed) { _needCheckMysteryBox = needed; }
    virtual bool getDidGuideMysteryBox() const { return _didGuideMysteryBox; }
    virtual void setDidGuideMysteryBox(bool shown) { _didGuideMysteryBox = shown; }
    virtual bool getDidPrivacyPolicyAccept() const { return _didPrivacyPolicyAccept; }
    virtual void setDidPrivacyPolicyAccept(bool accepted) { _didPrivacyPolicyAccept = accepted; }

    // Adaptive difficulty: the skill score (0-100, higher needs more help), the tier it gives, and
    // the streaks and the stage the player is stuck on that move the score.
    virtual int getAssistLevel() const { return _assistLevel; }
    virtual void setAssistLevel(int level) { _assistLevel = level; }
    virtual int getDdaTier() const { return _ddaTier; }
    virtual void setDdaTier(int tier) { _ddaTier = tier; }
    virtual int getConsecutiveFailCount() const { return _consecutiveFailCount; }
    virtual void setConsecutiveFailCount(int count) { _consecutiveFailCount = count; }
    virtual int getConsecutiveWinCount() const { return _consecutiveWinCount; }
    virtual void setConsecutiveWinCount(int count) { _consecutiveWinCount = count; }
    virtual int getStuckStage() const { return _stuckStage; }
    virtual void setStuckStage(int stage) { _stuckStage = stage; }
    virtual int getStuckStageFailCount() const { return _stuckStageFailCount; }
    virtual void setStuckStageFailCount(int count) { _stuckStageFailCount = count; }

    // Gold never goes below 0; the highest stage neither.
    int getGold() const { return _gold.getValue(); }
    void addGold(int delta);
    int getHighScore() const { return _highScore.getValue(); }
    void setHighScore(int score) { _highScore.setValue(score); }
    int getHighLevel() const { return _highLevel.getValue(); }
    void setHighLevel(int stage);

    // Props by id; a prop without a record reads 0 and ignores changes.
    PropData* getPropData(int propId) const;
    int getPropCount(int propId) const;
    void addPropCount(int propId, int delta);

    // When the reset time has come: clears today's video counts, their cool-downs and the gift
    // boxes opened, and answers true.
    bool checkDailyReset();
    // Moves the reset time to the next local midnight, first clearing the counters when a reset
    // is due, so that moving the time never skips one.
    void scheduleNextDailyReset();
    bool canPlayRouletteVideo() const;
    void startRouletteVideoCoolTime();
    void addRouletteVideoPlayCount(int delta);
    bool canPlayShopVideo() const;
    void startShopVideoCoolTime();
    void addShopVideoCount(int delta);
    // Never below 0.
    void addOpenGiftBoxCount(int delta);
    void addVideoCountOfGiftBox(int delta);

    void updateDifficultyTier();
    // At the start of a new game: streaks cleared, the skill score and tier carry over.
    void resetDifficultyState();

    // History of the best finished games, best score first, at most five.
    void setHistoryRecords(cocos2d::__Array* records);
    void saveCurrentGameToHistory();
    // True also when there is nothing to store (no history, no game, or a game without points).
    bool isCurrentGameInHistory() const;
    // Marks every recorded game but the current one as over.
    void closeOtherHistoryGames();
    // At least one game is recorded.
    bool hasHistory() const;

    // Load steps: old-format magic fish into the props, a lost game left out of the history into
    // it, and the highest stage from the history.
    void migrateMagicStars();
    void saveLostGameToHistory();
    void fixHighLevelFromHistory();

private:
    // What a saved time may be, seen from now: a video's cool-down no further ahead than the
    // longest an answer can set, the next daily reset no further than a day.
    static quoveras::QVRange<double> coolDownRange(double now);
    static quoveras::QVRange<double> nextResetRange(double now);
    void decodeCurrentGame(quoveras::QVCoder* coder);
    void migrateLegacyGuide(quoveras::QVCoder* guideCoder);
    void decodeHistory(quoveras::QVCoder* coder);
    // Of more saved games than the history holds, the ones it would keep, in its order.
    static void keepBestGames(std::vector<quoveras::QVCoder*>& saved);
    void decodeProps(quoveras::QVCoder* coder);
    void adoptEqualHistoryRecord();
    void settleUnreadFlags(quoveras::QVCoder* coder);
    // Anything in the record that a new player lacks: a history, a score, a stage, gold.
    bool hasPlayed() const;

    EncryptValue<int> _gold{0};
    EncryptValue<int> _highScore{0};
    EncryptValue<int> _magicStarNumber{3};
    EncryptValue<int> _highLevel{0};
    double _leaderboardHighScore = 0;
    bool _reloadDataForiPhone = true;
    int _curLevel = 1;
    bool _newHighScore = false;
    cocos2d::RefPtr<QVGameData> _currentGame;
    double _videoAdCoolTimeOfDay = 0;
    int _rouletteVideoAdsPlayCount = 0;
    double _rouletteVideoAdsCoolTimes = 0;
    int _rouletteVideoAdsMaxCount = 8;
    int _shopVideoAdsCount = 0;
    int _shopVideoAdsMaxCount = 8;
    double _shopVideoAdsCoolTimes = 0;
    cocos2d::RefPtr<cocos2d::__Array> _historyRecordArray;
    bool _didGuideHistoryRecord = false;
    bool _didPlayOnGame = false;
    bool _didRewardsGoldOfNewUser = false;
    bool _oldUser = false;
    int _openGiftBoxCount = 0;
    int _videoCountOfGiftBox = 0;
    bool _magicFishGuideDone = false;
    bool _didGuideRoulette = false;
    bool _didGuideGiftBox = false;
    cocos2d::RefPtr<cocos2d::__Dictionary> _propDic;
    int _spareInt1 = 0;
    int _spareInt2 = 0;
    int _levelForMysteryBox = 1;
    bool _didGainMysteryBox = true;
    bool _needCheckMysteryBox = true;
    bool _didGuideMysteryBox = false;
    bool _didPrivacyPolicyAccept = false;
    int _assistLevel = 35;
    int _ddaTier = 1;
    int _consecutiveFailCount = 0;
    int _consecutiveWinCount = 0;
    int _stuckStage = 1;
    int _stuckStageFailCount = 0;
};
