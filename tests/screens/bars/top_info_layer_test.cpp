/*
 * Tests the bar at the top of the game screen: the numbers it shows, its gold, gift and mystery
 * box buttons, the preview of points for a selection, and the bonus texts and badge at a stage's
 * end. showBar creates the bar for the fixture's game, hooks a recording delegate to it, places it
 * centred along the top of the design size and runs one frame. Tests then change the user or game
 * record and call the bar's refresh or show methods. They read its labels and buttons and tap
 * buttons at their world positions, so delegate calls can be compared as strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/widgets/ScoreLabel.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/bars/TopInfoLayerDelegate.h"
#include "screens/bars/bars_fixture.h"

USING_NS_CC;

namespace {

class RecordingTopDelegate : public TopInfoLayerDelegate {
public:
    void topInfoGoldAction() override { calls.push_back("gold"); }
    void topInfoGiftBoxAction() override { calls.push_back("gift"); }
    void topInfoMysteryBoxAction() override { calls.push_back("mystery"); }
    void topInfoMysteryBoxLockAction() override { calls.push_back("lock"); }
    std::vector<std::string> calls;
};

class TopInfoLayerTest : public BarsTest {
protected:
    TopInfoLayer* showBar() {
        bar = TopInfoLayer::create(game);
        bar->setDelegate(&recorder);
        // The bar is centred on its position, so placing it half its height below the top puts its
        // top edge on the window's top.
        bar->setPosition(Vec2(design.width / 2, design.height - bar->getContentSize().height / 2));
        scene->addChild(bar, 7);
        // One frame, so the bar's first update has run before the tests read it.
        step();
        return bar;
    }
    // A node's position is in its parent's space, so it goes through the parent to world space
    // before a tap.
    static Vec2 worldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

    TopInfoLayer* bar = nullptr;
    RecordingTopDelegate recorder;
};

} // namespace

TEST_F(TopInfoLayerTest, ShowsTheNumbersOfTheGameAndThePlayer) {
    user()->setHighScore(4321);
    // Adding the difference sets the gold to exactly 57, whatever the user held before.
    user()->addGold(57 - user()->getGold());
    game->setScore(1500);
    showBar();
    EXPECT_NEAR(bar->getContentSize().height, 125, 0.01f);
    EXPECT_EQ(bar->getHighScoreLabel()->getString(), "4321");
    EXPECT_EQ(bar->getStageLabel()->getString(), "1");
    EXPECT_EQ(bar->getTargetLabel()->getString(), "1000");
    EXPECT_EQ(bar->getGoldLabel()->getString(), "57");
    EXPECT_EQ(bar->getScoreLabel()->getString(), "1500");
    EXPECT_EQ(bar->getStageClearBadge(), nullptr);

    tap(worldOf(bar->getGoldButton()));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"gold"}));
    // After disableButtons the same tap reaches no delegate.
    bar->disableButtons();
    tap(worldOf(bar->getGoldButton()));
    EXPECT_EQ(recorder.calls.size(), 1u);

    user()->addGold(10);
    bar->refreshGold();
    EXPECT_EQ(bar->getGoldLabel()->getString(), "67");
}

TEST_F(TopInfoLayerTest, GoldOfAnyLengthKeepsBetweenThePlusAndTheButtonsEnd) {
    showBar();
    MenuItemNormalSprite* button = bar->getGoldButton();
    Node* plus = nullptr;
    SpriteFrame* plusFrame =
        SpriteFrameCache::getInstance()->getSpriteFrameByName("CommonResource/goldAdd.png");
    // The plus is the sprite on the button's normal image whose frame is the gold plus frame.
    for (Node* child : button->getNormalImage()->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && sprite->getSpriteFrame() == plusFrame)
            plus = child;
    ASSERT_NE(plus, nullptr);
    // 1280 fits at full scale. A ten-digit count is drawn smaller, yet it must still sit right of
    // the plus and inside the button.
    for (int gold : {1280, 1000000000}) {
        user()->addGold(gold - user()->getGold());
        bar->refreshGold();
        const Rect digits = bar->getGoldLabel()->getBoundingBox();
        EXPECT_GT(digits.getMinX(), plus->getBoundingBox().getMaxX()) << gold;
        EXPECT_LT(digits.getMaxX(), button->getContentSize().width) << gold;
        EXPECT_EQ(bar->getGoldLabel()->getScale() == 1.0f, gold == 1280)
            << "only a long count is set smaller";
    }
}

TEST_F(TopInfoLayerTest, ContinuedClearedGameShowsTheSmallBadgeAtOnce) {
    // A game that is already cleared shows the badge at its final 0.3 scale as soon as the bar is
    // made.
    game->setStageCleared(true);
    showBar();
    ASSERT_NE(bar->getStageClearBadge(), nullptr);
    EXPECT_FLOAT_EQ(bar->getStageClearBadge()->getScale(), 0.3f);
}

TEST_F(TopInfoLayerTest, ScoreCountsTowardsTheGameScore) {
    showBar();
    game->setScore(125);
    // An animated refresh starts from 0 and reaches 125 within 5 s. A refresh without animation
    // shows the score at once.
    bar->refreshScore(true);
    EXPECT_EQ(bar->getScoreLabel()->getString(), "0");
    runFor(5.0);
    EXPECT_EQ(bar->getScoreLabel()->getString(), "125");
    game->setScore(40);
    bar->refreshScore(false);
    EXPECT_EQ(bar->getScoreLabel()->getString(), "40");
}

TEST_F(TopInfoLayerTest, SelectionPreviewGrowsFasterInOneTapMode) {
    showBar();
    for (bool oneTap : {false, true}) {
        DataSource::getInstance()->getAppSetting()->setOneClicked(oneTap);
        // The text sits at −18.75 in the bar's space and grows to full scale. In one-tap mode it
        // is full size after 0.12 s; otherwise it is still growing.
        bar->showSelectionPoints(5);
        LabelTTF* preview = bar->getSelectionText();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->getString(), "5 cats = 125 points");
        EXPECT_NEAR(preview->getPositionY(), -18.75f, 0.01f);
        runFor(0.12);
        if (oneTap)
            EXPECT_FLOAT_EQ(preview->getScale(), 1.0f);
        else
            EXPECT_LT(preview->getScale(), 1.0f);
    }
    // After 4.2 s more the preview has removed itself.
    runFor(4.2);
    EXPECT_EQ(bar->getSelectionText(), nullptr) << "gone 4 s after it grew";
}

// On a short window the bar comes close to the board: the preview rises to stay above the floor the
// board sets, and keeps its place where there is room.
TEST_F(TopInfoLayerTest, SelectionPreviewStaysAboveTheFloor) {
    showBar();
    const float barBottom = design.height - bar->getContentSize().height;
    struct Case {
        float floorBelowBar;
        float previewBelowBar;
    };
    // With the floor 200 or 40 below the bar, the preview keeps its place 18.75 below. With a
    // nearer floor its centre sits 12.5 above the floor: a floor 25 below gives 12.5, and a floor
    // 10 below puts it 2.5 above the bar's bottom.
    for (const Case& c : {Case{200, 18.75f}, Case{40, 18.75f}, Case{25, 25 - 12.5f}, Case{10, 10 - 12.5f}}) {
        SCOPED_TRACE(c.floorBelowBar);
        bar->setSelectionPointsFloor(barBottom - c.floorBelowBar);
        bar->showSelectionPoints(8);
        LabelTTF* preview = bar->getSelectionText();
        ASSERT_NE(preview, nullptr);
        EXPECT_NEAR(barBottom - worldOf(preview).y, c.previewBelowBar, 0.01f);
        // The text's lower edge, its centre minus half its font size, stays on or above the floor.
        EXPECT_GE(worldOf(preview).y - preview->getFontSize() / 2, barBottom - c.floorBelowBar - 0.01f);
    }
}

TEST_F(TopInfoLayerTest, RemainingCatTextsByCount) {
    showBar();
    // Counts of 0 and 1 end with an exclamation mark, while larger counts do not. The bonus text
    // reads 2000 in every case.
    struct Case {
        int remaining;
        std::string text;
    } cases[] = {{0, "Cats left: 0!"}, {1, "Cats left: 1!"}, {5, "Cats left: 5"}};
    for (const Case& c : cases) {
        bar->showRemainingBonus(c.remaining);
        EXPECT_EQ(bar->getBonusText()->getString(), "Bonus 2000");
        EXPECT_EQ(bar->getRemainText()->getString(), c.text);
    }
    // updateRemainingBonus rewrites only the bonus number, down to 0.
    bar->updateRemainingBonus(1980);
    EXPECT_EQ(bar->getBonusText()->getString(), "Bonus 1980");
    bar->updateRemainingBonus(0);
    EXPECT_EQ(bar->getBonusText()->getString(), "Bonus 0");
}

TEST_F(TopInfoLayerTest, CountInTimesAndTheScoreAfterIt) {
    showBar();
    // Each case checks how long the count-in takes. Play-on cases use countInPlayOnBonus and the
    // others countInRemainingBonus: 300 remaining gives 2.6 s, and 9999 on play-on gives 21.998 s.
    struct Case {
        int bonus;
        bool playOn;
        float seconds;
    } cases[] = {{300, false, 2.6f}, {100, false, 2.5f},  {2000, false, 6.0f},
                 {600, true, 3.2f},  {10000, true, 3.0f}, {9999, true, 21.998f}};
    for (const Case& c : cases) {
        bar->showRemainingBonus(3);
        bar->showPlayOnBonus(c.bonus, Vec2(240, 400));
        const float seconds =
            c.playOn ? bar->countInPlayOnBonus(c.bonus) : bar->countInRemainingBonus(c.bonus);
        EXPECT_NEAR(seconds, c.seconds, 1e-3) << c.bonus;
        // Stops the score label's actions so that one case's count-in does not run on into the
        // next.
        bar->getScoreLabel()->stopAllActions();
    }
    game->setScore(700);
    bar->showRemainingBonus(0);
    // Once the 2.6 s of counting in 300 have passed, the bonus text reads 0 and the score label
    // reads the game score of 700.
    bar->countInRemainingBonus(300);
    runFor(2.6);
    EXPECT_EQ(bar->getBonusText()->getString(), "Bonus 0");
    EXPECT_EQ(bar->getScoreLabel()->getString(), "700");
    // clearStageEndInfo removes both texts within 0.3 s and leaves the score label counting.
    bar->clearStageEndInfo();
    runFor(0.3);
    EXPECT_EQ(bar->getBonusText(), nullptr);
    EXPECT_EQ(bar->getRemainText(), nullptr);
    EXPECT_TRUE(bar->getScoreLabel()->isCounting());
}

TEST_F(TopInfoLayerTest, StageClearBadgeLandsInItsCorner) {
    showBar();
    // The badge starts transparent. After 1.8 s it has settled at scale 0.3 in the bar's right
    // corner, clear of the window's edge.
    bar->showStageClear();
    Sprite* badge = bar->getStageClearBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getOpacity(), 0);
    runFor(1.8);
    EXPECT_FLOAT_EQ(badge->getScale(), 0.3f);
    EXPECT_NEAR(badge->getPositionX(), 480 - 59.375f, 0.01f);
    EXPECT_NEAR(badge->getPositionY(), 125 - 96.875f, 0.01f);
    EXPECT_LT(badge->getBoundingBox().getMaxX(), 480 - 6) << "the words keep off the window's edge";
}

TEST_F(TopInfoLayerTest, MysteryBoxLockShowsProgressTowardsTheNextBox) {
    showBar();
    // The lock's progress matches 20 × ((level − 1) mod 5) in each case: level 3 gives 40, level
    // 10 gives 80, and levels 1, 6 and 11 give 0.
    struct Case {
        int level;
        float percent;
    } cases[] = {{1, 0}, {6, 0}, {11, 0}, {3, 40}, {10, 80}};
    for (const Case& c : cases) {
        // While the user has gained a box, the lock button is shown instead of the box.
        user()->setDidGainMysteryBox(true);
        user()->setLevelForMysteryBox(c.level);
        bar->showMysteryBox();
        ASSERT_NE(bar->getMysteryBoxLockButton(), nullptr);
        EXPECT_EQ(bar->getMysteryBoxButton(), nullptr);
        ProgressTimer* progress = nullptr;
        for (Node* child : bar->getMysteryBoxLockButton()->getChildren())
            if (auto* found = dynamic_cast<ProgressTimer*>(child)) progress = found;
        ASSERT_NE(progress, nullptr);
        EXPECT_FLOAT_EQ(progress->getPercentage(), c.percent) << c.level;
    }
    // With no box gained, the box button replaces the lock. After 0.6 s it takes a tap, reports it
    // and removes itself.
    user()->setDidGainMysteryBox(false);
    bar->showMysteryBox();
    EXPECT_EQ(bar->getMysteryBoxLockButton(), nullptr);
    ASSERT_NE(bar->getMysteryBoxButton(), nullptr);
    runFor(0.6);
    tap(worldOf(bar->getMysteryBoxButton()));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"mystery"}));
    EXPECT_EQ(bar->getMysteryBoxButton(), nullptr);
}

TEST_F(TopInfoLayerTest, GiftBoxSlidesInAndLeavesWhenTappedOrHidden) {
    showBar();
    bar->showGiftBox();
    MenuItemNormalSprite* gift = bar->getGiftBoxButton();
    ASSERT_NE(gift, nullptr);
    // The button starts left of the bar's origin and slides in to x 42.5 within 0.55 s.
    EXPECT_LT(gift->getPositionX(), 0);
    // A second call while a gift box is shown keeps the same button.
    bar->showGiftBox();
    EXPECT_EQ(bar->getGiftBoxButton(), gift) << "one offer at a time";
    runFor(0.55);
    EXPECT_NEAR(gift->getPositionX(), 42.5f, 0.01f);
    tap(worldOf(gift));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"gift"}));
    EXPECT_EQ(bar->getGiftBoxButton(), nullptr);

    bar->showGiftBox();
    // hideGiftBox clears the button at once, while its menu item leaves the menu 0.25 s later.
    bar->hideGiftBox();
    EXPECT_EQ(bar->getGiftBoxButton(), nullptr);
    const ssize_t items = bar->getMenu()->getChildrenCount();
    runFor(0.25);
    EXPECT_EQ(bar->getMenu()->getChildrenCount(), items - 1);
}
