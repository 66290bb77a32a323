/*
 * Drives the play screen through real taps, frame steps and the native bridge's video callbacks,
 * to check that its dialogs grant each reward and take each charge once when touches land
 * mid-animation, when a video finishes under another dialog, or when the game closes at a dialog.
 * PlayRacesTest builds on the shared PlayTest fixture. Its loseTheStage opens a board whose one
 * pair, once popped, leaves the game lost, then steps until the game-over AlertLayer appears.
 * DialogGoldTest turns four tap sequences into parameters through member pointers. It checks that
 * the dialog, the top bar and the saved file agree on the gold after each sequence.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "dialogs/alert/AlertLayer.h"
#include "dialogs/buy/BuyToolCellNode.h"
#include "dialogs/buy/BuyToolsLayer.h"
#include "dialogs/gifts/GiftBoxSprite.h"
#include "dialogs/gifts/OpenGiftBoxLayer.h"
#include "dialogs/gifts/PickGiftBoxLayer.h"
#include "dialogs/pause/PauseLayer.h"
#include "dialogs/store/StoreAlertLayer.h"
#include "dialogs/widgets/PropSprite.h"
#include "dialogs/widgets/ScoreLabel.h"
#include "game/model/StarData.h"
#include "game/records/PropData.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/bars/BottomLayer.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/play/play_fixture.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge_fakes.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

// The play screen's dialogs under touches at the racing moments, video events and a close: every
// reward and every charge happens once, and nothing the player reached is lost.
class PlayRacesTest : public PlayTest {
protected:
    // One pair to pop at the bottom left; what is left has no move and earns no bonus.
    static inline const std::vector<std::string> kOnePairThenLost = {"4545454545", "1123232323"};

    void SetUp() override {
        PlayTest::SetUp();
        // Comes after the base setup, which points the file utilities at the generated resources;
        // only then can the common sheet be found and put in the shared frame cache.
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/CommonResource.plist");
    }

    // Pops the pair with two real taps and plays on to the first frame of the game-over dialog.
    AlertLayer* loseTheStage() {
        open(kOnePairThenLost);
        untilReady();
        // The pair sits at the bottom left, cell (0, 0), so both taps land there.
        tapCell(0, 0);
        tapCell(0, 0);
        // The loop runs at most 600 frames, ten seconds of the fixed 1/60 s step. It stops on the
        // first frame the dialog exists, so a returned dialog is still in its entrance.
        for (int i = 0; i < 10 * 60 && !alert(); ++i)
            step();
        EXPECT_TRUE(game->isGameOver());
        // Null when no dialog came within the limit, which is why callers assert on it.
        return alert();
    }
    // The dynamic_cast gives null both when no child has the tag and when the tagged child is of
    // another type.
    AlertLayer* alert() const { return dynamic_cast<AlertLayer*>(layer->getChildByTag(AlertLayer::kTag)); }
    OpenGiftBoxLayer* giftBox() const {
        return dynamic_cast<OpenGiftBoxLayer*>(layer->getChildByTag(OpenGiftBoxLayer::kTag));
    }
    // Fires the bridge's three video callbacks in order, all for id 0, so the reward path runs as
    // it does for a video watched through.
    static void watchToTheEnd() {
        NativeBridge::onVideoAdDidShow(0);
        NativeBridge::onVideoAdCompleted(0);
        NativeBridge::onVideoAdDidDismiss(0);
    }
    // Reads the number the label shows, not the player's gold, so it lags while coins are still
    // flying; std::stoi throws if the label holds no number.
    static int goldShownOn(const TopInfoLayer* bar) { return std::stoi(bar->getGoldLabel()->getString()); }
    // The bottom bar's pause button: the one button of its menu that is no prop.
    Node* pauseButton() const {
        // Returns the first menu child that is not a PropSprite, or null when every child is one.
        for (Node* button : layer->getBottomLayer()->getMenu()->getChildren())
            if (!dynamic_cast<PropSprite*>(button)) return button;
        return nullptr;
    }

    RecordingPlatform platform;
};

TEST_F(PlayRacesTest, APlayOnTappedDuringTheEntranceWaitsAndTheDialogChargesOnce) {
    // The player holds 100 gold and the free play-on is already used, so the dialog's play-on
    // costs 20, leaving 100 - 20 = 80 at the end.
    player()->addGold(100);
    player()->setDidPlayOnGame(true);
    platform.answer = false;
    AlertLayer* dialog = loseTheStage();
    ASSERT_NE(dialog, nullptr);
    // Taps at 0.1 s and 0.2 s into the entrance must be ignored, with gold and game over
    // untouched.
    runFor(0.1);
    tap(dialog->getPlayOnButton());
    runFor(0.1);
    tap(dialog->getPlayOnButton());
    EXPECT_EQ(player()->getGold(), 100) << "nothing is charged during the entrance";
    EXPECT_TRUE(game->isGameOver());

    // At 0.45 s the entrance has ended, so the next tap is the first one that counts.
    runFor(0.25);
    ASSERT_FALSE(dialog->isShowing());
    // The spot is taken before the dialog leaves, so the later taps hit the same place once the
    // button may be gone.
    const Vec2 playOn = centreOf(dialog->getPlayOnButton());
    tap(dialog->getPlayOnButton());
    EXPECT_TRUE(dialog->isDismissing());
    step();
    // Taps one frame into the dismissal and a second later must neither charge again nor add a
    // second bonus.
    tap(playOn);
    runFor(1.0);
    tap(playOn);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(player()->getGold(), 80);
    EXPECT_EQ(game->getPlayOnNum(), 1);
    EXPECT_EQ(game->getScore(), game->getPlayOnBonusScore()) << "the bonus is counted once";
    EXPECT_FALSE(game->isGameOver());
}

TEST_F(PlayRacesTest, AStoreVideoOverTheGameOverDialogPaysTheStoreOnly) {
    player()->setDidPlayOnGame(true);
    // No gold is added, so the 20-gold play-on is too dear and opens the store over the dialog;
    // the 3 checked later is the store video's pay from 0.
    AlertLayer* dialog = loseTheStage();
    ASSERT_NE(dialog, nullptr);
    runFor(0.5);
    ASSERT_NE(dialog->getVideoButton(), nullptr) << "a video play-on is offered";
    tap(dialog->getPlayOnButton());
    StoreAlertLayer* store = dialogOn<StoreAlertLayer>(layer);
    ASSERT_NE(store, nullptr) << "too little gold opens the store";
    runFor(0.6);

    tap(store->getVideoButton());
    // Both the store and the game-over dialog are showing when the callbacks arrive, and only the
    // store may pay.
    watchToTheEnd();
    runFor(2.0);
    EXPECT_EQ(player()->getGold(), 3);
    EXPECT_EQ(player()->getShopVideoAdsCount(), 1);
    EXPECT_TRUE(game->isGameOver()) << "the dialog's play-on was not granted";
    EXPECT_FALSE(game->getDidUseVideoPlayOn());
    ASSERT_EQ(alert(), dialog);
    EXPECT_FALSE(dialog->isVideoPlayOnGranted());

    // The dialog's own video plays on, and pays the store nothing.
    pressBack();
    // The back key has closed the store and left the game-over dialog, whose own video is tapped
    // next.
    runFor(0.5);
    ASSERT_EQ(dialogOn<StoreAlertLayer>(layer), nullptr);
    tap(dialog->getVideoButton());
    watchToTheEnd();
    runFor(1.0);
    EXPECT_FALSE(game->isGameOver());
    EXPECT_TRUE(game->getDidUseVideoPlayOn());
    // Gold and the store's video count stay where they were, because the dialog's video grants the
    // play-on instead.
    EXPECT_EQ(player()->getGold(), 3);
    EXPECT_EQ(player()->getShopVideoAdsCount(), 1);
}

TEST_F(PlayRacesTest, AGiftBoxPickedDuringTheFadeInWaitsAndTheOfferPaysOnce) {
    open(kOneBigGroup);
    untilReady();
    layer->topInfoGiftBoxAction();
    auto* pick = dynamic_cast<PickGiftBoxLayer*>(layer->getChildByTag(PickGiftBoxLayer::kTag));
    ASSERT_NE(pick, nullptr);
    auto box = [pick](int i) { return static_cast<GiftBoxSprite*>(pick->getBoxes()->getObjectAtIndex(i)); };
    // Box positions are kept so the final taps can reuse them after the pick dialog and its boxes
    // are gone.
    const Vec2 left = centreOf(box(0));
    const Vec2 right = centreOf(box(2));
    runFor(0.1);
    // A tap 0.1 s into the fade-in must not open a box.
    tap(left);
    EXPECT_EQ(giftBox(), nullptr) << "the boxes wait for the fade-in";

    runFor(0.25);
    // At 0.35 s the fade-in is over, so this tap opens the gift dialog.
    tap(right);
    OpenGiftBoxLayer* gift = giftBox();
    ASSERT_NE(gift, nullptr);
    runFor(1.0);
    EXPECT_EQ(layer->getChildByTag(PickGiftBoxLayer::kTag), nullptr);
    tap(gift->getClaimButton());
    // The gift pays 2, 3 or 4 gold from the 0 held, and whatever it paid must not change
    // afterwards.
    const int paid = player()->getGold();
    EXPECT_THAT(paid, ::testing::AnyOf(2, 3, 4));
    runFor(3.5);
    EXPECT_EQ(giftBox(), nullptr);
    // These taps on the old box positions must neither reopen a box nor pay again.
    tap(left);
    tap(right);
    runFor(1.0);
    EXPECT_EQ(giftBox(), nullptr);
    EXPECT_EQ(player()->getGold(), paid);
    EXPECT_EQ(player()->getOpenGiftBoxCount(), 1);
}

TEST_F(PlayRacesTest, GoldClaimedWhileTheBoxOpensKeepsTheDialogUntilTheCoinsHaveLanded) {
    // With 10 held, the claim adds 4 to the player's gold at once, making 14.
    player()->addGold(10);
    open(kOneBigGroup);
    untilReady();
    layer->showOpenGiftBox(1, 4);
    OpenGiftBoxLayer* gift = giftBox();
    ASSERT_NE(gift, nullptr);
    runFor(0.5);
    // Half a second in, the box is still opening, so the claim races the opening.
    ASSERT_TRUE(gift->isBusy()) << "the box is still opening";
    tap(gift->getClaimButton());
    EXPECT_EQ(player()->getGold(), 14);
    runFor(0.3);
    // The back key comes at 0.8 s while coins still fly. The dialog must stay, and the top bar
    // still shows 10.
    pressBack();
    runFor(0.6);
    ASSERT_EQ(giftBox(), gift) << "the back key waits for the coins";
    EXPECT_EQ(goldShownOn(layer->getTopInfoLayer()), 10);
    // After 1.5 s more the coins have landed, and the dialog's label and the top bar both read 14.
    runFor(1.5);
    EXPECT_EQ(gift->getGoldLabel()->getString(), "14");
    EXPECT_EQ(goldShownOn(layer->getTopInfoLayer()), 14);
    runFor(0.6);
    EXPECT_EQ(giftBox(), nullptr);
    EXPECT_EQ(player()->getGold(), 14);
    EXPECT_EQ(player()->getOpenGiftBoxCount(), 1);
}

TEST_F(PlayRacesTest, AfterThePlayOnBonusTheScoreCountsOnFromTheScore) {
    // The stage begins at 500 and the pair's pop makes 520. The play-on returns to the stage's
    // beginning of 500 and adds the bonus, so withBonus is 500 plus the bonus.
    game->setScore(500);
    game->saveStageBeginScore();
    platform.answer = false;
    AlertLayer* dialog = loseTheStage();
    ASSERT_NE(dialog, nullptr);
    runFor(0.5);
    tap(dialog->getPlayOnButton());
    const int withBonus = game->getScore();
    EXPECT_EQ(withBonus, 500 + game->getPlayOnBonusScore());
    ScoreLabel* score = layer->getTopInfoLayer()->getScoreLabel();
    untilReady();
    // Once the board takes touches, the label must show withBonus both as text and as its counted
    // value, rather than counting up from 500 again.
    EXPECT_EQ(score->getString(), std::to_string(withBonus));
    EXPECT_EQ(score->getShownValue(), withBonus);

    // Any group of the new board, popped with two real taps.
    int column = -1, row = -1;
    // Scans for a horizontal pair. c stops at 8 so that c + 1 stays on the board, and the comma
    // expression records both coordinates, which ends both loops.
    for (int c = 0; c + 1 < 10 && column < 0; ++c)
        for (int r = 0; r < 10 && column < 0; ++r) {
            StarData* here = game->getStarAt(c, r);
            StarData* right = game->getStarAt(c + 1, r);
            if (here && right && here->getStarValue() == right->getStarValue()) column = c, row = r;
        }
    ASSERT_GE(column, 0);
    tapCell(column, row);
    tapCell(column, row);
    int lowest = INT_MAX;
    // Over three seconds of frames, the smallest number the label shows must not fall below
    // withBonus.
    for (int i = 0; i < 3 * 60; ++i) {
        step();
        lowest = std::min(lowest, std::stoi(score->getString()));
    }
    EXPECT_GE(lowest, withBonus) << "the score never drops back to the stage's beginning";
}

// A game saved with no move left comes back to its stage end, which refuses what a live one refuses:
// the bars' buttons and the back key do nothing while the left-over cats burst, and "Try again?" is
// the one dialog that opens.
TEST_F(PlayRacesTest, AResumedStageEndRefusesTheBarsAndTheBackKey) {
    struct Control {
        const char* name;
        std::function<void()> touch;
    };
    auto tapProp = [this](int prop) {
        return [this, prop] { tap(layer->getBottomLayer()->getPropButton(prop)); };
    };
    const Control controls[] = {
        {"the gold button", [this] { tap(layer->getTopInfoLayer()->getGoldButton()); }},
        {"pause", [this] { tap(pauseButton()); }},
        {"a prop owned", tapProp(kPropMagicFish)},
        {"a prop to buy", tapProp(kPropRocket)},
        {"the back key", [] { pressBack(); }},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        // Each round starts from a fresh game, so no round sees the last one's stage end.
        game = QVGameData::create();
        player()->setCurrentGame(game);
        // Sets the gold to exactly 40. The fish count is 2 and the rocket count 0, so touching the
        // rocket would otherwise offer to buy it.
        player()->addGold(40 - player()->getGold());
        for (const auto& [prop, count] : {std::pair{kPropMagicFish, 2}, std::pair{kPropRocket, 0}}) {
            PropData* data = player()->getPropData(prop);
            data->setPropState(PropData::kUnlocked);
            data->setDidShowUnlock(true);
            data->setPropCount(count);
        }
        // Twenty lone cats: no move, no bonus, the game lost.
        open({"1212121212", "2121212121"});
        for (int i = 0; i < 10 * 60 && !game->isGameOver(); ++i)
            step();
        ASSERT_TRUE(game->isGameOver()) << "the stage ended on its own";
        runFor(0.5);
        DataSource::saveShared();
        // The saved file is read before the touch and again after it. finishWrites makes any write
        // the touch started land before the comparison.
        const std::string savedBefore = readFile(DataSource::kFileName);

        control.touch();
        runFor(0.5);
        DataSource::finishWrites();
        EXPECT_EQ(readFile(DataSource::kFileName), savedBefore);
        EXPECT_EQ(player()->getGold(), 40);
        EXPECT_EQ(player()->getPropCount(kPropMagicFish), 2);
        EXPECT_EQ(layer->getBottomLayer()->getHintBar(), nullptr) << "no prop mode";
        for (int tag : {StoreAlertLayer::kTag, PauseLayer::kTag, BuyToolsLayer::kTag, AlertLayer::kTag})
            EXPECT_EQ(layer->getChildByTag(tag), nullptr) << "a dialog of tag " << tag << " opened";

        // The game-over dialog must still come, with no store beside it.
        for (int i = 0; i < 10 * 60 && !alert(); ++i)
            step();
        EXPECT_NE(alert(), nullptr) << "\"Try again?\" at the end";
        EXPECT_EQ(dialogOn<StoreAlertLayer>(layer), nullptr);
    }
}

TEST_F(PlayRacesTest, AGameClosedAtItsGameOverQuestionIsInTheHistoryAfterARestart) {
    // 480 at the stage's beginning plus the pair's 20 makes the 500 the history keeps.
    game->setScore(480);
    game->saveStageBeginScore();
    ASSERT_NE(loseTheStage(), nullptr);
    runFor(1.0);
    // Closing the window saves as going to the background does, the dialog still open.
    DataSource::saveShared();
    // destroyInstance drops the loaded data, so player() reloads from the file. Saving at the end
    // of each round makes the second round read a file written after a reload.
    for (int restart = 0; restart < 2; ++restart) {
        DataSource::destroyInstance();
        __Array* history = player()->getHistoryRecordArray();
        ASSERT_EQ(history->count(), 1u) << "restart " << restart;
        auto* kept = static_cast<QVGameData*>(history->getObjectAtIndex(0));
        EXPECT_EQ(kept->getScore(), 500);
        EXPECT_TRUE(kept->isGameOver());
        EXPECT_EQ(player()->getCurrentGame(), kept);
        DataSource::saveShared();
    }
}

// Gold changed under a dialog that shows it, by a video in a store opened over the dialog or by a
// purchase in it: the dialog shows the gold the player holds, as do the top bar and the saved file.
class DialogGoldTest;
struct GoldUnderADialog {
    const char* name;
    int goldBefore;
    int goldAfter;
    // Opens the dialog and changes the gold, all by taps; the dialog's gold label.
    QVLabelSpriteFrame* (DialogGoldTest::*play)();
};
// gtest prints a case by its name in failure messages.
void PrintTo(const GoldUnderADialog& c, std::ostream* os) {
    *os << c.name;
}

class DialogGoldTest : public PlayRacesTest, public testing::WithParamInterface<GoldUnderADialog> {
protected:
    // The buy dialog of the magic fish, opened by a tap on the fish when none is left.
    BuyToolsLayer* openBuyDialog() {
        // With the fish unlocked and none left, a tap on it opens the buy dialog rather than using
        // one.
        PropData* fish = player()->getPropData(kPropMagicFish);
        fish->setPropState(PropData::kUnlocked);
        fish->setPropCount(0);
        open(kOneBigGroup);
        untilReady();
        tap(layer->getBottomLayer()->getPropButton(kPropMagicFish));
        auto* buy = dynamic_cast<BuyToolsLayer*>(layer->getChildByTag(BuyToolsLayer::kTag));
        runFor(0.5); // it drops in from the top
        return buy;
    }
    static BuyToolCellNode* offerOfOne(BuyToolsLayer* buy) {
        return static_cast<BuyToolCellNode*>(buy->getCells()->getObjectAtIndex(0));
    }

    // Plays a video to its end in the store over the dialog, then closes the store.
    bool watchAStoreVideo() {
        StoreAlertLayer* store = dialogOn<StoreAlertLayer>(layer);
        if (!store) return false;
        runFor(0.6);
        tap(store->getVideoButton());
        watchToTheEnd();
        runFor(2.0);
        EXPECT_EQ(store->getGoldLabel()->getString(), std::to_string(player()->getGold()));
        pressBack();
        runFor(0.6);
        return dialogOn<StoreAlertLayer>(layer) == nullptr;
    }

public:
    QVLabelSpriteFrame* buyDialogThenStoreByItsGoldButton() {
        BuyToolsLayer* buy = openBuyDialog();
        if (!buy) return nullptr;
        tap(buy->getGoldButton());
        return watchAStoreVideo() ? buy->getGoldLabel() : nullptr;
    }
    QVLabelSpriteFrame* buyDialogThenStoreByAnOfferTooDear() {
        BuyToolsLayer* buy = openBuyDialog();
        if (!buy) return nullptr;
        // The first offer costs 20 and is too dear at 10 gold, so this tap opens the store instead
        // of buying.
        tap(offerOfOne(buy)->getButton());
        return watchAStoreVideo() ? buy->getGoldLabel() : nullptr;
    }
    QVLabelSpriteFrame* buyDialogThenAPurchase() {
        BuyToolsLayer* buy = openBuyDialog();
        if (!buy) return nullptr;
        // At 50 gold the 20-gold offer is bought, leaving 30; the label is read while the dialog
        // leaves.
        tap(offerOfOne(buy)->getButton());
        EXPECT_TRUE(buy->isDismissing()) << "the dialog leaves after the purchase";
        return buy->getGoldLabel();
    }
    QVLabelSpriteFrame* gameOverThenStoreByAPlayOnTooDear() {
        player()->setDidPlayOnGame(true);
        AlertLayer* dialog = loseTheStage();
        if (!dialog) return nullptr;
        runFor(0.5);
        tap(dialog->getPlayOnButton());
        return watchAStoreVideo() ? dialog->getGoldLabel() : nullptr;
    }
};

TEST_P(DialogGoldTest, TheDialogShowsTheGoldThePlayerHolds) {
    const GoldUnderADialog& c = GetParam();
    // Adds the difference, so the gold becomes exactly goldBefore.
    player()->addGold(c.goldBefore - player()->getGold());
    QVLabelSpriteFrame* shown = (this->*c.play)();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(player()->getGold(), c.goldAfter);
    EXPECT_EQ(shown->getString(), std::to_string(c.goldAfter));
    EXPECT_EQ(goldShownOn(layer->getTopInfoLayer()), c.goldAfter);
    // Saves, drops the loaded data and reloads, so the last check reads the gold back from the
    // file.
    DataSource::saveShared();
    DataSource::destroyInstance();
    EXPECT_EQ(player()->getGold(), c.goldAfter) << "the saved file";
}

// The offer of one magic fish costs 20, a play-on after the first 20, a store video pays 3.
INSTANTIATE_TEST_SUITE_P(
    GoldUnderDialogs, DialogGoldTest,
    testing::Values(GoldUnderADialog{"BuyPropsStoreFromItsGoldButton", 10, 13,
                                     &DialogGoldTest::buyDialogThenStoreByItsGoldButton},
                    GoldUnderADialog{"BuyPropsStoreFromAnOfferTooDear", 10, 13,
                                     &DialogGoldTest::buyDialogThenStoreByAnOfferTooDear},
                    GoldUnderADialog{"BuyPropsPurchase", 50, 30, &DialogGoldTest::buyDialogThenAPurchase},
                    GoldUnderADialog{"GameOverStoreFromAPlayOnTooDear", 10, 13,
                                     &DialogGoldTest::gameOverThenStoreByAPlayOnTooDear}),
    [](const testing::TestParamInfo<GoldUnderADialog>& info) { return std::string(info.param.name); });

} // namespace
