/*
 * Checks the scoring rules, play-on pricing and rewards, the random helpers and EncryptValue, then
 * the board model: StarData keys and neighbourhood, move detection, stage changes, replays,
 * equality, swapping and colour clustering. Static rules are tested on QVGameData directly, using
 * tables of inputs and expected values. Model tests use the GameModelTest fixture's game, whose
 * setBoard, picture and keyOrder helpers let a board be written and read as rows of characters.
 * Board strings are given top row first, so the last string is row 0, and picture() returns ten
 * rows with row 0 last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "BoardFixture.h"
#include "game/model/EncryptValue.h"
#include "game/model/Random.h"

USING_NS_CC;

namespace {

// One row of a rule table: an input such as a stage or a count, and the value the rule must return
// for it.
struct IntCase {
    int input;
    int expected;
};

} // namespace

TEST(GameRules, TargetScoreByStage) {
    // Stages below 1 give 0; from stage 1 the targets follow this table, with stage 100 at 384000.
    const IntCase cases[] = {{-1, 0},    {0, 0},      {1, 1000},    {2, 3000},  {3, 6000},
                             {4, 8000},  {5, 10000},  {6, 13000},   {7, 15000}, {8, 17000},
                             {9, 20000}, {10, 24000}, {100, 384000}};
    for (const auto& c : cases)
        EXPECT_EQ(QVGameData::getTargetScore(c.input), c.expected) << "stage " << c.input;
}

TEST(GameRules, ScoreOfGroupsAndPropRemovals) {
    // A group of n cats scores 5*n*n, so 3 cats give 45 and 20 give 2000; prop removals instead
    // score a flat 5 per cat.
    const IntCase groups[] = {{0, 0}, {2, 20}, {3, 45}, {10, 500}, {20, 2000}};
    for (const auto& c : groups)
        EXPECT_EQ(QVGameData::getScoreForStars(c.input), c.expected) << c.input;
    const IntCase props[] = {{0, 0}, {1, 5}, {9, 45}, {10, 50}};
    for (const auto& c : props)
        EXPECT_EQ(QVGameData::getScoreForPropStars(c.input), c.expected) << c.input;
}

TEST(GameRules, StageEndBonusByCatsLeft) {
    // The bonus is 2000 - 20*n*n for n cats left, so 5 left gives 2000 - 500 = 1500. It is 0 from
    // 10 cats on rather than going negative.
    const IntCase cases[] = {{0, 2000}, {1, 1980}, {5, 1500}, {9, 380}, {10, 0}, {11, 0}, {100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(QVGameData::getStageEndBonus(c.input), c.expected) << c.input;
}

TEST_F(GameModelTest, PlayOnBonusAndTargetFollowTheStage) {
    // Expected play-on bonus for stages 1 to 11 in order; the loop advances one stage per pass
    // with nextStage, so stage and index stay in step.
    const int bonusByStage[] = {100, 200, 300, 200, 200, 300, 200, 200, 300, 400, 400};
    for (int stage = 1; stage <= 11; ++stage) {
        ASSERT_EQ(game->getStage(), stage);
        EXPECT_EQ(game->getPlayOnBonusScore(), bonusByStage[stage - 1]) << "stage " << stage;
        EXPECT_EQ(game->getCurrentTargetScore(), QVGameData::getTargetScore(stage));
        game->nextStage(1);
    }
}

TEST_F(GameModelTest, PlayOnPriceByPlayOnCount) {
    // The price is 20 plus 5 per play-on already taken, capped at 100 from the 16th on: 15
    // play-ons cost 20 + 75 = 95.
    const IntCase cases[] = {{0, 20}, {1, 25}, {2, 30}, {15, 95}, {16, 100}, {17, 100}, {40, 100}};
    for (const auto& c : cases) {
        game->setPlayOnNum(c.input);
        EXPECT_EQ(game->getPlayOnPrice(), c.expected) << "play-ons " << c.input;
    }
    game->setPlayOnNum(2);
    // Adding -5 to 2 would give -3; the count clamps at 0 instead.
    game->addPlayOnNum(-5);
    EXPECT_EQ(game->getPlayOnNum(), 0);
}

TEST_F(GameModelTest, GameOverRewardGrowsWithTheStageUpToItsCap) {
    // Only sampled stages are checked: 4 at stages 1 and 2, 8 at 3 and 4, and a steady 400 from
    // stage 199 on.
    std::map<int, int> rewardAtStage = {{1, 4}, {2, 4}, {3, 8}, {4, 8}, {199, 400}, {200, 400}, {201, 400}};
    for (int stage = 1; stage <= 201; ++stage) {
        ASSERT_EQ(game->getStage(), stage);
        // The reward is 0 whenever the game is not over, so each stage checks both states.
        game->setGameOver(false);
        EXPECT_EQ(game->getGameOverReward(), 0) << "stage " << stage << " not over";
        game->setGameOver(true);
        if (rewardAtStage.count(stage)) {
            EXPECT_EQ(game->getGameOverReward(), rewardAtStage[stage]) << stage;
        }
        game->nextStage(0);
    }
}

TEST_F(GameModelTest, ScoreAdditionsClampAtZero) {
    game->addScore(300);
    // 300 - 500 clamps to 0 rather than -200. The following +45 then gives exactly 45, showing no
    // negative remainder is kept.
    game->addScore(-500);
    EXPECT_EQ(game->getScore(), 0);
    game->addScore(45);
    EXPECT_EQ(game->getScore(), 45);
}

TEST(EncryptValue, EveryWriteDrawsANewMask) {
    // Seeding rand() makes the masks EncryptValue draws reproducible, so the test can count how
    // many draws happened.
    std::srand(99);
    EncryptValue<int> value;
    value.setValue(1234);
    EXPECT_EQ(value.getValue(), 1234);
    value.setValue(1234);
    EXPECT_EQ(value.getValue(), 1234);
    const int next = std::rand();

    // Replaying the same seed and discarding three draws (construction plus two setValue calls)
    // must land on the same next value. This proves each write draws a fresh mask even when the
    // value is unchanged.
    std::srand(99);
    for (int i = 0; i < 3; ++i)
        std::rand();
    EXPECT_EQ(std::rand(), next) << "construction and both writes each draw one mask";
}

TEST(RandomBetween, StaysInTheHalfOpenRangeWhicheverWayRound) {
    seedRandom(5);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        // randomBetween(1, 6) is half-open, giving 1 to 5, and reversed bounds give the same
        // range; 500 draws must hit all five values.
        const int up = randomBetween(1, 6);
        const int down = randomBetween(6, 1);
        ASSERT_TRUE(up >= 1 && up <= 5) << up;
        ASSERT_TRUE(down >= 1 && down <= 5) << down;
        seen.insert(up);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    // Equal bounds return that bound instead of an empty range.
    EXPECT_EQ(randomBetween(4, 4), 4);
}

// The start-up seed must hold: randomBetween's own once-only seeding may not replace it.
TEST(RandomBetween, KeepsTheStartUpSeed) {
    seedRandom(4242);
    const int first = randomBetween(0, 1000);
    const int second = randomBetween(0, 1000);
    // With a low bound of 0, each randomBetween result must equal rand() % 1000 on the sequence
    // seedRandom(4242) started, so randomBetween must not reseed.
    std::srand(4242);
    EXPECT_EQ(first, std::rand() % 1000);
    EXPECT_EQ(second, std::rand() % 1000);
}

TEST(StarData, KeysNamesAndNeighbourhood) {
    // Constructor arguments are colour, column, row: colour 3 picks the Cat3 images, and the key
    // is column_row, here 3_7.
    StarData star(3, 3, 7);
    EXPECT_EQ(star.getKey(), "3_7");
    EXPECT_EQ(StarData::keyFor(-1, 12), "-1_12");
    EXPECT_EQ(star.getImageName(), "Game/Cat3.png");
    EXPECT_EQ(star.getSelectedImageName(), "Game/CatOn3.png");
    EXPECT_EQ(star.getExplodeTextureName(), "Game/Explode3.pvr.ccz");
    EXPECT_EQ(StarData().getStarValue(), 1);

    // Neighbours share a side: (4,7) and (3,8) touch (3,7), while (4,8) is diagonal and (5,7) is
    // two columns away. Colour and neighbourhood are checked separately, and colour 0 marks an
    // empty cell.
    StarData right(3, 4, 7), above(3, 3, 8), diagonal(3, 4, 8), far(3, 5, 7), otherColor(2, 2, 7),
        empty(0, 3, 6);
    EXPECT_TRUE(star.isSameColorNeighbour(&right));
    EXPECT_TRUE(star.isSameColorNeighbour(&above));
    EXPECT_FALSE(star.isNeighbour(&diagonal));
    EXPECT_FALSE(star.isNeighbour(&far));
    EXPECT_TRUE(star.isSameColor(&far));
    EXPECT_TRUE(star.isNeighbour(&otherColor));
    EXPECT_FALSE(star.isSameColorNeighbour(&otherColor));
    EXPECT_FALSE(star.isSameColor(nullptr));
    EXPECT_FALSE(star.isNeighbour(nullptr));
    StarData emptyToo(0, 3, 5);
    // Colour 0 never counts as the same colour, even against another colour-0 cell.
    EXPECT_FALSE(empty.isSameColor(&emptyToo)) << "an empty cell matches nothing";
}

TEST_F(GameModelTest, NewGameHasAFullBoardAtStageOne) {
    // A new game fills a 10 by 10 board with keys in column-major order, and uses the fixed cell
    // size 47.75 both as the rule value and in the record.
    EXPECT_EQ(game->getStars()->count(), 100u);
    EXPECT_EQ(keyOrder(), columnMajorKeys());
    EXPECT_EQ(game->getStage(), 1);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_FLOAT_EQ(QVGameData::getCellSize(), 47.75f);
    EXPECT_FLOAT_EQ(game->getCellSizeOfRecord(), 47.75f);
}

TEST_F(GameModelTest, NoMoveLeftOnHandMadeBoards) {
    const std::string checker0 = "1212121212", checker1 = "2121212121";
    const std::vector<std::string> checkerboard = {checker0, checker1, checker0, checker1, checker0,
                                                   checker1, checker0, checker1, checker0, checker1};
    struct Case {
        const char* name;
        std::vector<std::string> board;
        bool noMoveLeft;
    };
    // Each case is a board and whether hasNoMoveLeft should report true. A move needs two
    // same-coloured, non-empty cells sharing a side; diagonal pairs and colour-0 pairs do not
    // count.
    std::vector<Case> cases = {
        {"empty board", {}, true},
        {"a single cat", {"5"}, true},
        {"full board without a pair", checkerboard, true},
        {"two empty-coloured cells side by side", {"00"}, true},
        {"same colours only diagonally", {"31", "13"}, true},
        {"pair in the bottom row", {"1221"}, false},
        {"pair at the bottom-left corner", {"1.", "1."}, false},
    };
    // The only pair in column 9, rows 4 and 5.
    std::vector<std::string> rightEdge = checkerboard;
    // Checkerboard rows alternate 1 and 2, so the only pair is the one written here in column 9.
    rightEdge[4][9] = '3';
    rightEdge[5][9] = '3';
    cases.push_back({"pair at the right edge", rightEdge, false});
    // The only pair in the top row, columns 3 and 4.
    std::vector<std::string> topEdge = checkerboard;
    topEdge[0][3] = '4';
    topEdge[0][4] = '4';
    cases.push_back({"pair at the top edge", topEdge, false});
    // An otherwise empty board with two colour-2 cats stacked in the top two rows of the last
    // column.
    std::vector<std::string> columnPair(10, "..........");
    columnPair[0][9] = '2';
    columnPair[1][9] = '2';
    cases.push_back({"two cats at the top-right corner", columnPair, false});

    for (const auto& c : cases) {
        setBoard(c.board);
        EXPECT_EQ(game->hasNoMoveLeft(), c.noMoveLeft) << c.name;
    }
}

TEST_F(GameModelTest, NextStageClearsTheStageFlagsAndKeepsTheScore) {
    game->setScore(5200);
    game->setGameOver(true);
    game->setStageCleared(true);
    game->setDidShowGiftBox(true);
    game->setDidShowMysteryBox(true);
    game->setPlayingOn(true);
    game->setDidUseVideoPlayOn(true);
    game->setPlayOnNum(3);
    game->setReplayOfRawScore(7000);
    cocos2d::__Dictionary* oldBoard = game->getStars();

    // Moving on resets every per-stage flag and the play-on count, keeps the score and records it
    // as the new stage-begin score, and keeps the replay score. It also replaces the board
    // dictionary with a new full one.
    game->nextStage(2);

    EXPECT_EQ(game->getStage(), 2);
    EXPECT_EQ(game->getScore(), 5200);
    EXPECT_EQ(game->getStageBeginScore(), 5200);
    EXPECT_EQ(game->getPlayOnNum(), 0);
    EXPECT_FALSE(game->isGameOver());
    EXPECT_FALSE(game->isStageCleared());
    EXPECT_FALSE(game->getDidShowGiftBox());
    EXPECT_FALSE(game->getDidShowMysteryBox());
    EXPECT_FALSE(game->isPlayingOn());
    EXPECT_FALSE(game->getDidUseVideoPlayOn());
    EXPECT_EQ(game->getReplayOfRawScore(), 7000);
    EXPECT_NE(game->getStars(), oldBoard);
    EXPECT_EQ(game->getStars()->count(), 100u);
}

TEST_F(GameModelTest, ReplayGoesBackToTheStageBeginningAndRemembersTheBestScore) {
    game->setScore(3000);
    // Marks 3000 as the stage-begin score that replayStage returns to.
    game->saveStageBeginScore();
    game->setScore(5200);
    game->setGameOver(true);
    game->setStageCleared(true);
    game->setDidShowGiftBox(true);
    game->setPlayOnNum(1);

    // Replay resets the score to the stage-begin 3000 and remembers 5200 as the replay score.
    game->replayStage(1);

    EXPECT_EQ(game->getScore(), 3000);
    EXPECT_EQ(game->getReplayOfRawScore(), 5200);
    EXPECT_FALSE(game->isGameOver());
    EXPECT_FALSE(game->isStageCleared());
    EXPECT_TRUE(game->getDidShowGiftBox()) << "only the game-over and cleared flags are reset";
    EXPECT_EQ(game->getPlayOnNum(), 1) << "the play screen counts play-ons itself";
    EXPECT_EQ(game->getStage(), 1);

    game->addScore(1000);
    // restoreReplayScore raises the score to the remembered 5200 when it is below it, here from
    // 4000, and leaves a higher score such as 6000 alone.
    game->restoreReplayScore();
    EXPECT_EQ(game->getScore(), 5200);
    game->setScore(6000);
    game->restoreReplayScore();
    EXPECT_EQ(game->getScore(), 6000) << "a higher score is kept";

    game->setScore(4000);
    // Replaying with 4000 keeps 5200, because the replay score only takes the higher value.
    game->replayStage(1);
    EXPECT_EQ(game->getReplayOfRawScore(), 5200) << "the best score before a replay is kept";
}

TEST_F(GameModelTest, ReplayBoardIsEasedOneLevelBeyondThePlayOnsTaken) {
    game->setPlayOnNum(2);
    seedRandom(77);
    // With 2 play-ons taken, replayStage(2) must draw the same board as generateBoard(2, 1, 3)
    // under the same seed, so its last argument is the play-on count plus one.
    game->replayStage(2);
    const auto replayed = picture();

    seedRandom(77);
    game->generateBoard(2, 1, 3);
    EXPECT_EQ(picture(), replayed);
}

TEST_F(GameModelTest, EqualityComparesOverFlagStageAndScores) {
    // A fresh game equals the fixture's game and ignores the play-on count. Score and the
    // game-over flag each break equality, and null never matches.
    QVGameData* other = QVGameData::create();
    EXPECT_TRUE(game->isEqual(other)) << "boards are not compared";
    other->setPlayOnNum(4);
    EXPECT_TRUE(game->isEqual(other));
    other->setScore(10);
    EXPECT_FALSE(game->isEqual(other));
    other->setScore(0);
    other->setGameOver(true);
    EXPECT_FALSE(game->isEqual(other));
    EXPECT_FALSE(game->isEqual(nullptr));
}

TEST_F(GameModelTest, SwapExchangesCellsAndKeepsBothCats) {
    setBoard({"12", "34"});
    // setBoard puts the last string in row 0, so (0,1) holds the 1 and (1,0) holds the 4. After
    // the swap, row 0 reads 3 then 1 and row 1 reads 4 then 2, and each cat's key follows its new
    // cell.
    StarData* first = game->getStarAt(0, 1);
    StarData* second = game->getStarAt(1, 0);
    game->swapStars(first, second);
    EXPECT_EQ(game->getStars()->count(), 4u);
    EXPECT_EQ(game->getStarAt(1, 0), first);
    EXPECT_EQ(game->getStarAt(0, 1), second);
    EXPECT_EQ(first->getKey(), "1_0");
    EXPECT_EQ(second->getKey(), "0_1");
    EXPECT_EQ(first->getReferenceCount(), 2u) << "the board and the autorelease pool";
    EXPECT_EQ(picture()[8], "42........");
    EXPECT_EQ(picture()[9], "31........");
}

TEST_F(GameModelTest, ClusterMovesAMatchBesideItsAnchor) {
    // Inserted in order: the anchor at 0_0, a cat of another colour at 1_0, the match at 5_0.
    setBoard({"12...1"});
    // The colour-1 match at 5_0 trades cells with the colour-2 cat at 1_0, so it now sits beside
    // the anchor. Iteration keeps the cats' insertion order while their keys change, so the second
    // entry, the colour-2 cat, now reads 5_0.
    game->clusterSameColors();
    EXPECT_EQ(picture()[9], "11...2....");
    EXPECT_EQ(keyOrder(), (std::vector<std::string>{"0_0", "5_0", "1_0"}));
}

TEST_F(GameModelTest, ClusterAndSwapKeepEveryCatExactlyOnce) {
    for (unsigned int seed : {1u, 2u, 3u, 17u, 2024u}) {
        seedRandom(seed);
        // Builds random boards from several seeds. After clustering, every key must match its
        // cat's own key, and the set of cats and the multiset of colours must be unchanged, so
        // clustering only moves cats between cells.
        game->generateBoard(static_cast<int>(seed % 4), 1 + static_cast<int>(seed % 20), 0);
        std::multiset<int> colorsBefore;
        std::set<StarData*> catsBefore;
        DictElement* element = nullptr;
        CCDICT_FOREACH(game->getStars(), element) {
            auto* star = static_cast<StarData*>(element->getObject());
            catsBefore.insert(star);
            colorsBefore.insert(star->getStarValue());
        }

        game->clusterSameColors();

        std::set<StarData*> catsAfter;
        std::multiset<int> colorsAfter;
        CCDICT_FOREACH(game->getStars(), element) {
            auto* star = static_cast<StarData*>(element->getObject());
            EXPECT_EQ(star->getKey(), element->getStrKey()) << "seed " << seed;
            catsAfter.insert(star);
            colorsAfter.insert(star->getStarValue());
        }
        EXPECT_EQ(game->getStars()->count(), 100u) << "seed " << seed;
        EXPECT_EQ(catsAfter, catsBefore) << "seed " << seed;
        EXPECT_EQ(colorsAfter, colorsBefore) << "seed " << seed;
    }
}

TEST_F(GameModelTest, BoardOperationsIgnoreMissingCells) {
    setBoard({"1"});
    // Lookups outside the board return null, and removing or setting at a missing key leaves the
    // single cat in place.
    EXPECT_EQ(game->getStarAt(4, 4), nullptr);
    EXPECT_EQ(game->getStarAt(-1, 0), nullptr);
    game->removeStarForKey("4_4");
    game->setStarForKey(nullptr, "4_4");
    EXPECT_EQ(game->getStars()->count(), 1u);
}
