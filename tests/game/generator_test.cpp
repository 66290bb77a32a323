/*
 * Tests the difficulty tables, the skill tracking and the board generator. difficultyStageParams
 * gives StageParams for a tier and stage, boostStageParams eases them, and
 * QVGameData::isBoardAcceptable judges a BoardStats against them together with the stage.
 * generateBoard fills boards with rand() until one is accepted or the tries run out. The skill
 * tests drive updateSkillScore on a QVGameUser and read back its assist level, tier, streaks and
 * stuck-stage counters. The board tests use the GameModelTest fixture and reseed rand before each
 * generation, so they also pin down the number and order of draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "BoardFixture.h"
#include "game/difficulty/Difficulty.h"
#include "game/model/Random.h"
#include "game/records/QVGameUser.h"

USING_NS_CC;

namespace {

// Compares all five fields, the ratio with a float tolerance, and labels any failure with its
// case.
void expectParams(const StageParams& actual, const StageParams& expected, const std::string& label) {
    EXPECT_EQ(actual.neighbourBias, expected.neighbourBias) << label;
    EXPECT_EQ(actual.minLargestGroup, expected.minLargestGroup) << label;
    EXPECT_EQ(actual.minBigGroups, expected.minBigGroups) << label;
    EXPECT_FLOAT_EQ(actual.maxSmallRatio, expected.maxSmallRatio) << label;
    EXPECT_EQ(actual.tries, expected.tries) << label;
}

// The generation test below expects generateBoard to keep the fill with the highest value of this
// score. For example, a largest group of 7 with one small, one medium and one large group gives
// 7000 − 10 + 100 + 200 = 7290.
int boardScore(const BoardStats& stats) {
    return 1000 * stats.largestGroup - 10 * stats.smallGroups + 100 * stats.mediumGroups +
           200 * stats.largeGroups;
}

// No two orthogonal neighbours share a colour, so the board holds no group at all.
const std::vector<std::string> kCheckerboard = {"1212121212", "2121212121", "1212121212", "2121212121",
                                                "1212121212", "2121212121", "1212121212", "2121212121",
                                                "1212121212", "2121212121"};

} // namespace

// Tiers below 0 read as tier 0 and above 3 as tier 3. The shown stages under 16 share their tier's
// values. From stage 16 the first value drops by 5 and, above tier 0, the second value drops by 1,
// e.g. tier 1 goes from {25, 6, …} to {20, 5, …}.
TEST(Difficulty, StageParamsByTierAndStage) {
    struct Case {
        int tier, stage;
        StageParams expected;
    };
    const Case cases[] = {
        {0, 1, {15, 5, 2, 0.7f, 3}},   {1, 1, {25, 6, 3, 0.6f, 5}},  {2, 7, {35, 7, 4, 0.5f, 8}},
        {3, 15, {45, 8, 5, 0.4f, 12}}, {-2, 1, {15, 5, 2, 0.7f, 3}}, {9, 1, {45, 8, 5, 0.4f, 12}},
        {0, 16, {10, 5, 2, 0.7f, 3}},  {1, 16, {20, 5, 3, 0.6f, 5}}, {2, 30, {30, 6, 4, 0.5f, 8}},
        {3, 16, {40, 7, 5, 0.4f, 12}},
    };
    for (const auto& c : cases) {
        expectParams(difficultyStageParams(c.tier, c.stage), c.expected,
                     "tier " + std::to_string(c.tier) + " stage " + std::to_string(c.stage));
    }
}

// A boost of 0 or less changes nothing. Boost 1 adds 5 to the first value and 1 try. Boost 2 adds
// 10, takes 0.05 off the ratio and adds 2 tries. Boost 3 adds 10 and 4 tries, and any boost above
// 3 acts as 3.
TEST(Difficulty, BoostEasesTheBlock) {
    struct Case {
        int tier, stage, boost;
        StageParams expected;
    };
    const Case cases[] = {
        {1, 1, 0, {25, 6, 3, 0.6f, 5}},   {1, 1, -1, {25, 6, 3, 0.6f, 5}},   {0, 1, 1, {20, 5, 2, 0.7f, 4}},
        {3, 1, 1, {50, 8, 5, 0.4f, 13}},  {0, 1, 2, {25, 5, 2, 0.65f, 5}},   {2, 1, 2, {45, 7, 4, 0.45f, 10}},
        {3, 1, 2, {55, 8, 5, 0.35f, 14}}, {0, 1, 3, {25, 6, 2, 0.6f, 7}},    {3, 1, 3, {55, 7, 5, 0.35f, 16}},
        {3, 1, 7, {55, 7, 5, 0.35f, 16}}, {3, 16, 3, {50, 7, 5, 0.35f, 16}},
    };
    for (const auto& c : cases) {
        StageParams params = difficultyStageParams(c.tier, c.stage);
        boostStageParams(params, c.boost);
        expectParams(params, c.expected,
                     "tier " + std::to_string(c.tier) + " stage " + std::to_string(c.stage) + " boost " +
                         std::to_string(c.boost));
    }
}

// Each case builds its params with the same two calls the generator makes, so the thresholds
// tested are the table values combined with the stage rules of isBoardAcceptable; an empty board
// fails even at stage 20.
TEST(Difficulty, EffectiveAcceptanceThresholds) {
    struct Case {
        int tier, boost, stage;
        BoardStats stats; // groups, largest, small, medium, large
        bool accepted;
    };
    const Case cases[] = {
        // Stages 1-5 need a group of 7, 3 big groups, at most 60 % small groups and one large group.
        {0, 0, 3, {5, 7, 2, 2, 1, 0}, true},
        {0, 0, 3, {5, 6, 2, 3, 0, 0}, false},
        {0, 0, 3, {5, 7, 3, 1, 1, 0}, false},
        {0, 0, 3, {10, 7, 6, 3, 1, 0}, true},
        {0, 0, 3, {10, 7, 7, 2, 1, 0}, false},
        {0, 0, 5, {5, 8, 2, 3, 0, 0}, false},
        {3, 0, 1, {10, 8, 4, 5, 1, 0}, true},
        {3, 0, 1, {10, 7, 4, 5, 1, 0}, false},
        // Stages 6-15 take the block as it is.
        {0, 0, 6, {4, 5, 2, 2, 0, 0}, true},
        {3, 0, 10, {10, 8, 4, 5, 1, 0}, true},
        {3, 0, 10, {10, 8, 4, 4, 0, 0}, false},
        {3, 0, 15, {10, 8, 5, 5, 0, 0}, false},
        {3, 3, 10, {20, 7, 7, 13, 0, 0}, true},
        // From stage 16 a largest group of 5 and 2 big groups suffice at tier 0.
        {0, 0, 16, {4, 5, 2, 2, 0, 0}, true},
        {0, 0, 16, {4, 4, 2, 2, 0, 0}, false},
        {0, 0, 16, {4, 5, 3, 1, 0, 0}, false},
        // At tier 3 the table's late-stage step and the acceptance step both take one off: 6 and 4.
        {3, 0, 16, {5, 6, 1, 4, 0, 0}, true},
        {3, 0, 16, {5, 5, 1, 4, 0, 0}, false},
        {3, 0, 16, {5, 6, 2, 3, 0, 0}, false},
        {0, 0, 20, {0, 0, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        StageParams params = difficultyStageParams(c.tier, c.stage);
        boostStageParams(params, c.boost);
        EXPECT_EQ(QVGameData::isBoardAcceptable(c.stats, params, c.stage), c.accepted)
            << "tier " << c.tier << " boost " << c.boost << " stage " << c.stage << " groups "
            << c.stats.groupCount << " largest " << c.stats.largestGroup;
    }
}

// The tier moves at most one step per call, with a gap between each rise and fall. From tier 0 it
// rises at skill 20, from 1 at 45, from 2 at 70 and from 3 it never rises. It falls from 1 below
// 15, from 2 below 35 and from 3 below 60. A tier out of range is first brought into 0..3: −4 at
// skill 25 becomes 0 and then rises to 1.
TEST(Difficulty, TierFollowsTheSkillOneStepAtATime) {
    struct Case {
        int skill, tier, expected;
    };
    const Case cases[] = {
        {19, 0, 0}, {20, 0, 1}, {100, 0, 1}, {14, 1, 0}, {15, 1, 1},  {44, 1, 1},
        {45, 1, 2}, {90, 1, 2}, {34, 2, 1},  {35, 2, 2}, {69, 2, 2},  {70, 2, 3},
        {0, 2, 1},  {59, 3, 2}, {60, 3, 3},  {0, 3, 2},  {25, -4, 1}, {65, 8, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(computeDifficultyTier(c.skill, c.tier), c.expected)
            << "skill " << c.skill << " tier " << c.tier;
    }
}

// Only a shortfall from 1 to 400 counts as a near miss; 0 does not.
TEST(Difficulty, NearMiss) {
    EXPECT_FALSE(isNearMiss(0));
    EXPECT_TRUE(isNearMiss(1));
    EXPECT_TRUE(isNearMiss(400));
    EXPECT_FALSE(isNearMiss(401));
}

// create() hands out an autoreleased user, so the fixture retains it for the whole test and
// releases it in TearDown.
class SkillTest : public ::testing::Test {
protected:
    void SetUp() override {
        user = QVGameUser::create();
        user->retain();
    }
    void TearDown() override { user->release(); }
    QVGameUser* user = nullptr;
};

TEST_F(SkillTest, NewPlayerDefaults) {
    EXPECT_EQ(user->getAssistLevel(), 35);
    EXPECT_EQ(user->getDdaTier(), 1);
    EXPECT_EQ(user->getStuckStage(), 1);
    EXPECT_EQ(user->getCurLevel(), 1);
    EXPECT_EQ(user->getConsecutiveWinCount(), 0);
    EXPECT_EQ(user->getConsecutiveFailCount(), 0);
    EXPECT_EQ(user->getStuckStageFailCount(), 0);
}

// The third argument is the stage won, and a win moves the stuck stage past it, to 3. The drop
// grows with the streak: 35 → 31 → 27 → 21 (4, 4, 6), and from 80 the drops are 4, 4, 6, 6, 8. At
// skill 21 the tier stays 1 because it only falls below 15.
TEST_F(SkillTest, WinningStreaksLowerTheSkillFaster) {
    // 20 cats left and a largest group of 6: an ordinary win.
    for (int expected : {31, 27, 21}) {
        updateSkillScore(*user, true, 2, 0, 6, 20);
        EXPECT_EQ(user->getAssistLevel(), expected);
    }
    EXPECT_EQ(user->getConsecutiveWinCount(), 3);
    EXPECT_EQ(user->getStuckStage(), 3);
    EXPECT_EQ(user->getDdaTier(), 1);

    user->setAssistLevel(80);
    user->setConsecutiveWinCount(0);
    for (int expected : {76, 72, 66, 60, 52}) {
        updateSkillScore(*user, true, 5, 0, 6, 20);
        EXPECT_EQ(user->getAssistLevel(), expected);
    }
}

// With fewer than 11 cats left, or a group of 10, a first win drops the skill by 6 rather than the
// 4 of an ordinary win. From 3 the result would be −3, which is clamped to 0.
TEST_F(SkillTest, ClearWinsCountDouble) {
    updateSkillScore(*user, true, 1, 0, 6, 10);
    EXPECT_EQ(user->getAssistLevel(), 29) << "fewer than 11 cats left";
    user->setConsecutiveWinCount(0);
    updateSkillScore(*user, true, 1, 0, 10, 30);
    EXPECT_EQ(user->getAssistLevel(), 23) << "a group of 10";
    user->setAssistLevel(3);
    updateSkillScore(*user, true, 1, 0, 10, 30);
    EXPECT_EQ(user->getAssistLevel(), 0) << "clamped at 0";
    EXPECT_EQ(user->getStuckStageFailCount(), 0);
}

// A first loss adds 8 for a near miss (shortfall 1–400), 6 for a shortfall of 401–1000 and 10
// above that, starting from the default skill of 35.
TEST_F(SkillTest, FirstLossAddsByShortfall) {
    const std::pair<int, int> cases[] = {{1, 43}, {400, 43}, {401, 41}, {1000, 41}, {1001, 45}};
    for (const auto& [shortfall, expected] : cases) {
        auto* fresh = QVGameUser::create();
        updateSkillScore(*fresh, false, 1, shortfall, 4, 30);
        EXPECT_EQ(fresh->getAssistLevel(), expected) << "shortfall " << shortfall;
        EXPECT_EQ(fresh->getConsecutiveFailCount(), 1);
        EXPECT_EQ(fresh->getStuckStageFailCount(), 1);
    }
}

// At a shortfall of 500 the rises grow with the streak: 35 → 41 → 53 → 65 → 87 → 100, where 100 is
// clamped. The tier follows one step at a time: it is still 1 at 41, reaches 2 at 53, stays 2 at
// 65 (below 70) and reaches 3 at 87.
TEST_F(SkillTest, LosingStreakRaisesSkillAndTier) {
    const std::pair<int, int> afterLoss[] = {{41, 1}, {53, 2}, {65, 2}, {87, 3}, {100, 3}};
    for (const auto& [skill, tier] : afterLoss) {
        updateSkillScore(*user, false, 4, 500, 3, 40);
        EXPECT_EQ(user->getAssistLevel(), skill);
        EXPECT_EQ(user->getDdaTier(), tier);
    }
    EXPECT_EQ(user->getStuckStage(), 4);
    EXPECT_EQ(user->getStuckStageFailCount(), 5);
    EXPECT_EQ(user->getConsecutiveFailCount(), 5);

    // A win clears the losing streak and the stuck count, and moves the stuck stage past the stage
    // won.
    updateSkillScore(*user, true, 4, 0, 8, 15);
    EXPECT_EQ(user->getConsecutiveFailCount(), 0);
    EXPECT_EQ(user->getStuckStage(), 5);
    EXPECT_EQ(user->getStuckStageFailCount(), 0);
}

// The ordinary rise would take skill 10 only to 16; at the third loss on the same stage the skill
// is raised to at least 45, and at the fifth to at least 70. A loss on another stage restarts the
// count there at 1.
TEST_F(SkillTest, StuckOnOneStageSetsAFloor) {
    user->setAssistLevel(10);
    user->setStuckStage(4);
    user->setStuckStageFailCount(2);
    updateSkillScore(*user, false, 4, 500, 3, 40);
    EXPECT_EQ(user->getAssistLevel(), 45) << "third loss at the stage";

    user->setAssistLevel(10);
    user->setConsecutiveFailCount(0);
    user->setStuckStageFailCount(4);
    updateSkillScore(*user, false, 4, 500, 3, 40);
    EXPECT_EQ(user->getAssistLevel(), 70) << "fifth loss at the stage";

    updateSkillScore(*user, false, 6, 500, 3, 40);
    EXPECT_EQ(user->getStuckStage(), 6);
    EXPECT_EQ(user->getStuckStageFailCount(), 1);
}

// The stuck stage becomes the current level, and level 0 gives stage 1. Skill 0 comes back as 35
// while 50 is kept. The tier is then recomputed one step from its old value: 3 at skill 35 falls
// to 2.
TEST_F(SkillTest, NewGameResetsStreaksAndKeepsSkill) {
    user->setCurLevel(7);
    user->setConsecutiveFailCount(3);
    user->setConsecutiveWinCount(2);
    user->setStuckStage(3);
    user->setStuckStageFailCount(4);
    user->setAssistLevel(0);
    user->setDdaTier(3);
    user->resetDifficultyState();
    EXPECT_EQ(user->getConsecutiveFailCount(), 0);
    EXPECT_EQ(user->getConsecutiveWinCount(), 0);
    EXPECT_EQ(user->getStuckStage(), 7);
    EXPECT_EQ(user->getStuckStageFailCount(), 0);
    EXPECT_EQ(user->getAssistLevel(), 35);
    EXPECT_EQ(user->getDdaTier(), 2) << "one step down from 3 at skill 35";

    user->setCurLevel(0);
    user->setAssistLevel(50);
    user->resetDifficultyState();
    EXPECT_EQ(user->getStuckStage(), 1);
    EXPECT_EQ(user->getAssistLevel(), 50);
    EXPECT_EQ(user->getDdaTier(), 2);
}

// The 5s make a group of 7, the 1s a group of 4 and the 2s a group of 3; the two 3s only touch
// diagonally and form none. Each group scores 5 × size², so 5·16 + 5·9 + 5·49 = 80 + 45 + 245.
TEST_F(GameModelTest, EvaluationCountsGroupsBySize) {
    setBoard({"5555555...", "..........", "..........", "..........", "..........", "..........",
              "..........", "11........", "12223.....", "1..3......"});
    const BoardStats stats = game->evaluateBoard();
    EXPECT_EQ(stats.groupCount, 3);
    EXPECT_EQ(stats.largestGroup, 7);
    EXPECT_EQ(stats.smallGroups, 1);
    EXPECT_EQ(stats.mediumGroups, 1);
    EXPECT_EQ(stats.largeGroups, 1);
    EXPECT_EQ(stats.potentialScore, 80 + 45 + 245);

    setBoard(kCheckerboard);
    const BoardStats none = game->evaluateBoard();
    EXPECT_EQ(none.groupCount + none.largestGroup + none.smallGroups + none.mediumGroups + none.largeGroups +
                  none.potentialScore,
              0);
    // Empty stats must fail in all three stage bands, at the hardest tier.
    for (int stage : {1, 6, 16}) {
        EXPECT_FALSE(QVGameData::isBoardAcceptable(none, difficultyStageParams(3, stage), stage));
    }
}

// The board is emptied first so the fill builds all 100 stars from scratch. With a bias of 100
// every cell copies a neighbour already placed, which the first two keys show goes row by row.
TEST_F(GameModelTest, BiasedFillGoesRowByRowAndCopiesNeighbours) {
    game->getStars()->removeAllObjects();
    StageParams alwaysCopy;
    alwaysCopy.neighbourBias = 100;
    game->fillRandomBoard(alwaysCopy);
    ASSERT_EQ(game->getStars()->count(), 100u);
    EXPECT_EQ(keyOrder().front(), "0_0");
    EXPECT_EQ(keyOrder()[1], "1_0");
    // Every cell copies its left or lower neighbour, so every colour traces back to the first cell.
    const char first = picture()[9][0];
    for (const auto& line : picture())
        EXPECT_EQ(line, std::string(10, first));
}

// For every tier, the same seed must give the same colours and the same key order.
TEST_F(GameModelTest, SameSeedSameBoard) {
    for (int tier = 0; tier <= 3; ++tier) {
        seedRandom(1234);
        game->generateBoard(tier, 3, 0);
        const auto first = picture();
        const auto firstOrder = keyOrder();
        seedRandom(1234);
        game->generateBoard(tier, 3, 0);
        EXPECT_EQ(picture(), first) << "tier " << tier;
        EXPECT_EQ(keyOrder(), firstOrder) << "tier " << tier;
    }
}

// Catches any change to the order or number of rand() draws of the generator.
TEST_F(GameModelTest, GoldenBoard) {
    // Any change to how many rand() values generation uses, or in what order, changes this
    // picture.
    seedRandom(20261213);
    game->generateBoard(1, 1, 0);
    const std::vector<std::string> golden = {"2222111335", "3334131333", "4442133331", "4243231413",
                                             "1523444323", "2523213331", "3433333151", "4541533315",
                                             "4443335251", "4124445555"};
    EXPECT_EQ(picture(), golden);
}

namespace {

// The result worked out by hand for one run: the picture kept, whether it was accepted, and the
// next rand() value afterwards. That last value shows how many draws the run used.
struct Outcome {
    std::vector<std::string> picture;
    bool accepted = false;
    int nextDraw = 0;
};

} // namespace

// Generation as described: up to `tries` fills, the first acceptable one kept, else the best by score.
TEST_F(GameModelTest, GenerationKeepsTheFirstAcceptableBoardElseTheBest) {
    int acceptedRuns = 0, bestOfRuns = 0;
    for (int tier = 0; tier <= 3; ++tier) {
        for (int stage : {1, 3, 8, 16}) {
            for (int boost : {0, 1, 3}) {
                for (unsigned int seed = 1; seed <= 6; ++seed) {
                    StageParams params = difficultyStageParams(tier, stage);
                    boostStageParams(params, boost);

                    seedRandom(seed);
                    Outcome expected;
                    int bestScore = -1;
                    // The loop stops after the first accepted fill, and stops anyway once the
                    // tries are used up.
                    for (int attempt = 0; attempt < params.tries && !expected.accepted; ++attempt) {
                        game->getStars()->removeAllObjects();
                        game->fillRandomBoard(params);
                        const BoardStats stats = game->evaluateBoard();
                        // The comparison is strict, so on equal scores the earlier fill stays the
                        // best.
                        if (boardScore(stats) > bestScore) {
                            bestScore = boardScore(stats);
                            expected.picture = picture();
                        }
                        expected.accepted = QVGameData::isBoardAcceptable(stats, params, stage);
                        // An accepted fill replaces the best one even when its score is lower.
                        if (expected.accepted) expected.picture = picture();
                    }
                    expected.nextDraw = std::rand();

                    seedRandom(seed);
                    game->generateBoard(tier, stage, boost);
                    const std::string label = "tier " + std::to_string(tier) + " stage " +
                                              std::to_string(stage) + " boost " + std::to_string(boost) +
                                              " seed " + std::to_string(seed);
                    // An equal next draw shows that generateBoard used exactly as many rand()
                    // values as the hand-written loop.
                    EXPECT_EQ(std::rand(), expected.nextDraw) << label;
                    ASSERT_EQ(picture(), expected.picture) << label;
                    ASSERT_EQ(game->getStars()->count(), 100u) << label;
                    // An accepted fill keeps its row-by-row order; a rebuilt best board goes column by
                    // column.
                    if (expected.accepted) {
                        EXPECT_EQ(keyOrder()[1], "1_0") << label;
                        ++acceptedRuns;
                    } else {
                        EXPECT_EQ(keyOrder(), columnMajorKeys()) << label;
                        ++bestOfRuns;
                    }
                }
            }
        }
    }
    // The seeds and parameters must exercise both outcomes, or one branch above would go untested.
    EXPECT_GT(acceptedRuns, 0);
    EXPECT_GT(bestOfRuns, 0);
}

// With no tries, generation fills no biased boards and gives the same board as fillUniformBoard
// from the same seed, in column order.
TEST_F(GameModelTest, WithoutTriesTheBoardIsUniform) {
    StageParams noTries = difficultyStageParams(1, 1);
    noTries.tries = 0;
    seedRandom(8);
    game->getStars()->removeAllObjects();
    game->fillUniformBoard();
    const auto uniform = picture();

    seedRandom(8);
    game->generateBoardWithParams(noTries, 1);
    EXPECT_EQ(picture(), uniform);
    EXPECT_EQ(keyOrder(), columnMajorKeys());
}

// Dots mark cells left to chance, which must hold a colour from 1 to 5; every other cell must
// match the tutorial layout exactly.
TEST_F(GameModelTest, GuideBoardHasTheTutorialCells) {
    seedRandom(3);
    game->createGuideBoard();
    const std::vector<std::string> fixed = {"..........", "..........", ".....3..5.", ".....3.412",
                                            ".....52112", ".233531113", ".311121113", ".31114....",
                                            ".31154....", ".313......"};
    const auto board = picture();
    ASSERT_EQ(game->getStars()->count(), 100u);
    for (int line = 0; line < QVGameData::kRows; ++line) {
        for (int column = 0; column < QVGameData::kColumns; ++column) {
            const char cell = board[line][column];
            if (fixed[line][column] == '.') {
                EXPECT_TRUE(cell >= '1' && cell <= '5') << line << "," << column;
            } else {
                EXPECT_EQ(cell, fixed[line][column]) << line << "," << column;
            }
        }
    }
    EXPECT_EQ(keyOrder(), columnMajorKeys());
    EXPECT_EQ(game->getStarAt(5, 3)->getStarValue(), 2) << "the cat the tutorial recolours";
}
