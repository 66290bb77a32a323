// Board generation: biased random fills, judged by their groups, retried per the difficulty tier.
#include <algorithm>
#include <cstdlib>

#include "game/model/QVGameData.h"
#include "game/model/Random.h"

USING_NS_CC;

namespace {

constexpr int kEarlyStageEnd = 5;
constexpr int kLateStageStart = 16;

// The magic-fish tutorial board, top row first; 0 cells take a random colour.
constexpr int kGuideBoardTopDown[QVGameData::kRows][QVGameData::kColumns] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 3, 0, 0, 5, 0},
    {0, 0, 0, 0, 0, 3, 0, 4, 1, 2}, {0, 0, 0, 0, 0, 5, 2, 1, 1, 2}, {0, 2, 3, 3, 5, 3, 1, 1, 1, 3},
    {0, 3, 1, 1, 1, 2, 1, 1, 1, 3}, {0, 3, 1, 1, 1, 4, 0, 0, 0, 0}, {0, 3, 1, 1, 5, 4, 0, 0, 0, 0},
    {0, 3, 1, 3, 0, 0, 0, 0, 0, 0},
};

// Ranks the attempts. At 1000 per cell, the largest group dominates; medium and large groups then
// add and small ones subtract. Example: largest 8, two small, three medium and one large gives
// 8000 - 20 + 300 + 200 = 8480.
int boardScore(const BoardStats& stats) {
    return 1000 * stats.largestGroup - 10 * stats.smallGroups + 100 * stats.mediumGroups +
           200 * stats.largeGroups;
}

// Single cells form no group and are skipped. Sizes 2 to 3 count as small, 4 to 6 as medium, and 7
// and up as large.
void countGroup(BoardStats& stats, int size) {
    if (size < 2) return;
    ++stats.groupCount;
    stats.largestGroup = std::max(stats.largestGroup, size);
    stats.potentialScore += QVGameData::getScoreForStars(size);
    if (size <= 3) {
        ++stats.smallGroups;
    } else if (size <= 6) {
        ++stats.mediumGroups;
    } else {
        ++stats.largeGroups;
    }
}

} // namespace

// The parameters come from the tier and stage, and the boost adjusts them before generation.
void QVGameData::generateBoard(int tier, int stage, int boost) {
    StageParams params = difficultyStageParams(tier, stage);
    boostStageParams(params, boost);
    generateBoardWithParams(params, stage);
}

void QVGameData::generateBoardWithParams(const StageParams& params, int stage) {
    if (!_stars) return;
    _stars->removeAllObjects();

    int bestScore = -1;
    bool haveBest = false;
    Board best;
    // The loop stops at the first acceptable fill and leaves it on the board; otherwise the
    // highest-ranked fill seen is kept for rebuilding after the loop.
    for (int attempt = 0; attempt < params.tries; ++attempt) {
        _stars->removeAllObjects();
        fillRandomBoard(params);
        const BoardStats stats = evaluateBoard();
        const int score = boardScore(stats);
        if (score > bestScore) {
            best = getBoard();
            bestScore = score;
            haveBest = true;
        }
        if (isBoardAcceptable(stats, params, stage)) return;
    }

    _stars->removeAllObjects();
    // With tries of 0 or less no attempt runs, and a uniform fill is used instead.
    if (!haveBest) {
        fillUniformBoard();
        return;
    }
    // best was captured by getBoard, so every cell is rebuilt as a fresh StarData with the colour
    // it had.
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row)
            putNewStar(best.colourAt({column, row}), column, row);
    }
}

void QVGameData::fillRandomBoard(const StageParams& params) {
    if (!_stars) return;
    // The fill runs row by row from the bottom, so the left and lower cells are always the ones
    // just placed: keep their colours at hand instead of looking them up.
    Board placed;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            int color = std::rand() % kColors + 1;
            int neighbours[2];
            int neighbourCount = 0;
            if (column > 0) neighbours[neighbourCount++] = placed.colourAt({column - 1, row});
            if (row > 0) neighbours[neighbourCount++] = placed.colourAt({column, row - 1});
            // With neighbourBias 40, rand() % 100 < 40 holds about 40% of the time. The colour
            // then copies the left or the lower neighbour, picked evenly when both exist, which
            // grows groups.
            if (neighbourCount > 0 && std::rand() % 100 < params.neighbourBias) {
                color = neighbours[std::rand() % neighbourCount];
            }
            placed.put({column, row}, color);
            putNewStar(color, column, row);
        }
    }
}

BoardStats QVGameData::evaluateBoard() const {
    BoardStats stats;
    for (int size : getBoard().groupSizes())
        countGroup(stats, size);
    return stats;
}

bool QVGameData::isBoardAcceptable(const BoardStats& stats, const StageParams& params, int stage) {
    int minLargestGroup = params.minLargestGroup;
    int minBigGroups = params.minBigGroups;
    float maxSmallRatio = params.maxSmallRatio;
    // Stage 0 or below takes neither branch and uses the parameters unchanged.
    const bool earlyStage = stage >= 1 && stage <= kEarlyStageEnd;
    if (earlyStage) {
        // The first stages always offer a big group.
        minLargestGroup = std::max(minLargestGroup, 7);
        minBigGroups = std::max(minBigGroups, 3);
        maxSmallRatio = std::min(maxSmallRatio, 0.6f);
    } else if (stage >= kLateStageStart) {
        // Late stages first floor the values at 6 and 3, then relax them by one: minLargestGroup 8
        // becomes 7, while 4 becomes 5.
        minLargestGroup = std::max(minLargestGroup, 6) - 1;
        minBigGroups = std::max(minBigGroups, 3) - 1;
    }
    // A board with no groups at all is rejected here, which also keeps the ratio below from
    // dividing by zero.
    if (stats.groupCount < 1) return false;
    const float smallRatio = static_cast<float>(stats.smallGroups) / static_cast<float>(stats.groupCount);
    // Early stages also need a group of 7 or more. Example: three small groups out of five gives
    // 0.6, which an early stage still allows.
    return stats.largestGroup >= minLargestGroup && smallRatio <= maxSmallRatio &&
           stats.mediumGroups + stats.largeGroups >= minBigGroups && (!earlyStage || stats.largeGroups >= 1);
}

void QVGameData::createGuideBoard() {
    replaceBoard();
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            // The table lists the top row first while row 0 is the bottom, so row 0 reads the
            // table's last line.
            const int fixed = kGuideBoardTopDown[kRows - 1 - row][column];
            // randomBetween's upper end is exclusive, so kColors + 1 gives colours 1 to kColors.
            putNewStar(fixed != 0 ? fixed : randomBetween(1, kColors + 1), column, row);
        }
    }
}
