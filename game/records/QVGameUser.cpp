#include "game/records/QVGameUser.h"

#include <algorithm>

#include "game/difficulty/Difficulty.h"

namespace {
constexpr int kNewPlayerAssistLevel = 35;
}

QVGameUser* QVGameUser::create() {
    auto* user = new (std::nothrow) QVGameUser();
    if (user) user->autorelease();
    return user;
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
