/*
 * Tests how the board animates after cats are removed. Cats above a gap lift briefly and then fall
 * onto their new cells, emptied columns close from the right, and a move that leaves no pair plays
 * the stage end with its counted-down bonus. Each test lays out a picture with showBoard, where
 * '.' is an empty cell. It then either touches one cell twice to pop a group or calls fallColumn,
 * shiftColumns or finishStage directly, and reads sprite positions and recorded call times frame
 * by frame. The model and the sprite dictionary are re-keyed as soon as a move starts, while the
 * sprites reach their cells later.
 */
#include "game/board/board_fixture.h"

USING_NS_CC;
using ::testing::ElementsAreArray;

namespace {

using FallsAndStageEnd = BoardTest;

TEST_F(FallsAndStageEnd, TheCatAboveAPoppedCatLiftsThenFallsOntoTheCellBelow) {
    showBoard({"2.", //
               "11", //
               "34"});
    StarSprite* top = spriteAt(0, 2);
    const float startY = top->getPositionY();
    // Touching the same cell twice pops the pair of 1s in row 1, leaving a gap under the top-left
    // cat.
    touchCell(0, 1);
    touchCell(0, 1);
    runUntil("popup");
    // Re-keyed at once in the model and among the sprites.
    EXPECT_EQ(spriteAt(0, 1), top);
    EXPECT_EQ(game->getStarAt(0, 1), top->getStarData());
    EXPECT_EQ(game->getStarAt(0, 2), nullptr);
    EXPECT_EQ(top->getStarData()->getPosY(), 1);

    // The highest y over 100 frames (about 0.39 s) is tracked, timed from the popup.
    float highest = startY;
    double highestAt = 0.0;
    const double popupAt = now();
    for (int i = 0; i < 100; ++i) {
        step();
        if (top->getPositionY() > highest) {
            highest = top->getPositionY();
            highestAt = now() - popupAt;
        }
    }
    // The cat rises 15 units and peaks 0.1 s after the popup, then ends exactly on row 1's centre.
    EXPECT_NEAR(highest, startY + 15.0f, 0.3f);
    EXPECT_NEAR(highestAt, 0.1, kTimeTolerance);
    EXPECT_FLOAT_EQ(top->getPositionY(), board->getCellCenter(0, 1).y);
    expectBoardConsistent();
}

// A column's fall lasts as long as its farthest cat takes to lift and land on its cell.
TEST_F(FallsAndStageEnd, AColumnsFallReturnsWhenItsFarthestCatHasLanded) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        // The cat that falls farthest and the cell it lands on; none when nothing falls.
        int fromRow;
        int toRow;
    };
    // A row of -1 means nothing falls. In the two-gap case the top cat drops from row 4 to row 2.
    const Case cases[] = {
        {"no gap", {"2", "1"}, -1, -1},
        {"one cell", {"2", ".", "1"}, 2, 1},
        {"two gaps: the top cat falls two cells, the one below it one", {"2", ".", "3", ".", "1"}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes the previous board off the scene before building a new one from the same
        // game.
        if (board) board->removeFromParent();
        showBoard(c.picture);
        StarSprite* farthest = c.fromRow < 0 ? nullptr : spriteAt(0, c.fromRow);
        const std::vector<StarSprite*> all = sprites();
        std::vector<cocos2d::Vec2> before;
        for (StarSprite* sprite : all)
            before.push_back(sprite->getPosition());
        startClock();
        // fallColumn returns the fall's duration, and the expectation below requires 0 when no cat
        // has a gap below it.
        const float duration = board->fallColumn(0);
        if (!farthest) {
            EXPECT_EQ(duration, 0.0f);
            runFor(0.5);
            for (size_t i = 0; i < all.size(); ++i)
                EXPECT_EQ(all[i]->getPosition(), before[i]);
            continue;
        }
        EXPECT_EQ(spriteAt(0, c.toRow), farthest) << "re-keyed at once";
        const float landingY = board->getCellCenter(0, c.toRow).y;
        double landedAt = -1.0;
        // Steps up to 2 s until the farthest cat's y equals its landing centre exactly, and
        // records that time.
        for (int i = 0; i < static_cast<int>(2.0 / kStep) && landedAt < 0; ++i) {
            step();
            if (farthest->getPositionY() == landingY) landedAt = now();
        }
        EXPECT_NEAR(landedAt, duration, kTimeTolerance);
        runFor(0.5);
        expectBoardConsistent();
    }
}

TEST_F(FallsAndStageEnd, AnEmptiedColumnClosesFromTheRightInAFifthOfASecond) {
    std::vector<std::string> rows;
    // Both row patterns have a 1 in column 3, so touching (3, 0) pops all ten cats of that column
    // and empties it.
    for (int row = 0; row < 10; ++row)
        rows.push_back(row % 2 ? "2341232323" : "3231323232");
    showBoard(rows);
    StarSprite* right = spriteAt(9, 0);
    touchCell(3, 0);
    touchCell(3, 0);
    const double popup = runUntil("popup");
    // The rightmost cat is re-keyed from column 9 to column 8 at once.
    EXPECT_EQ(spriteAt(8, 0), right) << "re-keyed at once";
    runFor(0.1);
    // It is still sliding at 0.1 s and sits on its cell by 0.25 s. The board reports "ended" 0.2 s
    // after the popup.
    EXPECT_GT(right->getPositionX(), board->getCellCenter(8, 0).x + 1.0f);
    runFor(0.15);
    EXPECT_FLOAT_EQ(right->getPositionX(), board->getCellCenter(8, 0).x);
    EXPECT_THAT(timesOf(recorder.named("ended")),
                TimesNear(std::vector<double>{popup + 0.2}, kTimeTolerance));
    // Each row loses its column-3 cat, and the cats to its right shift one place left, leaving the
    // last column empty.
    EXPECT_EQ(picture()[9], "234232323.");
    EXPECT_EQ(picture()[0], "323323232.");
    expectBoardConsistent();
}

TEST_F(FallsAndStageEnd, ColumnsCloseByAsManyColumnsAsAreEmptyToTheirLeft) {
    // Columns 2 and 5 are empty, so columns 3 and 4 close by one column and columns 6 to 9 by two.
    showBoard({"12.34.1212", //
               "21.43.2111"});
    const std::vector<StarSprite*> movers = {spriteAt(3, 0), spriteAt(4, 0), spriteAt(6, 0), spriteAt(9, 0)};
    startClock();
    board->shiftColumns();
    // At 0.21 s the one-column moves are done but the two-column ones are still sliding. They
    // finish by 0.41 s, and "ended" comes at 0.4 s, so the slide takes 0.2 s per column.
    runFor(0.21);
    EXPECT_FLOAT_EQ(movers[0]->getPositionX(), board->getCellCenter(2, 0).x);
    EXPECT_FLOAT_EQ(movers[1]->getPositionX(), board->getCellCenter(3, 0).x);
    EXPECT_GT(movers[2]->getPositionX(), board->getCellCenter(4, 0).x + 1.0f) << "still sliding";
    runFor(0.2);
    EXPECT_FLOAT_EQ(movers[2]->getPositionX(), board->getCellCenter(4, 0).x);
    EXPECT_FLOAT_EQ(movers[3]->getPositionX(), board->getCellCenter(7, 0).x);
    EXPECT_EQ(picture()[8], "12341212..");
    EXPECT_EQ(picture()[9], "21432111..");
    EXPECT_THAT(timesOf(recorder.named("ended")), TimesNear(std::vector<double>{0.4}, kTimeTolerance));
    expectBoardConsistent();
}

TEST_F(FallsAndStageEnd, AMoveThatLeavesNoPairEndsTheStageWithTheBonusTopRightFirst) {
    // Touching (2, 0) pops the pair of 1s and leaves three cats with no equal neighbours.
    showBoard({"2...", //
               "3411"});
    StarSprite* top = spriteAt(0, 1);
    StarSprite* right = spriteAt(1, 0);
    StarSprite* left = spriteAt(0, 0);
    touchCell(2, 0);
    touchCell(2, 0);
    runFor(2.0);
    // The stage ends instead of the move: there is one "no moves" call and no "ended".
    ASSERT_EQ(recorder.named("no moves").size(), 1u);
    EXPECT_TRUE(recorder.named("ended").empty());
    EXPECT_TRUE(board->isBusy()) << "the board stays busy through the stage end";
    const double end = recorder.named("no moves").front().seconds;
    EXPECT_THAT(recorder.named("left"), ::testing::SizeIs(3));
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(right->getParent(), nullptr);
    EXPECT_EQ(left->getParent(), nullptr);

    const auto left3 = recorder.named("left");
    // The remaining bonus after the n-th burst is 2000 − 20·n², so 1980, 1920 and then 1820. The
    // first burst comes 0.7 s after "no moves", the next ones 0.2 s apart, and the final bonus 0.2
    // s after the last.
    EXPECT_EQ(left3[0].what, "left 1980");
    EXPECT_EQ(left3[1].what, "left 1920");
    EXPECT_EQ(left3[2].what, "left 1820");
    EXPECT_THAT(timesOf(left3),
                TimesNear(std::vector<double>{end + 0.7, end + 0.9, end + 1.1}, kTimeTolerance));
    EXPECT_THAT(timesOf(recorder.named("bonus 1820")),
                TimesNear(std::vector<double>{end + 1.3}, kTimeTolerance));
    // Only the sprites leave the scene; the model and the sprite dictionary still count the three
    // cats.
    EXPECT_EQ(game->getStars()->count(), 3u) << "the model keeps the left-over cats";
    EXPECT_EQ(board->getSprites()->count(), 3u);
}

TEST_F(FallsAndStageEnd, TheLeftOverCatsBurstInOrderTopRowFirstFromTheRight) {
    showBoard({"2.", //
               "34"});
    StarSprite* top = spriteAt(0, 1);
    StarSprite* right = spriteAt(1, 0);
    StarSprite* left = spriteAt(0, 0);
    startClock();
    // After finishStage the top cat bursts at 0.7 s, the right one at 0.9 s and the left one
    // later, so the checks at 0.75 s and 0.95 s each fall between two bursts.
    board->finishStage();
    runFor(0.75);
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_NE(right->getParent(), nullptr);
    runFor(0.2);
    EXPECT_EQ(right->getParent(), nullptr);
    EXPECT_NE(left->getParent(), nullptr);
}

// r cats on a checkerboard: no two neighbours share a colour.
std::vector<std::string> loneCats(int count) {
    // Fills the grid from the bottom row up, left to right. Colours alternate with the parity of
    // column plus row, so 12 cats take the bottom row and two cells of the row above.
    std::vector<std::string> rows(10, "..........");
    for (int i = 0; i < count; ++i) {
        const int column = i % 10;
        const int row = i / 10;
        rows[9 - row][column] = static_cast<char>('1' + (column + row) % 2);
    }
    return rows;
}

TEST_F(FallsAndStageEnd, TheBonusCountsDownTwoTenthsApartUntilItIsGone) {
    struct Case {
        int left;
        std::vector<int> values;
        std::vector<double> times;
        int bonus;
        double finalTime;
    } cases[] = {
        {0, {}, {}, 2000, 0.7},
        {3, {1980, 1920, 1820}, {0.7, 0.9, 1.1}, 1820, 1.3},
        {12,
         {1980, 1920, 1820, 1680, 1500, 1280, 1020, 720, 380, 0, 0, 0},
         {0.7, 0.9, 1.1, 1.3, 1.5, 1.7, 1.9, 2.1, 2.3, 2.5, 2.7, 2.7},
         0,
         2.7},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all the cases, so its calls are cleared before each one.
        recorder.calls.clear();
        if (board) board->removeFromParent();
        showBoard(loneCats(c.left));
        startClock();
        board->finishStage();
        runFor(3.0);
        std::vector<std::string> expected;
        for (int value : c.values)
            expected.push_back("left " + std::to_string(value));
        EXPECT_THAT(recorder.named("left"), ::testing::SizeIs(c.values.size())) << c.left;
        std::vector<std::string> got;
        for (const auto& call : recorder.named("left"))
            got.push_back(call.what);
        EXPECT_THAT(got, ElementsAreArray(expected)) << c.left;
        EXPECT_THAT(timesOf(recorder.named("left")), TimesNear(c.times, kTimeTolerance)) << c.left;
        const auto finals = recorder.named("bonus");
        ASSERT_EQ(finals.size(), 1u) << c.left;
        EXPECT_EQ(finals[0].what, "bonus " + std::to_string(c.bonus));
        EXPECT_NEAR(finals[0].seconds, c.finalTime, kTimeTolerance) << c.left;
    }
}

TEST_F(FallsAndStageEnd, LeftOverCatsBlinkBeforeTheyBurst) {
    showBoard({"12"});
    startClock();
    board->finishStage();
    int hiddenFrames = 0;
    // 170 frames is about 0.66 s, before the first burst at 0.7 s. A hidden count between 40 and
    // 130 frames shows the cat blinking rather than staying shown or hidden.
    for (int i = 0; i < 170; ++i) {
        step();
        hiddenFrames += !spriteAt(0, 0)->isVisible();
    }
    EXPECT_GT(hiddenFrames, 40);
    EXPECT_LT(hiddenFrames, 130);
}

} // namespace
