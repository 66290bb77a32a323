/*
 * Tests of the props on the play screen: rockets and bombs, the bomb's charge timing, the magic
 * fish with its colour picker and tutorial, the prop-mode mask and the bars' layout. PlayPropsTest
 * adds helpers that give the player fish, locate cells in world space, and reach the picker by
 * real taps on the bottom bar and a cat, so tests can mix layer callbacks with taps. Several tests
 * loop over cases on a fresh QVGameData each time, so counts and scores start from zero.
 */
#include <string>

#include "dialogs/guide/GuideToolsLayer.h"
#include "dialogs/pause/PauseLayer.h"
#include "dialogs/unlock/PropUnlockLayer.h"
#include "dialogs/widgets/PropSprite.h"
#include "game/board/BoardCalls.h"
#include "game/board/StarSprite.h"
#include "game/props/PropTable.h"
#include "game/records/PropData.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/bars/BottomLayer.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/picker/MagicStarLayer.h"
#include "screens/play/play_fixture.h"

USING_NS_CC;

namespace {

// PlayTest with helpers for reaching board cells and the magic fish.
class PlayPropsTest : public PlayTest {
protected:
    Vec2 cellInWorld(int column, int row) const {
        StarLayer* board = layer->getStarLayer();
        return board->convertToWorldSpace(board->getCellCenter(column, row));
    }

    // Unlocks the player's magic fish and sets its count, returning the record so tests can read
    // the count after spending.
    static PropData* ownMagicFish(int count) {
        PropData* fish = player()->getPropData(kPropMagicFish);
        fish->setPropState(PropData::kUnlocked);
        fish->setPropCount(count);
        return fish;
    }

    // By taps: the magic fish chosen in the bottom bar, then the cat at (0, 0) for the picker.
    BottomLayer* openPickerByTaps() {
        open(kOneBigGroup);
        untilReady();
        BottomLayer* bar = layer->getBottomLayer();
        tap(bar->getPropButton(kPropMagicFish));
        // Waits out prop mode's entry, with 0.05 s to spare, before the cat tap that opens the
        // picker.
        runFor(BottomLayer::kPropModeEnterTime + 0.05);
        tapCell(0, 0);
        return bar;
    }
};

TEST_F(PlayPropsTest, RocketsAndBombsCostOneAndScoreFivePerCat) {
    struct Case {
        int prop;
        int column;
        int row;
        int removed;
        float nudgeInCells = 0; // a touch less than a cell left of and below the board is (0, 0)
    };
    // Prop 3, the rocket, removes 10 cats at (5, 5); prop 4, the bomb, removes 9 at (5, 5) but 4
    // at the corner (0, 0), and a touch 0.9 cells left of and below (0, 0) still hits that cell.
    for (const Case& c : {Case{3, 5, 5, 10}, Case{4, 0, 0, 4}, Case{4, 5, 5, 9}, Case{4, 0, 0, 4, -0.9f}}) {
        SCOPED_TRACE(c.prop);
        game = QVGameData::create();
        player()->setCurrentGame(game);
        // Sets the count to exactly 2, so spending one leaves 1.
        player()->addPropCount(c.prop, 2 - player()->getPropCount(c.prop));
        open(kOneBigGroup);
        untilReady();
        const float nudge = c.nudgeInCells * QVGameData::getCellSize();
        const Vec2 touch = cellInWorld(c.column, c.row) + Vec2(nudge, nudge);
        if (c.prop == 3)
            layer->bottomSelectedRocketsTouche(touch);
        else
            layer->bottomSelectedBombsTouche(touch);
        EXPECT_TRUE(layer->getStarLayer()->isBusy());
        runFor(4.0);
        EXPECT_EQ(player()->getPropCount(c.prop), 1);
        // Five points per cat: the bomb's 9 cats give 45.
        EXPECT_EQ(game->getScore(), 5 * c.removed);
        EXPECT_EQ(game->getStars()->count(), 100u - c.removed);
        EXPECT_EQ(layer->getMaxGroupSize(), 0) << "prop removals are no groups";
    }
}

// The bomb's button counts it spent at the touch that sets it off, while the player's record is
// charged when it goes off 0.4 s later (a game ended in between keeps the bomb).
TEST_F(PlayPropsTest, TheBombsButtonCountsItSpentAtTheTouchTheRecordAtTheBlast) {
    struct Case {
        int owned;
        // The badge's number, or "+" for the gold sign of none left.
        const char* shown;
    };
    // What the button shows: "+" while the gold sign is visible, otherwise the visible badge's
    // text, otherwise "nothing".
    auto shownOn = [](const PropSprite* button) -> std::string {
        if (button->getGoldAdd() && button->getGoldAdd()->isVisible()) return "+";
        return button->getCountBadge() && button->getCountBadge()->isVisible()
                   ? button->getCountBadge()->getString()
                   : "nothing";
    };
    // Owning 2, the badge drops to 1 at the touch; owning 1, the button turns to the gold sign.
    for (const Case& c : {Case{2, "1"}, Case{1, "+"}}) {
        SCOPED_TRACE(c.owned);
        game = QVGameData::create();
        player()->setCurrentGame(game);
        PropData* bombs = player()->getPropData(kPropBomb);
        bombs->setPropState(PropData::kUnlocked);
        bombs->setDidShowUnlock(true);
        bombs->setPropCount(c.owned);
        open(kOneBigGroup);
        untilReady();
        PropSprite* button = layer->getBottomLayer()->getPropButton(kPropBomb);
        tap(button);
        runFor(BottomLayer::kPropModeEnterTime + 0.05);
        ASSERT_EQ(shownOn(button), std::to_string(c.owned));

        // The button shows the spent count from the touch on, while the record stays at the owned
        // count through the fuse and drops by one only after 0.5 s.
        tapCell(5, 5);
        EXPECT_EQ(shownOn(button), c.shown) << "at the touch";
        EXPECT_EQ(player()->getPropCount(kPropBomb), c.owned);
        runFor(0.3);
        EXPECT_EQ(shownOn(button), c.shown) << "during the fuse";
        EXPECT_EQ(player()->getPropCount(kPropBomb), c.owned) << "during the fuse";
        runFor(0.2);
        EXPECT_EQ(shownOn(button), c.shown) << "after the blast";
        EXPECT_EQ(player()->getPropCount(kPropBomb), c.owned - 1) << "charged with the blast";
        EXPECT_LT(game->getStars()->count(), 100u);
    }
}

TEST_F(PlayPropsTest, APropTouchOnAnEmptyCellDoesNothing) {
    player()->addPropCount(3, 2 - player()->getPropCount(3));
    open({"11"});
    untilReady();
    // The board has one row, so (5, 5) is empty, and none of the three props starts work or
    // spends.
    layer->bottomSelectedRocketsTouche(cellInWorld(5, 5));
    layer->bottomSelectedBombsTouche(cellInWorld(5, 5));
    layer->bottomSelectedShuffleTouche(cellInWorld(5, 5));
    EXPECT_FALSE(layer->getStarLayer()->isBusy());
    EXPECT_EQ(player()->getPropCount(3), 2);
}

TEST_F(PlayPropsTest, TheMagicFishRecoloursTheChosenCatForOneFish) {
    player()->addPropCount(1, 3 - player()->getPropCount(1));
    open(kOneBigGroup);
    untilReady();
    // The fish touch opens the picker; choosing colour 4 recolours (0, 0) from 1 to 4 and spends
    // one fish, taking the count from 3 to 2.
    layer->bottomSelectedMagicFishTouche(cellInWorld(0, 0));
    ASSERT_NE(layer->getMagicStarLayer(), nullptr);
    runFor(0.5);
    EXPECT_EQ(game->getStarAt(0, 0)->getStarValue(), 1);
    layer->magicStarLayerDidSelectColor(Vec2(0, 0), 4);
    runFor(2.0);
    EXPECT_EQ(game->getStarAt(0, 0)->getStarValue(), 4);
    EXPECT_EQ(player()->getPropCount(1), 2);
    EXPECT_EQ(layer->getMagicStarLayer(), nullptr) << "the picker went away";
    EXPECT_FALSE(layer->getStarLayer()->isBusy());
}

TEST_F(PlayPropsTest, TheMagicFishTutorialRecoloursItsCatForFree) {
    player()->addPropCount(1, 1 - player()->getPropCount(1));
    open(kOneBigGroup);
    untilReady();
    // The tutorial's fish is free: the count stays at 1 and the guide is recorded as done.
    layer->guideToolsShowMagicFishAction();
    ASSERT_NE(layer->getMagicStarLayer(), nullptr);
    EXPECT_TRUE(layer->getMagicStarLayer()->isGuideMode());
    runFor(0.5);
    EXPECT_NE(layer->getChildByTag(GuideToolsLayer::kTag), nullptr) << "the second step";
    layer->guideToolsFinishMagicFishAction();
    runFor(3.0);
    EXPECT_EQ(game->getStarAt(5, 3)->getStarValue(), 1);
    EXPECT_EQ(player()->getPropCount(1), 1);
    EXPECT_TRUE(player()->isMagicFishGuideDone());
}

TEST_F(PlayPropsTest, TappingTheSelectedFishAgainTakesItBackWithThePicker) {
    // Tapped while the picker pops in and once it stands open.
    for (const double pickerAge : {0.1, 0.6}) {
        SCOPED_TRACE(pickerAge);
        game = QVGameData::create();
        player()->setCurrentGame(game);
        PropData* fish = ownMagicFish(2);
        BottomLayer* bar = openPickerByTaps();
        ASSERT_NE(layer->getMagicStarLayer(), nullptr);
        runFor(pickerAge);

        tap(bar->getPropCopy(kPropMagicFish));
        runFor(0.5);
        EXPECT_EQ(layer->getMagicStarLayer(), nullptr) << "the picker went away";
        EXPECT_EQ(fish->getPropCount(), 2) << "no fish spent";
        EXPECT_EQ(game->getStarAt(0, 0)->getStarValue(), 1);
        EXPECT_EQ(bar->getPropCopy(kPropMagicFish), nullptr) << "prop mode ended";
        EXPECT_FALSE(bar->getPropButton(kPropMagicFish)->isPropSelected());
        EXPECT_EQ(layer->getStarLayer()->getSprites()->count(), 100u);
        // Every cat is back to white, so no cat keeps a tint.
        for (const auto& [key, sprite] : board::entriesOf(layer->getStarLayer()->getSprites()))
            EXPECT_EQ(sprite->getColor(), Color3B::WHITE) << key;
    }
}

TEST_F(PlayPropsTest, ThePickerStillSwallowsTheOtherBarButtonsAndTheTutorialsFish) {
    ownMagicFish(1);
    BottomLayer* bar = openPickerByTaps();
    runFor(0.5);
    // The bomb button and the back key are swallowed while the picker is up, so neither a buy
    // dialog nor the pause dialog opens.
    tap(bar->getPropButton(kPropBomb));
    pressBack();
    runFor(0.5);
    EXPECT_NE(layer->getMagicStarLayer(), nullptr) << "only the selected fish gets through";
    EXPECT_EQ(layer->getChildByTag(BuyToolsLayer::kTag), nullptr);
    EXPECT_EQ(layer->getChildByTag(PauseLayer::kTag), nullptr);

    // Choosing a colour closes the first picker, so the tutorial opens its own.
    layer->magicStarLayerDidSelectColor(Vec2(0, 0), 4);
    runFor(1.0);
    layer->guideToolsShowMagicFishAction();
    runFor(0.5);
    // With the lesson's panel gone only the fish copy could cancel.
    auto* lesson = dynamic_cast<GuideToolsLayer*>(layer->getChildByTag(GuideToolsLayer::kTag));
    ASSERT_NE(lesson, nullptr);
    lesson->dismiss();
    runFor(0.5);
    ASSERT_NE(bar->getPropCopy(kPropMagicFish), nullptr);
    tap(bar->getPropCopy(kPropMagicFish));
    runFor(0.5);
    EXPECT_NE(layer->getMagicStarLayer(), nullptr) << "the tutorial's fish cannot be taken back";
}

TEST_F(PlayPropsTest, TheMagicFishLessonWithoutItsCatLeavesTheBoardPlayable) {
    // nextStage(1) takes the game to stage 2, where the unlock notice shows.
    game->nextStage(1); // the magic fish unlocks at stage 2
    PropData* fish = player()->getPropData(kPropMagicFish);
    fish->setDidShowUnlock(false);
    fish->setPropCount(1);
    // Three rows: the lesson's cell (5, 3) is empty.
    open({"2424242424", //
          "3535353535", //
          "1145345345"});
    untilReady();
    EXPECT_TRUE(layer->isUnlockPending());
    auto* notice = dynamic_cast<PropUnlockLayer*>(layer->getChildByTag(PropUnlockLayer::kTag));
    ASSERT_NE(notice, nullptr);
    runFor(1.0);
    tap(notice->getCollectButton());
    // Each lesson step waits its show time plus 0.5 s; with cell (5, 3) empty, no picker opens.
    for (const int lessonStep : {1, 2}) {
        runFor(0.5 + GuideToolsLayer::kShowTime);
        auto* lesson = dynamic_cast<GuideToolsLayer*>(layer->getChildByTag(GuideToolsLayer::kTag));
        ASSERT_NE(lesson, nullptr) << lessonStep;
        EXPECT_EQ(layer->getMagicStarLayer(), nullptr) << "no cat to recolour";
        tap(lesson->getButton());
    }
    runFor(1.0);
    // After the lesson the fish is unspent, and the board, the bar, touches and the back key all
    // work again.
    EXPECT_TRUE(player()->isMagicFishGuideDone());
    EXPECT_EQ(fish->getPropCount(), 1);
    EXPECT_FALSE(layer->getStarLayer()->isBusy());
    EXPECT_FALSE(layer->isUnlockPending());
    EXPECT_FALSE(layer->getBottomLayer()->isButtonsDisabled());
    // Row 0 is the last string, whose leading 11 forms the pair selected at (0, 0).
    tapCell(0, 0);
    EXPECT_EQ(layer->getStarLayer()->getSelection()->count(), 2u);
    pressBack();
    EXPECT_NE(layer->getChildByTag(PauseLayer::kTag), nullptr);
}

TEST_F(PlayPropsTest, WhileTheScreenLeavesThePickerKeepsTheFishTapToo) {
    ownMagicFish(1);
    BottomLayer* bar = openPickerByTaps();
    runFor(0.5);
    // Once the screen is leaving, the fish copy's tap is ignored, so prop mode and the picker
    // stay.
    layer->leaveToMenu();
    ASSERT_TRUE(layer->isLeaving());
    tap(bar->getPropCopy(kPropMagicFish));
    runFor(0.5);
    EXPECT_NE(bar->getPropCopy(kPropMagicFish), nullptr) << "prop mode stays";
    EXPECT_NE(layer->getMagicStarLayer(), nullptr);
}

TEST_F(PlayPropsTest, PropModeDimsTheScreenOnlyWhileItLasts) {
    open(kOneBigGroup);
    layer->bottomDidEnterPropMode();
    LayerColor* mask = layer->getPropModeMask();
    ASSERT_NE(mask, nullptr);
    // Retained so the mask can still be checked after the layer lets it go.
    mask->retain();
    // A second entry reuses the same mask.
    layer->bottomDidEnterPropMode();
    EXPECT_EQ(layer->getPropModeMask(), mask);
    runFor(0.4);
    EXPECT_EQ(mask->getOpacity(), 180);
    // Exiting clears the layer's pointer at once; the mask leaves its parent within 0.3 s.
    layer->bottomDidExitPropMode();
    EXPECT_EQ(layer->getPropModeMask(), nullptr);
    runFor(0.3);
    EXPECT_EQ(mask->getParent(), nullptr);
    mask->release();
}

TEST_F(PlayPropsTest, TheBarsShowTheSelectionAndTakeTheirPlacesOnEntering) {
    open(kOneBigGroup);
    TopInfoLayer* top = layer->getTopInfoLayer();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(layer->getBottomLayer(), nullptr);
    untilReady();
    const Size window = director->getWinSize();
    // The top bar is centred half its height below the window's top edge.
    EXPECT_NEAR(top->getPositionY(), window.height - top->getContentSize().height / 2, 0.5);
    tapCell(4, 2);
    step();
    ASSERT_NE(top->getSelectionText(), nullptr);
    // One tap on (4, 2) selects the 11-cat group, and the bar shows its 605 points, 5·11·11.
    EXPECT_NE(top->getSelectionText()->getString().find("605"), std::string::npos);
}

} // namespace
