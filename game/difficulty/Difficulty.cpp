/*
 * Turns a difficulty tier and a stage number into board-making parameters, eases those parameters
 * for replayed stages, and moves the player's skill score after each stage. The score is kept as
 * the user's assist level, from 0 to 100. updateSkillScore applies the win or loss rule, which
 * also updates the user's streak and stuck-stage counters. It then clamps the score and calls
 * updateDifficultyTier. computeDifficultyTier gives the thresholds for one tier step.
 */
#include "game/difficulty/Difficulty.h"

#include <algorithm>

#include "game/records/QVGameUser.h"

namespace {

// Rows by tier 0 to 3.
constexpr float kMaxSmallRatioByTier[] = {0.7f, 0.6f, 0.5f, 0.4f};
constexpr int kTriesByTier[] = {3, 5, 8, 12};
constexpr int kLateStage = 16;

constexpr int kNeighbourBiasCap = 50;
constexpr float kMinSmallRatio = 0.35f;
constexpr float kSmallRatioStep = 0.05f;
constexpr int kBoostedLargestGroupCap = 7;

int clampTier(int tier) {
    return std::clamp(tier, kMinDifficultyTier, kMaxDifficultyTier);
}

void lowerSmallRatio(StageParams& params) {
    params.maxSmallRatio = std::max(params.maxSmallRatio - kSmallRatioStep, kMinSmallRatio);
}

int skillAfterWin(QVGameUser& user, int skill, int stage, int shortfall, int largestGroup, int remaining) {
    // A clean win (shortfall below 1) that left fewer than 11 cats or had a group of 10 or more
    // lowers the score by 6; any other win lowers it by 4.
    skill -= (shortfall < 1 && (remaining < 11 || largestGroup >= 10)) ? 6 : 4;
    const int wins = user.getConsecutiveWinCount() + 1;
    user.setConsecutiveWinCount(wins);
    user.setConsecutiveFailCount(0);
    // From the third straight win, 2 more come off, and from the fifth, 2 more again. A fifth
    // clean win therefore takes off 10.
    if (wins > 2) skill -= 2;
    if (wins > 4) skill -= 2;
    user.setStuckStage(stage + 1);
    user.setStuckStageFailCount(0);
    return skill;
}

int skillAfterLoss(QVGameUser& user, int skill, int stage, int shortfall) {
    // A near miss (1 to 400 short) adds 8, a shortfall over 1000 adds 10, and anything else adds
    // 6.
    if (isNearMiss(shortfall)) {
        skill += 8;
    } else if (shortfall > 1000) {
        skill += 10;
    } else {
        skill += 6;
    }
    const int fails = user.getConsecutiveFailCount() + 1;
    user.setConsecutiveFailCount(fails);
    user.setConsecutiveWinCount(0);
    // From the second straight loss, 6 more are added, and from the fourth, 10 more again. A
    // fourth loss by 500 adds 6 + 6 + 10 = 22.
    if (fails > 1) skill += 6;
    if (fails > 3) skill += 10;

    if (user.getStuckStage() == stage) {
        user.setStuckStageFailCount(user.getStuckStageFailCount() + 1);
    } else {
        user.setStuckStage(stage);
        user.setStuckStageFailCount(1);
    }
    // A player stuck on one stage gets help however the losses went.
    const int stuckFails = user.getStuckStageFailCount();
    // Three or four losses on one stage raise the score to at least 45, and five or more raise it
    // to at least 70.
    if (stuckFails >= 5) {
        skill = std::max(skill, 70);
    } else if (stuckFails > 2) {
        skill = std::max(skill, 45);
    }
    return skill;
}

} // namespace

StageParams difficultyStageParams(int tier, int stage) {
    tier = clampTier(tier);
    StageParams params;
    // Example: tier 2 at stage 3 gives a bias of 35, a largest group of at least 7, at least 4 big
    // groups, a small-group share of at most 0.5 and 8 tries. From stage 16 the bias drops to 30
    // and the largest group to 6.
    params.neighbourBias = 15 + 10 * tier;
    params.minLargestGroup = tier + 5;
    params.minBigGroups = tier + 2;
    params.maxSmallRatio = kMaxSmallRatioByTier[tier];
    params.tries = kTriesByTier[tier];
    if (stage >= kLateStage) {
        params.neighbourBias = 10 + 10 * tier;
        params.minLargestGroup = std::max(tier + 5, 6) - 1;
    }
    return params;
}

void boostStageParams(StageParams& params, int boost) {
    if (boost < 1) return;
    if (boost == 1) {
        params.neighbourBias = std::min(params.neighbourBias, kNeighbourBiasCap) + 5;
        params.tries += 1;
        return;
    }
    // The bias is capped at 50 before the boost is added, so it ends at 55 at most for boost 1 and
    // 60 at most for boost 2 or more.
    params.neighbourBias = std::min(params.neighbourBias, kNeighbourBiasCap) + 10;
    lowerSmallRatio(params);
    if (boost == 2) {
        params.tries += 2;
        return;
    }
    // Boost 3 or more caps the largest group at 7, which can lower it. Example: tier 3 starts at 8
    // and ends at 7.
    params.minLargestGroup = std::min(params.minLargestGroup + 1, kBoostedLargestGroupCap);
    lowerSmallRatio(params);
    params.tries += 4;
}

int computeDifficultyTier(int skill, int currentTier) {
    // The tier steps up when the score reaches a threshold and down when it falls below another:
    // tier 0 rises at 20; tier 1 rises at 45 and falls below 15; tier 2 rises at 70 and falls
    // below 35; tier 3 falls below 60.
    switch (clampTier(currentTier)) {
    case 0:
        return skill >= 20 ? 1 : 0;
    case 1:
        return skill >= 45 ? 2 : (skill >= 15 ? 1 : 0);
    case 2:
        return skill >= 70 ? 3 : (skill >= 35 ? 2 : 1);
    default:
        return skill >= 60 ? 3 : 2;
    }
}

bool isNearMiss(int shortfall) {
    return shortfall >= 1 && shortfall <= 400;
}

void updateSkillScore(QVGameUser& user, bool won, int stage, int shortfall, int largestGroup, int remaining) {
    const int skill = user.getAssistLevel();
    const int updated = won ? skillAfterWin(user, skill, stage, shortfall, largestGroup, remaining)
                            : skillAfterLoss(user, skill, stage, shortfall);
    user.setAssistLevel(std::clamp(updated, 0, 100));
    user.updateDifficultyTier();
}
