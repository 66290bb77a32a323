#pragma once

#include "cocos2d.h"

// The player's record: what the game remembers about the player between runs.
class QVGameUser : public cocos2d::Ref {
public:
    static QVGameUser* create();
    QVGameUser() = default;

    virtual int getCurLevel() const { return _curLevel; }
    virtual void setCurLevel(int level) { _curLevel = level; }

    // Adaptive difficulty: the skill score (0-100, higher needs more help), the tier it gives, and the
    // streaks and the stage the player is stuck on that move the score.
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

    void updateDifficultyTier();
    // At the start of a new game: streaks cleared, the skill score and tier carry over.
    void resetDifficultyState();

private:
    int _curLevel = 1;
    int _assistLevel = 35;
    int _ddaTier = 1;
    int _consecutiveFailCount = 0;
    int _consecutiveWinCount = 0;
    int _stuckStage = 1;
    int _stuckStageFailCount = 0;
};
