/*
 * End-to-end tests of the play screen, run through the BoardFlow fixture. Each test starts from a
 * board picture and plays a timed input script, with direct calls and screenshot points, all timed
 * from the end of the stage banner. It then checks the score, the cats left and whether the board
 * is still busy. Counting cats by colour from the game's star dictionary lets the shuffle test
 * compare the board before and after.
 */
#include <map>

#include "e2e/board_flow_fixture.h"
#include "game/board/StarSprite.h"

USING_NS_CC;

namespace {

// A full board whose only group is eleven cats of colour 1 in the lower middle.
const std::vector<std::string> kOneBigGroup = {
    "5241352413", "4135241352", "3524135241", "2413524135", "1352413524",
    "5241352413", "4131111352", "3524135241", "2411114135", "1352413524",
};

// Column 3 is one group of ten; its neighbours match each other once it is gone.
const std::vector<std::string> kColumnGroup = {
    "2425242424", "1315131313", "4245424242", "3135313131", "2425242424",
    "1315131313", "4245424242", "3135313131", "2425242424", "1315131313",
};

// Counts the cats of each colour value by walking the game's star dictionary.
std::map<int, int> colourCounts(QVGameData* game) {
    std::map<int, int> counts;
    DictElement* element = nullptr;
    CCDICT_FOREACH(game->getStars(), element) {
        ++counts[static_cast<StarData*>(element->getObject())->getStarValue()];
    }
    return counts;
}

TEST_F(BoardFlow, SelectingAGroupAndASecondTouchPopsIt) {
    start(kOneBigGroup);
    size_t selected = 0;
    play(6.0,
         "2.0 tap " + cell(4, 2) + "\n" + "2.5 tap " + cell(4, 2) + "\n" +
             // While the group pops: ignored.
             "2.8 tap " + cell(0, 0) + "\n" + "2.9 tap " + cell(0, 0) + "\n" + "3.9 tap " + cell(9, 9) + "\n",
         {{2.2, [&] { selected = stage->getStarLayer()->getSelection()->count(); }}},
         {{2.3, "select_highlight"}, {2.82, "pop_particles"}, {5.9, "after_pop"}});
    // The first tap selects the group of eleven and the second pops it.
    EXPECT_EQ(selected, 11u);
    // 605 = 5 × 11 × 11. The two-cat and ten-cat pops below fit the same rule of five times the
    // square of the group size.
    EXPECT_EQ(game->getScore(), 605);
    // The 100 cats of the full board, less the eleven popped, leave 89.
    EXPECT_EQ(game->getStars()->count(), 89u);
    EXPECT_FALSE(stage->getStarLayer()->isBusy());
    EXPECT_EQ(stage->getStarLayer()->getSelection()->count(), 0u);
}

TEST_F(BoardFlow, PoppingAWholeColumnClosesTheBoardFromTheRight) {
    start(kColumnGroup);
    play(4.5, "2.0 tap " + cell(3, 5) + "\n2.4 tap " + cell(3, 5) + "\n", {},
         {{3.6, "column_sliding"}, {4.4, "columns_closed"}});
    // Ten cats score 5 × 10 × 10 = 500.
    EXPECT_EQ(game->getScore(), 500);
    const std::vector<std::string> picture = boardPicture(game);
    // Column 3 is gone and the columns to its right have moved left, leaving the last column
    // empty. So row "1315131313" becomes "131131313.".
    EXPECT_EQ(picture[9], "131131313.");
    EXPECT_EQ(picture[0], "242242424.");
    EXPECT_FALSE(stage->getStarLayer()->isBusy());
}

TEST_F(BoardFlow, TheStageEndsWithTheBonusForTheCatsLeft) {
    start({"2....", //
           "31152"});
    play(6.0,
         "2.0 tap " + cell(1, 0) + "\n2.3 tap " + cell(1, 0) + "\n" +
             // During the blink and the bursts: ignored.
             "2.9 tap " + cell(0, 0) + "\n3.5 tap " + cell(0, 0) + "\n",
         {}, {{2.75, "stage_end_blink"}, {3.45, "stage_end_bonus"}});
    // On the bottom row, the tap pops the two 1s, for 5 × 2 × 2 = 20. That leaves four single
    // cats, which earn the bonus for four.
    EXPECT_EQ(game->getScore(), 20 + QVGameData::getStageEndBonus(4));
    EXPECT_EQ(game->getStage(), 2) << "the bonus reached the target";
    EXPECT_EQ(stage->getLastStageScore(), game->getScore());
    // The board stays busy after the stage has ended.
    EXPECT_TRUE(stage->getStarLayer()->isBusy()) << "the stage is over";
}

TEST_F(BoardFlow, EachPropActsOnTheBoard) {
    start(kOneBigGroup);
    StarLayer* board = nullptr;
    std::map<int, int> beforeShuffle;
    play(9.0, "",
         {
             {1.9, [&] { board = stage->getStarLayer(); }},
             {2.0,
              [&] {
                  // beginAction comes before clearing the column, bombing and shuffling. Dimming
                  // and the colour change are called without it.
                  board->beginAction();
                  board->clearColumn(8);
              }},
             {4.0,
              [&] {
                  board->beginAction();
                  board->bombAround(5, 5);
              }},
             {6.0, [&] { board->dimOtherStars(0, 0); }},
             {6.3,
              [&] {
                  board->undimAllStars();
                  board->changeStarColor(Vec2(0, 0), 3, false);
              }},
             {7.5,
              [&] {
                  beforeShuffle = colourCounts(game);
                  board->beginAction();
                  board->shuffleStars();
              }},
         },
         {{2.45, "prop_rocket"},
          {4.12, "prop_bomb"},
          {6.2, "prop_magic_fish_dimmed"},
          {6.65, "prop_magic_fish_sparkle"},
          {7.85, "prop_shuffle"},
          {8.9, "after_props"}});
    // 19 cats are removed: the ten of column 8 and nine around (5, 5). This fits 5 points per cat,
    // and 100 − 19 leaves 81.
    EXPECT_EQ(game->getScore(), 5 * 10 + 5 * 9);
    EXPECT_EQ(game->getStars()->count(), 81u);
    // The shuffle keeps the number of cats of each colour.
    EXPECT_EQ(colourCounts(game), beforeShuffle);
    // Cell (0, 0) still holds a cat after its colour change.
    EXPECT_EQ(game->getStarAt(0, 0) ? 0 : 1, 0);
    EXPECT_FALSE(board->isBusy());
    // Each remaining cat still has its sprite.
    EXPECT_EQ(board->getSprites()->count(), 81u);
}

} // namespace
