/*
 * Tests of how the play screen answers board events: the score and group statistics kept for each
 * removal, the praise image chosen by group size, the score popup of a prop removal, and touches
 * on and beside the board. Each test opens a board through the PlayTest fixture, drives the
 * layer's callbacks or taps, and then reads the score, counters and children.
 */
#include "game/board/StarSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/play/play_fixture.h"

USING_NS_CC;

namespace {

TEST_F(PlayTest, RemovalsScoreAndOnlyTouchGroupsCountInTheStatistics) {
    struct Case {
        int count;
        bool byProp;
        int points;
        int small;
        int big;
    };
    // A touch group of n cats scores 5·n·n (3 → 45, 8 → 320, 10 → 500) and a prop removal scores 5
    // per cat (10 → 50); only touch groups are counted, 3 as small and 8 or 10 as big, while 4 and
    // 7 count as neither.
    const Case cases[] = {
        {10, true, 50, 0, 0}, {10, false, 500, 0, 1}, {3, false, 45, 1, 0},
        {4, false, 80, 0, 0}, {7, false, 245, 0, 0},  {8, false, 320, 0, 1},
    };
    open(kOneBigGroup);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.byProp ? " by prop" : " by touch"));
        const int before = game->getScore();
        const int small = layer->getSmallGroupCount();
        const int big = layer->getBigGroupCount();
        layer->starLayerDidEliminateStars(c.count, c.byProp);
        EXPECT_EQ(game->getScore() - before, c.points);
        EXPECT_EQ(layer->getSmallGroupCount() - small, c.small);
        EXPECT_EQ(layer->getBigGroupCount() - big, c.big);
    }
    EXPECT_EQ(layer->getMaxGroupSize(), 10);
}

TEST_F(PlayTest, BigGroupsArePraisedByTheirSize) {
    struct Case {
        int count;
        const char* image;
    };
    // Praise starts at 8; each case reopens the board so that no earlier image is still showing.
    const Case cases[] = {{7, nullptr},
                          {8, "GameText/Good.png"},
                          {12, "GameText/Cool.png"},
                          {16, "GameText/Excellent.png"},
                          {20, "GameText/Fantastic.png"}};
    const char* images[] = {"GameText/Good.png", "GameText/Cool.png", "GameText/Excellent.png",
                            "GameText/Fantastic.png"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        open(kOneBigGroup);
        layer->showPraise(c.count);
        for (const char* image : images)
            EXPECT_EQ(spritesShowing(image), c.image && std::string(c.image) == image ? 1 : 0) << image;
    }
}

TEST_F(PlayTest, APropRemovalPopsItsScoreWithoutPraise) {
    open(kOneBigGroup);
    untilReady();
    StarSprite* last = static_cast<StarSprite*>(layer->getStarLayer()->getSprites()->objectForKey("4_2"));
    // Ten cats removed by prop pop "50", five per cat, and no praise, though ten would earn praise
    // by touch.
    layer->starLayerShowEliminateScore(10, last, true);
    std::vector<std::string> popups;
    for (Node* child : layer->getChildren()) {
        if (auto* label = dynamic_cast<quoveras::QVLabelSpriteFrame*>(child))
            popups.push_back(label->getString());
    }
    EXPECT_EQ(popups, std::vector<std::string>{"50"});
    EXPECT_EQ(spritesShowing("GameText/Fantastic.png") + spritesShowing("GameText/Good.png"), 0);
    runFor(1.8);
    popups.clear();
    for (Node* child : layer->getChildren()) {
        if (dynamic_cast<quoveras::QVLabelSpriteFrame*>(child)) popups.push_back("left");
    }
    EXPECT_TRUE(popups.empty()) << "the popup goes away";
}

TEST_F(PlayTest, ATouchInTheStripLeftOfTheBoardPlaysColumnZero) {
    open({"13", //
          "12"});
    untilReady();
    StarLayer* board = layer->getStarLayer();
    // x = -1 lies just left of column 0 at row 0's height; column 0 holds the pair of 1s, so the
    // first tap selects it and the second pops it for 5·2·2 = 20.
    const Vec2 leftOfRowZero = board->convertToWorldSpace(Vec2(-1.0f, board->getCellCenter(0, 0).y));
    ASSERT_GE(leftOfRowZero.x, 0.0f) << "the strip is on the screen";
    tap(leftOfRowZero);
    EXPECT_EQ(board->getSelection()->count(), 2u);
    runFor(0.3);
    tap(leftOfRowZero);
    EXPECT_EQ(game->getStars()->count(), 2u) << "the pair of column 0 popped";
    EXPECT_EQ(game->getScore(), 20);
}

TEST_F(PlayTest, TouchesOnTheScreenPlayTheBoard) {
    open(kOneBigGroup);
    untilReady();
    for (int touch = 0; touch < 2; ++touch) {
        tapCell(4, 2);
        runFor(0.3);
    }
    runFor(4.0);
    // 605 = 5·11·11: the first tap selects the 11-cat group at (4, 2) and the second removes it.
    EXPECT_EQ(game->getScore(), 605);
    EXPECT_EQ(layer->getMaxGroupSize(), 11);
    EXPECT_EQ(layer->getBigGroupCount(), 1);
    EXPECT_FALSE(layer->getStarLayer()->isBusy());
}

} // namespace
