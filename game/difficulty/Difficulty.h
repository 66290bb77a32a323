#pragma once

class QVGameUser;

// How a board for one stage is made and judged.
struct StageParams {
    int neighbourBias = 0;      // percent chance that a cell copies its left or lower neighbour's colour
    int minLargestGroup = 0;    // least size of the largest group
    int minBigGroups = 0;       // least number of groups of 4 or more
    float maxSmallRatio = 0.0f; // greatest share of groups of 2 or 3 among all groups
    int tries = 0;              // boards made at most
};

// Groups found on a board (2 or more orthogonally connected cats of one colour).
struct BoardStats {
    int groupCount = 0;
    int largestGroup = 0;
    int smallGroups = 0;  // 2 or 3 cats
    int mediumGroups = 0; // 4 to 6
    int largeGroups = 0;  // 7 or more
    int potentialScore = 0;
};

constexpr int kMinDifficultyTier = 0;
constexpr int kMaxDifficultyTier = 3;

StageParams difficultyStageParams(int tier, int stage);
// Eases a block for a replayed stage; boost 0 or less changes nothing.
void boostStageParams(StageParams& params, int boost);

// The new tier for a skill score, moving at most one step from the current tier.
int computeDifficultyTier(int skill, int currentTier);
bool isNearMiss(int shortfall);
// Moves the player's skill score and tier after a stage.
void updateSkillScore(QVGameUser& user, bool won, int stage, int shortfall, int largestGroup, int remaining);
