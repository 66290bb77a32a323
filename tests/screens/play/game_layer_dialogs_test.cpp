/*
 * Tests of the dialogs the play screen opens: the store, the gift and mystery boxes, play-on, game
 * over and stage clear, pause, and the prop buy dialog. Each test drives the layer's delegate
 * callbacks or taps and lets time pass with runFor so dialogs can animate in or out. It then finds
 * dialogs by tag or type among the layer's children and checks their count, their z-order and
 * their effect on the game and player records. Repeated actions check that a dialog opens only
 * once, and pressBack checks which dialog takes the back key.
 */
#include <functional>

#include "dialogs/alert/AlertLayer.h"
#include "dialogs/buy/BuyToolsLayer.h"
#include "dialogs/gifts/OpenGiftBoxLayer.h"
#include "dialogs/gifts/PickGiftBoxLayer.h"
#include "dialogs/guide/GuideLayer.h"
#include "dialogs/mystery/MysteryBoxLayer.h"
#include "dialogs/mystery/MysteryBoxLockLayer.h"
#include "dialogs/pause/PauseLayer.h"
#include "dialogs/store/StoreAlertLayer.h"
#include "dialogs/success/GameSuccessLayer.h"
#include "game/records/PlayOn.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/play/play_fixture.h"

USING_NS_CC;

namespace {

TEST_F(PlayTest, TheGoldButtonOpensOneStoreAndTheBackKeyClosesIt) {
    open(kOneBigGroup);
    untilReady();
    // Two gold actions in a row still leave one store, at z-order 1000; a back key after the store
    // has come in removes it.
    layer->topInfoGoldAction();
    layer->topInfoGoldAction();
    int stores = 0;
    for (Node* child : layer->getChildren())
        stores += dynamic_cast<StoreAlertLayer*>(child) ? 1 : 0;
    EXPECT_EQ(stores, 1);
    StoreAlertLayer* store = dialogOn<StoreAlertLayer>(layer);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getLocalZOrder(), 1000);
    runFor(1.0);
    pressBack();
    runFor(1.0);
    EXPECT_EQ(dialogOn<StoreAlertLayer>(layer), nullptr);
}

// Dialogs that show the gold lay their bar exactly over the top bar's, so that one bar shows.
TEST_F(PlayTest, DialogGoldBarsLieExactlyOverTheTopBarsGold) {
    open(kOneBigGroup);
    untilReady();
    // World point of a node's content centre, so bars under different parents can be compared in
    // one space.
    auto middleInWorld = [](const Node* node) {
        const Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    };
    const Vec2 topBarGold = middleInWorld(layer->getTopInfoLayer()->getGoldButton());
    // A dialog's gold bar is the parent of its gold label; the lambda returns null when the dialog
    // or its label is missing.
    auto barOf = [](auto* dialog) -> const Node* {
        return dialog && dialog->getGoldLabel() ? dialog->getGoldLabel()->getParent() : nullptr;
    };
    struct Case {
        const char* what;
        std::function<const Node*()> open;
    };
    // The cases run in order on one board, each opening its dialog over whatever the earlier cases
    // left, and each returns the node whose centre must meet the top bar's gold; the game-over
    // case ends the stage with no bonus and waits 4 s for the alert.
    const Case cases[] = {
        {"store",
         [&] {
             layer->topInfoGoldAction();
             return barOf(dialogOn<StoreAlertLayer>(layer));
         }},
        {"buy props",
         [&] {
             layer->bottomBuyPropAction(2);
             auto* buy = dynamic_cast<BuyToolsLayer*>(layer->getChildByTag(BuyToolsLayer::kTag));
             return buy ? static_cast<const Node*>(buy->getGoldButton()) : nullptr;
         }},
        {"gift box",
         [&] {
             layer->pickGiftBoxLayerDidPickBox(1, 30);
             return barOf(dynamic_cast<OpenGiftBoxLayer*>(layer->getChildByTag(OpenGiftBoxLayer::kTag)));
         }},
        {"game over",
         [&] {
             layer->starLayerNoMoreMoves();
             layer->starLayerDidFinishRemainingBonus(0);
             runFor(4.0);
             auto* alert = dynamic_cast<AlertLayer*>(layer->getChildByTag(AlertLayer::kTag));
             return alert ? alert->getGoldBar() : nullptr;
         }},
    };
    for (const Case& c : cases) {
        const Node* bar = c.open();
        ASSERT_NE(bar, nullptr) << c.what;
        // The dialogs slide in, so the centre is read only after 1.5 s, and it must match within
        // 0.01 points.
        runFor(1.5);
        const Vec2 shown = middleInWorld(bar);
        EXPECT_NEAR(shown.x, topBarGold.x, 0.01f) << c.what;
        EXPECT_NEAR(shown.y, topBarGold.y, 0.01f) << c.what;
    }
}

TEST_F(PlayTest, TheFirstPlayOnIsFreeTheNextCostsGoldOrOpensTheStore) {
    struct Case {
        const char* what;
        bool didPlayOn;
        int gold;
        bool replayed;
        bool store;
    };
    // The first play-on is free even with no gold; a later one is paid from 100 gold, while with
    // no gold it opens the store and the game stays over.
    const Case cases[] = {
        {"first, no gold", false, 0, true, false},
        {"later, enough gold", true, 100, true, false},
        {"later, too little gold", true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = QVGameData::create();
        game->setScore(300);
        player()->setCurrentGame(game);
        // Adds the difference so the player holds exactly c.gold: a player holding 40 with c.gold
        // 100 gets 60 added.
        player()->addGold(c.gold - player()->getGold());
        player()->setDidPlayOnGame(c.didPlayOn);
        open({"1212121211"});
        untilReady();
        layer->starLayerNoMoreMoves();
        ASSERT_TRUE(game->isGameOver());
        // Price and bonus are read before the play-on, which restarts the stage.
        const int price = game->getPlayOnPrice();
        const int bonus = game->getPlayOnBonusScore();
        layer->alertLayerPlayOnWithGoldAction(Vec2(240, 400));
        EXPECT_EQ(!game->isGameOver(), c.replayed);
        EXPECT_EQ(dialogOn<StoreAlertLayer>(layer) != nullptr, c.store);
        if (!c.replayed) continue;
        // Only the paid case is charged and counted: it leaves 100 - price gold and one play-on,
        // while the free case keeps its gold and counts none.
        EXPECT_EQ(player()->getGold(), c.didPlayOn ? c.gold - price : c.gold);
        EXPECT_EQ(game->getPlayOnNum(), c.didPlayOn ? 1 : 0);
        EXPECT_TRUE(player()->getDidPlayOnGame());
        EXPECT_FALSE(game->isPlayingOn());
        EXPECT_EQ(game->getScore(), bonus) << "the stage starts again with the bonus";
        EXPECT_EQ(game->getStageBeginScore(), bonus);
        // The stage banner's two labels appear only after the bonus, within 4 s.
        EXPECT_TRUE(labelTexts().empty()) << "the banner waits for the bonus";
        runFor(4.0);
        EXPECT_EQ(labelTexts().size(), 2u);
    }
}

TEST_F(PlayTest, AVideoPlayOnReplaysWithoutBonusOrGold) {
    game->setScore(300);
    player()->addGold(50 - player()->getGold());
    player()->setDidPlayOnGame(true);
    open({"1212121211"});
    untilReady();
    layer->starLayerNoMoreMoves();
    // The video play-on is recorded with PlayOn::withVideo before the alert's action; the stage
    // then restarts at score 0 with the 50 gold untouched.
    PlayOn::withVideo(*game);
    layer->alertLayerPlayOnWithVideoAction();
    // The game is the stage played again from the video's end; the new board and its banner follow.
    EXPECT_FALSE(game->isGameOver());
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(player()->getGold(), 50);
    EXPECT_TRUE(player()->getDidPlayOnGame());
    // The banner's labels come between 0.45 s and 0.55 s after the play-on.
    runFor(0.45);
    EXPECT_TRUE(labelTexts().empty());
    runFor(0.1);
    EXPECT_EQ(labelTexts().size(), 2u);
}

TEST_F(PlayTest, AGiftBoxIsPickedThenOpenedAndTheBackKeyClosesIt) {
    open(kOneBigGroup);
    untilReady();
    // Repeated gift box actions still open one picker, at z-order 8; picking box 1 opens the
    // opened box at z-order 9, the picker is gone within 3 s, and the back key closes the opened
    // box.
    layer->topInfoGiftBoxAction();
    layer->topInfoGiftBoxAction();
    ASSERT_NE(dynamic_cast<PickGiftBoxLayer*>(layer->getChildByTag(PickGiftBoxLayer::kTag)), nullptr);
    EXPECT_EQ(layer->getChildByTag(PickGiftBoxLayer::kTag)->getLocalZOrder(), 8);
    runFor(1.0);
    layer->pickGiftBoxLayerDidPickBox(1, 30);
    auto* gift = dynamic_cast<OpenGiftBoxLayer*>(layer->getChildByTag(OpenGiftBoxLayer::kTag));
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getLocalZOrder(), 9);
    runFor(3.0);
    EXPECT_EQ(layer->getChildByTag(PickGiftBoxLayer::kTag), nullptr);
    pressBack();
    runFor(2.0);
    EXPECT_EQ(layer->getChildByTag(OpenGiftBoxLayer::kTag), nullptr);
}

TEST_F(PlayTest, ATappedGiftBoxLeavesTheBarAtOnce) {
    open(kOneBigGroup);
    untilReady();
    TopInfoLayer* top = layer->getTopInfoLayer();
    top->showGiftBox();
    runFor(0.6);
    MenuItemNormalSprite* box = top->getGiftBoxButton();
    ASSERT_NE(box, nullptr);
    const Vec2 where = centreOf(box);
    // Menu items are counted before the tap so the box's removal shows as exactly one fewer at
    // once.
    const ssize_t items = top->getMenu()->getChildrenCount();
    tap(where);
    EXPECT_EQ(top->getMenu()->getChildrenCount(), items - 1) << "no slide away: gone at once";
    EXPECT_EQ(top->getGiftBoxButton(), nullptr);
    EXPECT_NE(layer->getChildByTag(PickGiftBoxLayer::kTag), nullptr);
}

// A mystery box tapped while it slides away (the play screen hid it after its time) opens the box
// and leaves the bar at once, as a tapped gift box does.
TEST_F(PlayTest, AMysteryBoxTappedWhileItSlidesAwayOpensAndLeavesAtOnce) {
    player()->setDidGainMysteryBox(false);
    open(kOneBigGroup);
    untilReady();
    TopInfoLayer* top = layer->getTopInfoLayer();
    top->showMysteryBox();
    runFor(0.6);
    MenuItemNormalSprite* box = top->getMysteryBoxButton();
    ASSERT_NE(box, nullptr);
    const ssize_t items = top->getMenu()->getChildrenCount();
    // The box is hidden and then tapped 0.05 s into its slide; the tap still opens the mystery box
    // layer, and the item count stays one fewer after the slide's time would be over.
    layer->hideMysteryBox();
    runFor(0.05);
    tap(centreOf(box));
    EXPECT_NE(dynamic_cast<MysteryBoxLayer*>(layer->getChildByTag(MysteryBoxLayer::kTag)), nullptr);
    EXPECT_EQ(top->getMenu()->getChildrenCount(), items - 1) << "no slide away: gone at once";
    runFor(0.3);
    EXPECT_EQ(top->getMenu()->getChildrenCount(), items - 1);
}

TEST_F(PlayTest, TheMysteryBoxButtonsOpenTheBoxOrItsLockNotice) {
    open(kOneBigGroup);
    untilReady();
    // The second mystery box action adds no second box; the lock notice then opens at z-order 13,
    // and the back key is taken by the open box, so the notice stays.
    layer->topInfoMysteryBoxAction();
    layer->topInfoMysteryBoxAction();
    ASSERT_NE(dynamic_cast<MysteryBoxLayer*>(layer->getChildByTag(MysteryBoxLayer::kTag)), nullptr);
    layer->topInfoMysteryBoxLockAction();
    auto* lock = dynamic_cast<MysteryBoxLockLayer*>(layer->getChildByTag(MysteryBoxLockLayer::kTag));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getLocalZOrder(), 13);
    runFor(1.0);
    pressBack();
    runFor(1.0);
    EXPECT_NE(layer->getChildByTag(MysteryBoxLockLayer::kTag), nullptr) << "the open box takes the back key";
}

TEST_F(PlayTest, TheStageEndOpensTheGameOverAlertOrTheStageClearDialog) {
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "lost");
        game = QVGameData::create();
        game->setScore(cleared ? 1000 : 0);
        player()->setCurrentGame(game);
        open({"1212121211"});
        untilReady();
        layer->starLayerNoMoreMoves();
        layer->starLayerDidFinishRemainingBonus(0);
        // The dialog comes between 2.0 s and 2.4 s after the bonus: score 1000 clears the stage
        // and opens the stage clear dialog at z-order 10, score 0 opens the game over alert at
        // z-order 300, and never both.
        runFor(2.0);
        EXPECT_EQ(layer->getChildByTag(AlertLayer::kTag), nullptr);
        EXPECT_EQ(layer->getChildByTag(GameSuccessLayer::kTag), nullptr);
        runFor(0.4);
        Node* dialog = layer->getChildByTag(cleared ? GameSuccessLayer::kTag : AlertLayer::kTag);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getLocalZOrder(), cleared ? 10 : 300);
        EXPECT_EQ(layer->getChildByTag(cleared ? AlertLayer::kTag : GameSuccessLayer::kTag), nullptr);
    }
}

TEST_F(PlayTest, TheBackKeyOnTheGameOverAlertEndsTheGame) {
    game->setScore(10);
    open({"1212121211"});
    untilReady();
    layer->starLayerNoMoreMoves();
    layer->starLayerDidFinishRemainingBonus(0);
    runFor(4.0);
    ASSERT_NE(layer->getChildByTag(AlertLayer::kTag), nullptr);
    // The back key on the alert files the game in the history at once, before the alert has gone.
    pressBack();
    EXPECT_TRUE(player()->getHistoryRecordArray()->containsObject(game));
    runFor(1.0);
    EXPECT_EQ(layer->getChildByTag(AlertLayer::kTag), nullptr);
}

TEST_F(PlayTest, PauseOpensOnceAndItsHomeButtonLeaves) {
    open(kOneBigGroup);
    untilReady();
    // The back key opens the pause dialog first, so the pause button pressed after it must not add
    // a second.
    pressBack();
    layer->bottomPauseAction();
    Node* pause = layer->getChildByTag(PauseLayer::kTag);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), 30);
    int pauses = 0;
    for (Node* child : layer->getChildren())
        pauses += child->getTag() == PauseLayer::kTag ? 1 : 0;
    EXPECT_EQ(pauses, 1);
    runFor(1.0);
    layer->pauseLayerHomeAction();
    // Home starts the leave within 0.4 s, and the main menu shows after 3 s more.
    runFor(0.4);
    EXPECT_TRUE(layer->isLeaving());
    runFor(3.0);
    EXPECT_TRUE(mainMenuShowing());
}

TEST_F(PlayTest, APropWithoutCountOpensTheBuyDialogOnce) {
    open(kOneBigGroup);
    untilReady();
    // Prop 3 with no count opens the buy dialog, and the picker's buy action adds no second one;
    // the store then opens over it, and each back key closes only the topmost dialog, the store
    // first.
    layer->bottomBuyPropAction(3);
    layer->magicStarLayerBuyAction();
    Node* buy = layer->getChildByTag(BuyToolsLayer::kTag);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getLocalZOrder(), 10);
    int dialogs = 0;
    for (Node* child : layer->getChildren())
        dialogs += child->getTag() == BuyToolsLayer::kTag ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    runFor(1.0);
    layer->buyToolsLayerGetGoldAction();
    ASSERT_NE(dialogOn<StoreAlertLayer>(layer), nullptr);
    runFor(1.0);
    pressBack();
    runFor(1.0);
    EXPECT_EQ(dialogOn<StoreAlertLayer>(layer), nullptr);
    pressBack();
    runFor(1.0);
    EXPECT_EQ(layer->getChildByTag(BuyToolsLayer::kTag), nullptr);
}

TEST_F(PlayTest, TheFirstStageWithGiftBoxesGuidesToThemThenOpensThePick) {
    // Moves the game on to stage 3 for the gift box guide; the guide is up 0.2 s after the board
    // is ready, and both flags are set by then.
    while (game->getStage() < 3)
        game->nextStage(1);
    player()->scheduleNextDailyReset();
    open(kOneBigGroup);
    untilReady();
    runFor(0.2);
    ASSERT_NE(layer->getChildByTag(GuideLayer::kTag), nullptr);
    EXPECT_TRUE(player()->getDidGuideGiftBox());
    EXPECT_TRUE(game->getDidShowGiftBox());
    layer->guideLayerGiftBoxAction();
    EXPECT_NE(layer->getChildByTag(PickGiftBoxLayer::kTag), nullptr);
}

} // namespace
