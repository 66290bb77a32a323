/*
 * Drives the board layer's props (rocket, bomb, shuffle, magic-fish recolour and dimming) through
 * the board fixture. It checks the game model, the sprites and the delegate calls the recorder
 * logs. Most tests show a picture, start the fixture's clock and run it forward. They assert the
 * model at once, then the sprites, the timings and the closing "ended" or "settle" call later on.
 * settledAfter replays the same removal on a plain board value, so the layer's settled model can
 * be compared with the value's own rules. fullBoard supplies a 10 by 10 board in which each pair
 * of columns shares a colour.
 */
#include <map>

#include "game/board/board_fixture.h"

USING_NS_CC;
using ::testing::ElementsAre;

namespace {

using Props = BoardTest;

// The picture of the board a removal leaves once its cats have fallen and its columns closed.
template <typename Remove>
std::vector<std::string> settledAfter(const std::vector<std::string>& picture, Remove remove) {
    // Replays the removal on a plain value, so the layer's settled model is checked against the
    // value's rules and not against a hand-drawn picture.
    Board value = boardOf(picture);
    const Board::Removal removal = remove(value);
    // Only the columns the removal touched can hold gaps, so only they fall; columns close
    // afterwards, once the falls have fixed which columns are empty.
    for (int column : removal.columns)
        value.fall(column);
    value.closeColumns();
    return pictureOf(value);
}

// A full board whose columns come in same-coloured pairs, so moves are left after most props.
std::vector<std::string> fullBoard() {
    std::vector<std::string> rows;
    for (int row = 9; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < 10; ++column)
            line += static_cast<char>('1' + (column / 2 * 3 + row * 7) % 5);
        rows.push_back(line);
    }
    return rows;
}

TEST_F(Props, ARocketClearsItsColumnOneCatAfterAnotherAndTheColumnsClose) {
    showBoard(fullBoard());
    // Retained so the pointer stays valid after the layer lets the sprite go, for the getParent
    // check below; it is released at the end.
    StarSprite* bottom = spriteAt(4, 0);
    bottom->retain();
    StarSprite* rightNeighbour = spriteAt(5, 0);
    board->beginAction();
    recorder.calls.clear();
    startClock();
    board->clearColumn(4);
    EXPECT_THAT(recorder.texts(), ElementsAre("eliminate 10 prop"));
    EXPECT_EQ(picture(), settledAfter(fullBoard(), [](Board& value) { return value.clearColumn(4); }))
        << "the game's board closed at once";
    runFor(0.11);
    EXPECT_EQ(bottom->getParent(), nullptr) << "the bottom cat bursts first, at 0.1 s";
    const double popup = runUntil("popup 10 prop");
    // A 0.1 s start, ten cats 0.07 s apart, then 0.1 s more: 0.9 s.
    EXPECT_NEAR(popup, 0.1 + 10 * 0.07 + 0.1, kTimeTolerance);
    runFor(0.25);
    // Column 4 is empty and closed, so column 5 slid left and its bottom sprite now sits at (4,
    // 0).
    EXPECT_EQ(spriteAt(4, 0), rightNeighbour);
    EXPECT_TRUE(recorder.named("burst").empty()) << "no per-cat calls for a rocket";
    expectBoardConsistent();
    EXPECT_EQ(recorder.calls.back().what, "ended");
    bottom->release();
}

TEST_F(Props, ARocketOnAnEmptyColumnStillReportsARemovalAndClosesColumns) {
    showBoard({"12.12"});
    startClock();
    board->clearColumn(2);
    // Column 2 of "12.12" holds no cat, yet the popup still comes, for zero cats, at 0.2 s.
    EXPECT_NEAR(runUntil("popup 0 prop nowhere"), 0.2, kTimeTolerance);
    runFor(0.3);
    // The bottom row once column 2 has closed: the 1 and 2 of columns 3 and 4 moved to columns 2
    // and 3.
    EXPECT_EQ(picture().back(), "1212......");
    EXPECT_EQ(recorder.calls.front().what, "eliminate 0 prop");
}

TEST_F(Props, ABombTakesTheThreeByThreeBlockAroundTheCellInsideTheBoard) {
    struct Case {
        int column, row, taken;
    } cases[] = {{5, 5, 9}, {0, 4, 6}, {9, 9, 4}, {0, 0, 4}};
    for (const Case& c : cases) {
        recorder.calls.clear();
        if (board) board->removeFromParent();
        showBoard(fullBoard());
        board->bombAround(c.column, c.row);
        EXPECT_EQ(game->getStars()->count(), 100u - c.taken) << c.column << "," << c.row;
        EXPECT_EQ(recorder.calls.front().what, "eliminate " + std::to_string(c.taken) + " prop");
        EXPECT_EQ(picture(), settledAfter(fullBoard(),
                                          [&c](Board& value) {
                                              return value.bomb({c.column, c.row});
                                          }))
            << c.column << "," << c.row;
        startClock();
        // The expected time is 0.01 s per cat plus 0.2 s: 0.29 s for nine cats, 0.24 s for four.
        EXPECT_NEAR(runUntil("popup"), 0.01 * c.taken + 0.2, kTimeTolerance);
        runFor(1.5);
        expectBoardConsistent();
        EXPECT_EQ(recorder.calls.back().what, "ended");
    }
}

// The game's board is the settled one at once, cats fallen and columns closed, so a save taken
// during the animation never holds a board in between; the sprites get there on screen.
TEST_F(Props, ABombSettlesTheGameAtOnceAndTheCatsAboveFallOnScreen) {
    // Rows 3 to 0 read top down. A bomb at (0, 1) spans columns 0 to 1 and rows 0 to 2, so it
    // takes the 1, 2 and 3 of column 0; column 1 is empty.
    showBoard({"4..", //
               "3..", //
               "2.5", //
               "1.5"});
    StarSprite* top = spriteAt(0, 3);
    StarSprite* right = spriteAt(2, 1);
    const Vec2 topStart = top->getPosition();
    board->bombAround(0, 1);
    // The 4 fell from row 3 to row 0, and the 5s of column 2 slid into column 1 once the empty
    // column closed.
    EXPECT_EQ(picture()[8], ".5........");
    EXPECT_EQ(picture()[9], "45........");
    EXPECT_EQ(spriteAt(0, 0), top);
    EXPECT_EQ(top->getPosition(), topStart) << "still where it stood";
    runFor(1.5);
    expectBoardConsistent();
    // After the animation, the sprite of the 5 that stood at (2, 1) stands at (1, 1), following
    // the model's move.
    EXPECT_EQ(spriteAt(1, 1), right);
}

std::map<int, int> colourCounts(QVGameData* game) {
    std::map<int, int> counts;
    DictElement* element = nullptr;
    CCDICT_FOREACH(game->getStars(), element) {
        ++counts[static_cast<StarData*>(element->getObject())->getStarValue()];
    }
    return counts;
}

TEST_F(Props, AShuffleKeepsEveryCatAndMovesItsSpriteToItsNewCell) {
    showBoard(fullBoard());
    const auto before = colourCounts(game);
    std::vector<StarSprite*> all = sprites();
    board->beginAction();
    recorder.calls.clear();
    startClock();
    board->shuffleStars();
    EXPECT_EQ(colourCounts(game), before);
    EXPECT_NE(picture(), fullBoard()) << "cats of one colour moved together";
    runFor(0.75);
    EXPECT_EQ(sprites().size(), 100u);
    for (StarSprite* sprite : all)
        EXPECT_NE(sprite->getParent(), nullptr);
    expectBoardConsistent();
    EXPECT_THAT(recorder.texts(), ElementsAre("ended"));
    EXPECT_NEAR(recorder.calls[0].seconds, 0.7, kTimeTolerance);
}

TEST_F(Props, TheMagicFishRecoloursTheCatThenTheBoardSettles) {
    // Colour 3 is the cat's own colour and 1 is another; both must run the full animation.
    for (int colour : {3, 1}) {
        recorder.calls.clear();
        if (board) board->removeFromParent();
        showBoard({"11", //
                   "31"});
        StarSprite* cat = spriteAt(0, 0);
        const float scale = cat->getScale();
        startClock();
        board->changeStarColor(Vec2(0, 0), colour, false);
        EXPECT_TRUE(board->isBusy());
        EXPECT_EQ(game->getStarAt(0, 0)->getStarValue(), colour);
        runFor(0.3);
        EXPECT_NEAR(cat->getScale(), 0.0f, 0.02f) << "the whole animation plays, even for the same colour";
        runFor(0.35);
        EXPECT_FLOAT_EQ(cat->getScale(), scale);
        EXPECT_TRUE(cat->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(
            "Game/Cat" + std::to_string(colour) + ".png")));
        EXPECT_THAT(recorder.texts(), ElementsAre("began", "settle"));
        // "settle" comes at 0.6 s, after the shrink and before the scale is fully back at 0.65 s.
        EXPECT_NEAR(recorder.calls[1].seconds, 0.6, kTimeTolerance);
    }
}

TEST_F(Props, ARecolourThatLeavesNoPairEndsTheStage) {
    showBoard({"12", //
               "11"});
    // Turning (0, 0) into a 2 makes the board "12" over "21", a checkerboard with no same-coloured
    // neighbours.
    board->changeStarColor(Vec2(0, 0), 2, false);
    runFor(1.0);
    EXPECT_THAT(recorder.named("no moves"), ::testing::SizeIs(1));
    EXPECT_TRUE(recorder.named("settle").empty());
}

TEST_F(Props, TheGuideRecolourSelectsTheTutorialGroup) {
    // The guide board is built by the game itself, so the layer is made and wired by hand instead
    // of through showBoard.
    game->createGuideBoard();
    board = StarLayer::create(game);
    board->setDelegate(&recorder);
    scene->addChild(board);
    startClock();
    board->changeStarColor(Vec2(5, 3), 1, true);
    runFor(0.75);
    EXPECT_GE(board->getSelection()->count(), 2u);
    EXPECT_NE(board->getSelection()->objectForKey("5_3"), nullptr);
    EXPECT_NE(spriteAt(5, 3)->getChildByTag(StarSprite::kSelectedFrameTag), nullptr);
    EXPECT_THAT(recorder.texts(), ElementsAre("began"));
    runFor(0.4);
    EXPECT_THAT(recorder.texts(), ElementsAre("began", "settle"));
}

TEST_F(Props, DimmingSparesTheChosenCat) {
    showBoard({"12", //
               "31"});
    board->dimOtherStars(1, 0);
    EXPECT_EQ(spriteAt(1, 0)->getColor(), Color3B::WHITE);
    EXPECT_EQ(spriteAt(0, 0)->getColor(), Color3B(80, 80, 80));
    board->undimAllStars();
    for (StarSprite* sprite : sprites())
        EXPECT_EQ(sprite->getColor(), Color3B::WHITE);
}

} // namespace
