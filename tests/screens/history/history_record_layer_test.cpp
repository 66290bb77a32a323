/*
 * Tests the history-of-records screen by building game records, storing them as the user's history
 * and game in progress, and checking what the screen lists and does with them. Each test sets up
 * the user's records first and then calls enter(), which creates the layer on the fixture's scene
 * and stores it in the shared layer field. The helpers that read rows, records or the tips dialog
 * all go through that field, so enter() must come before them. Tests then tap row buttons or call
 * the layer's handlers, and check gold, dialogs found by tag, the current game and whether the
 * screen is leaving.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "dialogs/challenge/ChallengeTipsLayer.h"
#include "dialogs/guide/GuideLayer.h"
#include "dialogs/history_screen_fixture.h"
#include "dialogs/store/StoreAlertLayer.h"
#include "dialogs/widgets/RecordCellNode.h"
#include "game/model/QVGameData.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/history/HistoryRecordLayer.h"

USING_NS_CC;

namespace {

class HistoryRecordLayerTest : public HistoryScreensTest {
protected:
    // Builds a record at the given stage by calling nextStage(1) stage-1 times, so the default
    // stage 3 makes two calls and stage 1 makes none, then sets its score and whether it is
    // finished.
    static QVGameData* game(int score, bool over, int stage = 3) {
        QVGameData* record = QVGameData::create();
        for (int i = 1; i < stage; ++i)
            record->nextStage(1);
        record->setScore(score);
        record->setGameOver(over);
        return record;
    }
    // The history array keeps the order of the vector, which the equal-score ordering test relies
    // on.
    static void setHistory(const std::vector<QVGameData*>& games) {
        auto* history = __Array::create();
        for (QVGameData* record : games)
            history->addObject(record);
        user()->setHistoryRecords(history);
    }
    // The screen, without the history guide that a first visit shows over it.
    HistoryRecordLayer* enter() {
        layer = HistoryRecordLayer::create();
        scene->addChild(layer);
        // getChildByTag gives nullptr when the guide is absent, so later visits that show no guide
        // skip the removal.
        if (Node* guide = layer->getChildByTag(GuideLayer::kTag)) guide->removeFromParent();
        // One frame runs so the layer finishes entering before the test reads or taps it.
        step();
        return layer;
    }
    // Scores in the order the layer lists its records, compared whole against each case's expected
    // list.
    std::vector<int> listedScores() const {
        std::vector<int> scores;
        for (Ref* record : *layer->getRecords())
            scores.push_back(static_cast<QVGameData*>(record)->getScore());
        return scores;
    }
    // Only RecordCellNode children count as rows; any other child of the list node is skipped.
    std::vector<RecordCellNode*> rows() const {
        std::vector<RecordCellNode*> found;
        for (Node* child : layer->getRecordListNode()->getChildren())
            if (auto* row = dynamic_cast<RecordCellNode*>(child)) found.push_back(row);
        return found;
    }
    ChallengeTipsLayer* tips() const {
        return dynamic_cast<ChallengeTipsLayer*>(layer->getChildByTag(ChallengeTipsLayer::kTag));
    }
    // at() throws on an index past the last row, so a test tapping a row that is not there fails
    // instead of reading beyond the vector.
    void tapRow(int index) { tap(rows().at(index)->getActionButton()); }
    void challenge(bool guided, int goldAfter);

    // Set by enter(); stays null until then.
    HistoryRecordLayer* layer = nullptr;
};

} // namespace

// Even with no games the list keeps five rows, none with an action button to tap.
TEST_F(HistoryRecordLayerTest, NothingPlayedGivesFiveEmptyRows) {
    enter();
    EXPECT_EQ(layer->getRecords()->count(), 0);
    ASSERT_EQ(rows().size(), 5u);
    for (RecordCellNode* row : rows())
        EXPECT_EQ(row->getActionButton(), nullptr);
}

TEST_F(HistoryRecordLayerTest, ListsTheBestGamesWithTheGameInProgress) {
    struct Case {
        std::vector<int> history;
        int current;
        std::vector<int> listed;
    };
    // Each case lists the history, the game in progress and the expected list, best first. With
    // 650 in progress over five games, 650 goes between 700 and 600 and 500 drops off the five. A
    // game in progress at 100 is below all five and is not listed. Per the first case, a game in
    // progress scoring 0 is not listed.
    const Case cases[] = {
        {{500, 300}, 0, {500, 300}},
        {{500, 300}, 400, {500, 400, 300}},
        {{900, 800, 700, 600, 500}, 650, {900, 800, 700, 650, 600}},
        {{900, 800, 700, 600, 500}, 100, {900, 800, 700, 600, 500}},
    };
    for (const Case& c : cases) {
        std::vector<QVGameData*> games;
        for (int score : c.history)
            games.push_back(game(score, true));
        setHistory(games);
        user()->setCurrentGame(game(c.current, false));
        enter();
        EXPECT_EQ(listedScores(), c.listed) << c.current;
        // Removed so the next case's enter() builds a fresh layer from the new records.
        layer->removeFromParent();
    }
}

TEST_F(HistoryRecordLayerTest, AGameAlreadyInTheHistoryIsListedOnceAndEqualScoresKeepTheirOrder) {
    QVGameData* first = game(400, true, 2);
    QVGameData* second = game(400, true, 5);
    QVGameData* current = game(700, false);
    // The history holds its own unfinished 700 game next to the separate current one; the list
    // keeps three entries, the history's 700 first, and leaves the current object out.
    setHistory({first, second, game(700, false)});
    user()->setCurrentGame(current);
    enter();
    ASSERT_EQ(layer->getRecords()->count(), 3);
    EXPECT_EQ(layer->getRecords()->getObjectAtIndex(1), first);
    EXPECT_EQ(layer->getRecords()->getObjectAtIndex(2), second);
    EXPECT_FALSE(layer->getRecords()->containsObject(current));
}

TEST_F(HistoryRecordLayerTest, ContinuingTheGameInProgressLeavesOnceAndRaisesTheMysteryBoxLevel) {
    QVGameData* current = game(1200, false, 6);
    setHistory({game(2000, true)});
    user()->setCurrentGame(current);
    user()->setLevelForMysteryBox(2);
    user()->setNeedCheckMysteryBox(false);
    enter();
    // Row 1 is the game in progress, since the finished 2000 game sorts above 1200.
    tapRow(1);
    EXPECT_TRUE(layer->isLeaving());
    EXPECT_EQ(user()->getCurrentGame(), current);
    // The mystery-box level rises from 2 to the continued game's stage, 6.
    EXPECT_EQ(user()->getLevelForMysteryBox(), 6);
    EXPECT_TRUE(user()->getNeedCheckMysteryBox());
    // The screen's cell background frame is gone from the cache once it leaves.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("HistoryRecordLayer/cellBG.png"),
              nullptr);
}

TEST_F(HistoryRecordLayerTest, AFinishedGameOpensTheTipsOnlyWithGoldForItsCost) {
    setHistory({game(900, true, 7)});
    enter();
    tapRow(0);
    // With no gold the tap opens the store rather than the tips.
    EXPECT_EQ(tips(), nullptr);
    // Without the gold the store opens instead, once.
    StoreAlertLayer* store = dialogOn<StoreAlertLayer>(layer);
    ASSERT_NE(store, nullptr);
    // A second request while the store is open keeps the same dialog rather than adding one.
    layer->openStore();
    EXPECT_EQ(dialogOn<StoreAlertLayer>(layer), store);
    store->removeFromParent();
    // 16 gold is what this stage-7 challenge asks; with it the tap opens the tips.
    user()->addGold(16);
    tapRow(0);
    ASSERT_NE(tips(), nullptr);
    EXPECT_EQ(tips()->getStage(), 7);
    // The accept button carries the tapped row's index as its tag.
    EXPECT_EQ(tips()->getAcceptButton()->getTag(), 0);
    ChallengeTipsLayer* first = tips();
    // Asking again while the tips are open keeps the first dialog.
    layer->showChallengeTips(0, 7, 16);
    EXPECT_EQ(tips(), first);
    runFor(0.5f);
    screenshot("history_challenge_tips");
}

// Accepts the challenge of a finished stage-7 game with 20 gold while another game is in progress.
void HistoryRecordLayerTest::challenge(bool guided, int goldAfter) {
    QVGameData* finished = game(900, true, 7);
    QVGameData* current = game(300, false, 2);
    setHistory({finished});
    user()->setCurrentGame(current);
    user()->addGold(20);
    user()->setDidGuideHistoryRecord(guided);
    user()->setDidPlayOnGame(true);
    finished->setPlayOnNum(3);
    enter();
    tapRow(0);
    runFor(0.5f);
    tap(tips()->getAcceptButton());
    EXPECT_EQ(user()->getGold(), goldAfter);
    EXPECT_EQ(layer->getGoldLabel()->getString(), std::to_string(goldAfter));
    EXPECT_TRUE(user()->getDidGuideHistoryRecord());
    // The challenged game is the new game in progress, at the start of its stage.
    EXPECT_EQ(user()->getCurrentGame(), finished);
    EXPECT_FALSE(finished->isGameOver());
    EXPECT_EQ(finished->getStage(), 7);
    EXPECT_EQ(finished->getPlayOnNum(), 0);
    EXPECT_EQ(finished->getReplayOfRawScore(), 900);
    EXPECT_FALSE(user()->getDidPlayOnGame());
    // The abandoned game went into the history as a finished one.
    EXPECT_TRUE(current->isGameOver());
    EXPECT_TRUE(user()->getHistoryRecordArray()->containsObject(current));
    // It fades to the play screen.
    EXPECT_TRUE(layer->isLeaving());
    step();
    EXPECT_NE(dynamic_cast<TransitionFade*>(director->getRunningScene()), nullptr);
    // The fade ends on the play screen, which the end of the test then leaves as a player would.
    runFor(0.6f);
    EXPECT_EQ(dynamic_cast<TransitionFade*>(director->getRunningScene()), nullptr);
}

TEST_F(HistoryRecordLayerTest, TheFirstChallengeIsFree) {
    // No history guide done yet, so this challenge costs nothing and the 20 gold stays.
    challenge(false, 20);
}

TEST_F(HistoryRecordLayerTest, LaterChallengesCostGold) {
    // With the guide already done the stage-7 challenge takes 16 of the 20 gold, leaving 4.
    challenge(true, 4);
}

TEST_F(HistoryRecordLayerTest, GoldFollowsTheNotificationsAndTheBackKeyWaitsForTheScreen) {
    setHistory({game(900, true)});
    enter();
    user()->addGold(35);
    // The label is expected to follow the user's gold on each of these notifications, 35 then 40.
    __NotificationCenter::getInstance()->postNotification("kNotificationDidGetMagicFish");
    EXPECT_EQ(layer->getGoldLabel()->getString(), "35");
    user()->addGold(5);
    __NotificationCenter::getInstance()->postNotification("kNotificationDidPurchaseProduct");
    EXPECT_EQ(layer->getGoldLabel()->getString(), "40");
    screenshot("history_record_layer");

    // Pressed at once, the back key does not leave; it waits until the screen has finished
    // arriving, here after a second.
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
    EXPECT_FALSE(layer->isLeaving());
    runFor(1.0f);
    // The gold button opens the store, which the back key closes first.
    tap(layer->getGoldButton());
    ASSERT_NE(dialogOn<StoreAlertLayer>(layer), nullptr);
    runFor(1.0f);
    // The first back press closes the store and keeps the screen; only the third press leaves.
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
    runFor(1.0f);
    EXPECT_EQ(dialogOn<StoreAlertLayer>(layer), nullptr);
    EXPECT_FALSE(layer->isLeaving());
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
    EXPECT_TRUE(layer->isLeaving());
}

TEST_F(HistoryRecordLayerTest, BackKeyClosesTheTipsFirst) {
    setHistory({game(900, true, 1)});
    user()->addGold(4);
    enter();
    runFor(1.0f);
    tapRow(0);
    runFor(0.5f);
    // The back key removes the open tips and the screen stays.
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
    runFor(0.5f);
    EXPECT_EQ(tips(), nullptr);
    EXPECT_FALSE(layer->isLeaving());
}

TEST_F(HistoryRecordLayerTest, ButtonsOfOtherKindsOrOutsideTheListDoNothing) {
    setHistory({game(900, true)});
    enter();
    auto* stray = MenuItem::create();
    stray->setTag(3);
    // Tag 3 is past the only row, and a plain Node is not a menu item; neither call may open tips
    // or leave.
    layer->recordButtonAction(stray);
    layer->recordButtonAction(Node::create());
    layer->challengeTipsLayerDidAccept(stray);
    EXPECT_FALSE(layer->isLeaving());
    EXPECT_EQ(tips(), nullptr);
}

TEST_F(HistoryRecordLayerTest, TheGuideChallengesOrContinuesTheFirstRecord) {
    enter();
    // With no records the guide's action has nothing to challenge or continue.
    layer->guideLayerHistoryRecordAction();
    EXPECT_EQ(tips(), nullptr);
    EXPECT_FALSE(layer->isLeaving());
    layer->removeFromParent();

    // A finished best game: the tips open without gold, the challenge being free.
    setHistory({game(900, true, 9), game(300, false)});
    enter();
    layer->guideLayerHistoryRecordAction();
    ASSERT_NE(tips(), nullptr);
    EXPECT_TRUE(tips()->getIsFree());
    layer->removeFromParent();

    // Best here is the unfinished 1500 game, so the guide continues it and the screen leaves.
    QVGameData* best = game(1500, false);
    setHistory({game(900, true)});
    user()->setCurrentGame(best);
    enter();
    layer->guideLayerHistoryRecordAction();
    EXPECT_TRUE(user()->getDidGuideHistoryRecord());
    EXPECT_EQ(user()->getCurrentGame(), best);
    EXPECT_TRUE(layer->isLeaving());
}

TEST_F(HistoryRecordLayerTest, TheFirstVisitShowsTheHistoryGuide) {
    setHistory({game(900, true)});
    auto* first = HistoryRecordLayer::create();
    // The guide is added at create time, before the layer is on a scene.
    EXPECT_NE(dynamic_cast<GuideLayer*>(first->getChildByTag(GuideLayer::kTag)), nullptr);
    scene->addChild(first);
    runFor(0.5f);
    screenshot("history_guide");
    first->removeFromParent();
    user()->setDidGuideHistoryRecord(true);
    auto* later = HistoryRecordLayer::create();
    EXPECT_EQ(later->getChildByTag(GuideLayer::kTag), nullptr);
}
