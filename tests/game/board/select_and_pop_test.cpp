/*
 * Exercises touch handling on the board layer. A first touch collects and rings the touched cat's
 * same-coloured group, and a second touch on that group pops it. Touches on lone cats, empty
 * cells, off the board or while the layer is busy only clear the selection or change nothing. The
 * pop tests check that the model settles as soon as the pop is scheduled, while the sprites burst
 * one after another on the clock. The last tests cover clearing the board and the opening drop.
 */
#include "game/board/board_fixture.h"

USING_NS_CC;
using ::testing::ElementsAre;

namespace {

using SelectAndPop = BoardTest;

TEST_F(SelectAndPop, TheGroupIsCollectedNeighboursFirstThenDepthFirst) {
    showBoard({"11.", //
               "111", //
               "21."});
    touchCell(1, 1);
    // The touched cat comes first, then its left, right, up and down neighbours, then 0_2, reached
    // through 0_1.
    EXPECT_THAT(selectionKeys(), ElementsAre("1_1", "0_1", "2_1", "1_2", "1_0", "0_2"));
    EXPECT_THAT(recorder.texts(), ElementsAre("select 6"));
    for (StarSprite* sprite : sprites()) {
        const bool selected = sprite->getStarData()->getStarValue() == 1;
        EXPECT_EQ(sprite->getChildByTag(StarSprite::kSelectedFrameTag) != nullptr, selected);
    }
}

TEST_F(SelectAndPop, ALoneCatSelectsNothingButClearsTheSelection) {
    showBoard({"112", //
               "343"});
    // Rows read top down: row 1 is "112", so (0, 1) selects the pair of 1s and (2, 1) is a lone 2.
    touchCell(0, 1);
    ASSERT_EQ(board->getSelection()->count(), 2u);
    touchCell(2, 1);
    EXPECT_EQ(board->getSelection()->count(), 0u);
    // A lone cat sends no select call; only the first touch is logged.
    EXPECT_THAT(recorder.texts(), ElementsAre("select 2"));
    EXPECT_EQ(spriteAt(0, 1)->getChildByTag(StarSprite::kSelectedFrameTag), nullptr);
    EXPECT_EQ(spriteAt(2, 1)->getChildByTag(StarSprite::kSelectedFrameTag), nullptr);
    EXPECT_EQ(game->getStars()->count(), 6u);
}

TEST_F(SelectAndPop, TouchingAnotherGroupSwitchesAndTouchingTheGroupPops) {
    showBoard({"1122", //
               "3434"});
    touchCell(0, 1);
    touchCell(3, 1);
    // The selection lists the touched cat first, then its neighbour.
    EXPECT_THAT(selectionKeys(), ElementsAre("3_1", "2_1"));
    EXPECT_EQ(spriteAt(0, 1)->getChildByTag(StarSprite::kSelectedFrameTag), nullptr);
    EXPECT_EQ(game->getStars()->count(), 8u);
    touchCell(2, 1);
    EXPECT_EQ(game->getStars()->count(), 6u);
    EXPECT_THAT(recorder.texts(), ElementsAre("select 2", "select 2", "began", "eliminate 2 touch"));
}

TEST_F(SelectAndPop, OneTapModePopsAGroupAtOnceButNotALoneCat) {
    settings()->setOneClicked(true);
    showBoard({"112", //
               "343"});
    touchCell(2, 1);
    // A lone cat, even in one-tap mode, makes no delegate call.
    EXPECT_TRUE(recorder.calls.empty());
    touchCell(1, 1);
    EXPECT_THAT(recorder.texts(), ElementsAre("select 2", "began", "eliminate 2 touch"));
    EXPECT_EQ(game->getStarAt(0, 1), nullptr);
}

TEST_F(SelectAndPop, WithoutADelegateAGroupIsSelectedButNeitherShownNorPopped) {
    settings()->setOneClicked(true);
    showBoard({"11"});
    board->setDelegate(nullptr);
    touchCell(0, 0);
    EXPECT_EQ(board->getSelection()->count(), 2u);
    EXPECT_EQ(spriteAt(0, 0)->getChildByTag(StarSprite::kSelectedFrameTag), nullptr);
    EXPECT_EQ(game->getStars()->count(), 2u);
}

TEST_F(SelectAndPop, AGroupOfFivePopsCatByCatAndLeavesTheModelAtOnce) {
    showBoard({"22232.", //
               "111113"});
    touchCell(0, 0);
    touchCell(0, 0);
    // The model settles when the pop is scheduled, the group gone and the cats above fallen; the
    // sprites are re-keyed with it and follow on screen.
    EXPECT_EQ(picture().back(), "222323....");
    EXPECT_EQ(board->getSprites()->count(), game->getStars()->count());
    EXPECT_NE(spriteAt(0, 0)->getPositionY(), board->getCellCenter(0, 0).y) << "still above";
    // Five cats score 5 × 5² = 125 at once, before any burst.
    EXPECT_EQ(recorder.score, 125);
    runFor(0.6);
    EXPECT_THAT(timesOf(recorder.named("burst 25")),
                TimesNear(std::vector<double>{0.0, 0.12, 0.24, 0.36, 0.48}, kTimeTolerance));
    EXPECT_THAT(timesOf(recorder.named("popup 5 touch")),
                TimesNear(std::vector<double>{0.5}, kTimeTolerance));
    EXPECT_THAT(timesOf(recorder.named("eliminate 5 touch")),
                TimesNear(std::vector<double>{0.0}, kTimeTolerance));
    runFor(2.0);
    EXPECT_EQ(recorder.calls.back().what, "ended");
    EXPECT_EQ(picture().back(), "222323....");
    expectBoardConsistent();
}

TEST_F(SelectAndPop, EachBurstLeavesAnExplosionOnTheBoardForThreeSeconds) {
    showBoard({"22.", "113"});
    touchCell(0, 0);
    touchCell(0, 0);
    auto particles = [this] {
        int count = 0;
        for (Node* child : board->getChildren())
            count += dynamic_cast<ParticleSystem*>(child) != nullptr && child->getLocalZOrder() == 5;
        return count;
    };
    runFor(0.13);
    // Two cats burst, at 0 s and 0.12 s, so both explosions exist at 0.13 s.
    EXPECT_EQ(particles(), 2);
    runFor(3.1);
    EXPECT_EQ(particles(), 0);
}

TEST_F(SelectAndPop, TouchesWhileBusyChangeNothing) {
    showBoard({"2233", //
               "1133"});
    touchCell(0, 0);
    touchCell(0, 0);
    const int scoreAfterPop = recorder.score;
    runFor(0.05);
    // 0.05 s into the pop the layer is still busy, so the group of 3s can be neither selected nor
    // popped.
    touchCell(2, 0);
    touchCell(2, 0);
    EXPECT_EQ(board->getSelection()->count(), 0u);
    EXPECT_EQ(recorder.score, scoreAfterPop);
    EXPECT_EQ(game->getStars()->count(), 6u);
    runFor(2.0);
    EXPECT_FALSE(board->isBusy());
    // The falling 2s leave "2233" on row 0, which still has moves.
    EXPECT_TRUE(recorder.named("no moves").empty());
}

TEST_F(SelectAndPop, ATouchLessThanACellOffTheLowerLeftEdgeCountsAsTheEdgeCell) {
    showBoard({"11", //
               "11"});
    const float cell = QVGameData::getCellSize();
    // Truncation towards 0 takes the strip left of and below the board as column or row 0.
    for (const Vec2& point : {Vec2(-0.5f * cell, 0.5f * cell), Vec2(0.5f * cell, -0.5f * cell),
                              Vec2(-0.9f * cell, -0.9f * cell), Vec2(-0.2f, 1.5f * cell)}) {
        board->clearSelection();
        board->onTouchCell(point);
        EXPECT_EQ(board->getSelection()->count(), 4u) << point.x << ", " << point.y;
    }
    // A second touch in the strip pops the group.
    board->onTouchCell(Vec2(-0.5f * cell, 0.5f * cell));
    EXPECT_EQ(game->getStars()->count(), 0u);
}

TEST_F(SelectAndPop, TouchesFartherOffTheBoardSelectNoCat) {
    showBoard({"11", //
               "11"});
    const float cell = QVGameData::getCellSize();
    // -1.5 cells truncates to -1 and 10.5 cells to 10, both cells off the board.
    for (const Vec2& point : {Vec2(-1.5f * cell, 0.5f * cell), Vec2(0.5f * cell, -1.5f * cell),
                              Vec2(10.5f * cell, 0.5f * cell), Vec2(0.5f * cell, 10.5f * cell)}) {
        board->onTouchCell(point);
        EXPECT_EQ(board->getSelection()->count(), 0u) << point.x << ", " << point.y;
    }
    EXPECT_TRUE(recorder.calls.empty());
    // Off the board is like an empty cell: a selection is cleared.
    touchCell(0, 0);
    board->onTouchCell(Vec2(-1.5f * cell, 0.5f * cell));
    EXPECT_EQ(board->getSelection()->count(), 0u);
}

TEST_F(SelectAndPop, ClearingTheBoardExplodesEveryEighthCat) {
    showBoard(std::vector<std::string>(10, "1234512345"));
    board->removeAllStars();
    EXPECT_EQ(board->getSprites()->count(), 0u);
    EXPECT_EQ(game->getStars()->count(), 100u) << "the model stays";
    int waiting = 0;
    for (Node* child : board->getChildren())
        waiting += dynamic_cast<StarSprite*>(child) != nullptr;
    // One in eight of 100 cats, rounded up, is 13 sprites waiting to burst.
    EXPECT_EQ(waiting, 13);
    runFor(0.3);
    waiting = 0;
    for (Node* child : board->getChildren())
        waiting += dynamic_cast<StarSprite*>(child) != nullptr;
    EXPECT_EQ(waiting, 0) << "the last one bursts 0.24 s in";
}

TEST_F(SelectAndPop, ClearingAFewCatsExplodesThemAll) {
    showBoard({"12345"});
    board->removeAllStars();
    int waiting = 0;
    for (Node* child : board->getChildren())
        waiting += dynamic_cast<StarSprite*>(child) != nullptr;
    // With five cats, all five are kept to burst, not one in eight.
    EXPECT_EQ(waiting, 5);
}

TEST_F(SelectAndPop, CatsDropInRowByRow) {
    setBoardPicture(game, std::vector<std::string>(10, "1234512345"));
    board = StarLayer::create(game);
    scene->addChild(board);
    const float windowHeight = director->getWinSize().height;
    // Before the drop, each sprite sits one window height above its cell centre.
    EXPECT_NEAR(spriteAt(3, 4)->getPositionY(), board->getCellCenter(3, 4).y + windowHeight, 0.01);
    const float landing = board->playEnterAnimation();
    // The fall time comes from d = a t² / 2 over the window height, so t = √(2d / a); landing adds
    // 0.9 s to it.
    const float fall = std::sqrt(2.0f * windowHeight / (2.25f / 1.6f * 2000.0f));
    EXPECT_NEAR(landing, 0.9f + fall, 1e-4);
    runFor(landing + 0.2);
    expectBoardConsistent();
}

} // namespace
