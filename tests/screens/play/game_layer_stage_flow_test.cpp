/*
 * Checks the play screen's stage flow. Tests call GameLayer's stage-end, pop, replay and leave
 * entry points directly on boards drawn as pictures, then step frames to watch banners, labels and
 * the return to the main menu. The table-driven tests rebuild the game with QVGameData::create and
 * setCurrentGame before each open, so their cases share only the player record. advanceTo moves a
 * fresh game forward one stage at a time before the screen opens.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "dialogs/widgets/ScoreLabel.h"
#include "game/records/PlayOn.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/play/play_fixture.h"

USING_NS_CC;
using ::testing::ElementsAre;

namespace {

// Ten cats and no group: no move, no bonus.
const std::vector<std::string> kTenLoners = {"1212121212"};
// Two cats and no group: the bonus is 2000 - 20 * 4.
const std::vector<std::string> kTwoLoners = {"12"};

// Calls nextStage(1) until the stage is reached; a game already at or past it is left alone.
void advanceTo(QVGameData* game, int stage) {
    while (game->getStage() < stage)
        game->nextStage(1);
}

TEST_F(PlayTest, TheStageEndDecidesByTheTargetWithTheBonusCounted) {
    struct Case {
        int score;
        std::vector<std::string> board;
        bool cleared;
        int shortfall;
        bool nearMiss;
    };
    // Stage 1's target is 1000. A score of 1000 clears, and 999 falls 1 short as a near miss. With
    // ten loners, 0 falls 1000 short; with two loners, 0 clears on the 1920 bonus alone.
    const Case cases[] = {
        {1000, kTenLoners, true, 0, false},
        {999, kTenLoners, false, 1, true},
        {0, kTwoLoners, true, 0, false}, // only the bonus reaches the target
        {0, kTenLoners, false, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        game = QVGameData::create();
        player()->setCurrentGame(game);
        player()->setHighLevel(1);
        player()->setHighScore(0);
        game->setScore(c.score);
        open(c.board);
        // Called directly, as the board does when no move is left.
        layer->starLayerNoMoreMoves();
        EXPECT_EQ(game->isGameOver(), !c.cleared);
        // A clear moves the game to stage 2 and a loss keeps stage 1; either way, the current and
        // high levels follow the stage.
        EXPECT_EQ(game->getStage(), c.cleared ? 2 : 1);
        EXPECT_EQ(player()->getCurLevel(), game->getStage());
        EXPECT_EQ(player()->getHighLevel(), game->getStage());
        EXPECT_EQ(layer->getShortfall(), c.shortfall);
        EXPECT_EQ(layer->isNearMiss(), c.nearMiss);
        EXPECT_FALSE(game->isStageCleared()) << "the stage-cleared moment belongs to the pops";
        if (c.cleared) {
            EXPECT_EQ(layer->getLastStageScore(), game->getScore());
            EXPECT_EQ(game->getStageBeginScore(), game->getScore()) << "the next stage starts from here";
        }
        EXPECT_EQ(player()->getHighScore(), game->getScore());
    }
}

// The last pair popped leaves no cat: 20 points and the full bonus of 2000 beat the best of 1500.
TEST_F(PlayTest, TheBestRisesWithTheScoreCountingPastItNeverAhead) {
    // The score is 500, plus 20 for the pair, plus the full 2000 bonus, making 2520, which is past
    // the best of 1500.
    player()->setHighScore(1500);
    game->setScore(500);
    open({"11"});
    untilReady();
    tapCell(0, 0);
    tapCell(0, 0);
    const TopInfoLayer* bar = layer->getTopInfoLayer();
    auto shown = [](const quoveras::QVLabelSpriteFrame* label) { return std::stoi(label->getString()); };
    int ahead = 0;
    // Runs up to 15 seconds, stopping once the score label reads 2520. On every frame the best
    // shown must be the old 1500 until the score label passes it, and then equal to the score
    // label.
    for (int i = 0; i < 15 * 60 && shown(bar->getScoreLabel()) < 2520; ++i) {
        step();
        ahead += shown(bar->getHighScoreLabel()) != std::max(1500, shown(bar->getScoreLabel())) ? 1 : 0;
    }
    EXPECT_EQ(ahead, 0) << "frames whose best was not the old best or the score counted past it";
    EXPECT_EQ(game->getScore(), 2520);
    EXPECT_EQ(player()->getHighScore(), 2520);
    EXPECT_EQ(shown(bar->getScoreLabel()), 2520);
    EXPECT_EQ(shown(bar->getHighScoreLabel()), 2520);
}

TEST_F(PlayTest, EveryFifthStageCleardOpensANewMysteryBox) {
    struct Case {
        int stage;
        int levelBefore;
        int levelAfter;
        bool newBox;
    };
    // Stage 5 moves the box level from 5 to 6 and gains a new box. Stage 6 moves it to 7 without
    // one.
    for (const Case& c : {Case{5, 5, 6, true}, Case{6, 6, 7, false}}) {
        SCOPED_TRACE(c.stage);
        game = QVGameData::create();
        advanceTo(game, c.stage);
        // A score equal to the target turns the stage end into a clear.
        game->setScore(game->getCurrentTargetScore());
        player()->setCurrentGame(game);
        player()->setLevelForMysteryBox(c.levelBefore);
        player()->setDidGainMysteryBox(true);
        player()->setNeedCheckMysteryBox(false);
        open(kTenLoners);
        layer->starLayerNoMoreMoves();
        EXPECT_EQ(player()->getLevelForMysteryBox(), c.levelAfter);
        EXPECT_EQ(player()->getDidGainMysteryBox(), !c.newBox);
    }
}

TEST_F(PlayTest, TheTargetReachedByAPopMarksTheStageClearedOnce) {
    open(kOneBigGroup);
    // The first call leaves 980 of 1000, and the pair's 20 then reaches the target exactly.
    layer->starLayerDidEliminateStars(14, false);
    EXPECT_FALSE(game->isStageCleared()) << "980 of 1000";
    layer->starLayerDidEliminateStars(2, false);
    EXPECT_TRUE(game->isStageCleared());
    EXPECT_EQ(game->getScore(), 1000);
}

TEST_F(PlayTest, AContinuedGameOpensOnItsStageWithItsScore) {
    advanceTo(game, 4);
    game->setScore(4321);
    open(kOneBigGroup);
    // One second in, the banner still shows the stage and its target, and the board is still busy.
    runFor(1.0);
    EXPECT_THAT(
        labelTexts(),
        ElementsAre("Stage 4 ", "Target: " + std::to_string(game->getCurrentTargetScore()) + " points"));
    EXPECT_EQ(player()->getCurLevel(), 4);
    EXPECT_TRUE(layer->getStarLayer()->isBusy()) << "the banner runs first";
    untilReady();
    EXPECT_TRUE(labelTexts().empty());
    EXPECT_EQ(game->getScore(), 4321);
}

TEST_F(PlayTest, TheNextStageGetsANewBoardAndItsBanner) {
    game->setScore(1000);
    open(kTenLoners);
    StarLayer* oldBoard = layer->getStarLayer();
    // Retained so the old board survives removal and its parent can still be checked afterwards.
    oldBoard->retain();
    const Vec2 position = oldBoard->getPosition();
    layer->starLayerNoMoreMoves();
    // Stage 1 is cleared with 1000, and 0.2 s later the new board sits in the old one's place.
    layer->alertLayerGotoNextGameAction();
    runFor(0.2);
    StarLayer* board = layer->getStarLayer();
    EXPECT_EQ(oldBoard->getParent(), nullptr);
    oldBoard->release();
    ASSERT_NE(board, oldBoard);
    EXPECT_EQ(board->getPosition(), position);
    EXPECT_EQ(board->getSprites()->count(), game->getStars()->count());
    EXPECT_TRUE(board->isBusy());
    untilReady();
    EXPECT_EQ(game->getStage(), 2);
}

TEST_F(PlayTest, AReplayGoesBackToTheStagesBeginningScoreAndChargesOnlyAfterTheFreePlayOn) {
    struct Case {
        bool didPlayOn;
        bool pay;
        int goldAfter;
    };
    // The first play-on is free, keeping 100 gold. After that, a gold play-on of 30 leaves 70, and
    // a video play-on leaves 100.
    for (const Case& c : {Case{false, true, 100}, Case{true, true, 70}, Case{true, false, 100}}) {
        game = QVGameData::create();
        game->setScore(200);
        game->saveStageBeginScore();
        game->setScore(900);
        player()->setCurrentGame(game);
        player()->addGold(100 - player()->getGold());
        player()->setDidPlayOnGame(c.didPlayOn);
        open(kTenLoners);
        StarLayer* oldBoard = layer->getStarLayer();
        oldBoard->retain();
        layer->starLayerNoMoreMoves();
        if (c.pay)
            PlayOn::withGold(*game, 30);
        else
            PlayOn::withVideo(*game);
        layer->replayStageWithNewBoard();
        EXPECT_EQ(player()->getGold(), c.goldAfter);
        // 200 is the beginning score saved before 900 was set, and the replay returns to it.
        EXPECT_EQ(game->getScore(), 200);
        EXPECT_FALSE(game->isGameOver());
        EXPECT_NE(layer->getStarLayer(), oldBoard);
        EXPECT_EQ(oldBoard->getParent(), nullptr);
        oldBoard->release();
        // A new board is full at 100 cells, not the ten of the picture.
        EXPECT_EQ(layer->getStarLayer()->getSprites()->count(), 100u);
        EXPECT_EQ(layer->getShortfall(), 0);
    }
}

TEST_F(PlayTest, AReplayDuringAPlayOnLeavesTheBannerToTheBonus) {
    open(kTenLoners);
    // Runs past the opening banner, so any label seen later comes from a replay.
    runFor(GameLayer::kBannerTime + 0.1);
    game->setPlayingOn(true);
    layer->replayStageWithNewBoard();
    runFor(0.5);
    EXPECT_TRUE(labelTexts().empty());
    game->setPlayingOn(false);
    layer->replayStageWithNewBoard();
    runFor(0.5);
    EXPECT_EQ(labelTexts().size(), 2u);
}

TEST_F(PlayTest, GameOverSavesTheGameIntoTheHistoryThenLeaves) {
    game->setScore(300);
    open(kTenLoners);
    layer->starLayerNoMoreMoves();
    ASSERT_TRUE(game->isGameOver());
    layer->alertLayerGameOverAction();
    EXPECT_TRUE(player()->getHistoryRecordArray()->containsObject(game));
    // The game-over action puts the game in the history and writes the file at once.
    EXPECT_TRUE(std::filesystem::exists(DataSource::getFilePath()));
    EXPECT_TRUE(layer->getStarLayer()->isBusy());
    EXPECT_EQ(spritesShowing("GameText/GameOver.png"), 1);
    // After 4.1 s the board is cleared away with the game-over text still on; 0.8 s more brings
    // the main menu.
    runFor(4.1);
    EXPECT_EQ(layer->getStarLayer(), nullptr);
    EXPECT_TRUE(layer->isLeaving());
    EXPECT_FALSE(mainMenuShowing());
    runFor(0.8);
    EXPECT_TRUE(mainMenuShowing());
}

TEST_F(PlayTest, LeavingWaitsForAnIdleBoardThenKeepsTheGame) {
    game->setScore(700);
    open(kOneBigGroup);
    // The first call is refused while the banner runs. Once the board is idle, leaving stores 700
    // as the best and keeps the game unfinished in the player's record.
    layer->leaveToMenu();
    EXPECT_FALSE(layer->isLeaving()) << "the board is busy with the banner";
    untilReady();
    layer->leaveToMenu();
    EXPECT_TRUE(layer->isLeaving());
    EXPECT_EQ(player()->getHighScore(), 700);
    EXPECT_TRUE(layer->getStarLayer()->isBusy());
    // The menu appears between 2.7 s and 2.9 s.
    runFor(2.7);
    EXPECT_FALSE(mainMenuShowing());
    runFor(0.2);
    EXPECT_TRUE(mainMenuShowing());
    EXPECT_EQ(player()->getCurrentGame(), game);
    EXPECT_FALSE(game->isGameOver());
}

TEST_F(PlayTest, TheGiftBoxIsOfferedFromStageThreeOncePerStageWithinTheDailyLimit) {
    struct Case {
        const char* what;
        int stage;
        int openedToday;
        bool shownBefore;
        bool offered;
    };
    // Stage 2 is too early. 25 opened today is the limit while 24 still allows one, and an offer
    // already shown in the stage blocks another.
    const Case cases[] = {
        {"stage 2", 2, 0, false, false},
        {"25 opened today", 3, 25, false, false},
        {"shown in this stage", 3, 0, true, false},
        {"stage 3", 3, 24, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = QVGameData::create();
        advanceTo(game, c.stage);
        game->setDidShowGiftBox(c.shownBefore);
        player()->setCurrentGame(game);
        player()->scheduleNextDailyReset();
        player()->setOpenGiftBoxCount(c.openedToday);
        player()->setDidGuideGiftBox(true);
        open(kOneBigGroup);
        layer->scheduleGiftBoxOffer();
        EXPECT_EQ(layer->isGiftBoxOfferPending(), c.offered);
        if (!c.offered) continue;
        // The offer shows between 14.9 s and 15.1 s, stays pending for up to 7 s more and then
        // lapses. A second schedule in the same stage is refused.
        runFor(14.9);
        EXPECT_FALSE(game->getDidShowGiftBox());
        runFor(0.2);
        EXPECT_TRUE(game->getDidShowGiftBox());
        EXPECT_TRUE(layer->isGiftBoxOfferPending());
        runFor(7.0);
        EXPECT_FALSE(layer->isGiftBoxOfferPending());
        layer->scheduleGiftBoxOffer();
        EXPECT_FALSE(layer->isGiftBoxOfferPending()) << "once per stage";
    }
}

} // namespace
