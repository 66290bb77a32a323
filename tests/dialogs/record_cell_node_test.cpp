/*
 * Tests the row that stands for one saved game in the history list. Each row is built from a game
 * record (or none), a row index, a tap target with its selector and a guide flag, and is added to
 * the fixture's scene. Records come from a fresh game data moved on by nextStage to the wanted
 * stage, then given a score and a game-over flag. The tests check which rank, score and cost parts
 * a row draws, and that its action button reports the row index.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "dialogs/history_screen_fixture.h"
#include "dialogs/widgets/RecordCellNode.h"
#include "game/model/QVGameData.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;

namespace {

// Counts the taps a row reports.
class TapTarget : public Ref {
public:
    // The sender is the row's action button, whose tag is the row index.
    void onTap(Ref* sender) { tags.push_back(static_cast<Node*>(sender)->getTag()); }
    std::vector<int> tags;
};

class RecordCellNodeTest : public HistoryScreensTest {
protected:
    void SetUp() override {
        HistoryScreensTest::SetUp();
        // Loaded so that the badge checks can find the history frames by name and compare them.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/HistoryRecordLayer.plist");
    }

    // The loop calls nextStage stage − 1 times, so stage 1 needs no calls and stage 7 needs six.
    static QVGameData* record(int stage, int score, bool over) {
        QVGameData* game = QVGameData::create();
        for (int i = 1; i < stage; ++i)
            game->nextStage(1);
        game->setScore(score);
        game->setGameOver(over);
        return game;
    }
    RecordCellNode* row(QVGameData* game, int index, bool inGuide = false) {
        RecordCellNode* cell =
            RecordCellNode::create(game, index, &target, menu_selector(TapTarget::onTap), inGuide);
        // Each row sits 88 units below the one before it: indices 0, 1 and 2 are at y 700, 612 and
        // 524, so the screenshot shows them apart.
        cell->setPosition(Vec2(240, 700 - 88 * index));
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));
        scene->addChild(cell);
        return cell;
    }
    // The digits drawn on the challenge look, "" when the button says continue.
    static std::string costShown(RecordCellNode* cell) {
        // Only the normal image's direct children are searched, and the first digits label found
        // is returned.
        for (Node* child : cell->getActionButton()->getNormalImage()->getChildren())
            if (auto* digits = dynamic_cast<quoveras::QVLabelSpriteFrame*>(child)) return digits->getString();
        return "";
    }

    TapTarget target;
};

} // namespace

TEST_F(RecordCellNodeTest, EmptyRowHasOnlyItsBackground) {
    RecordCellNode* cell = row(nullptr, 0);
    // With no game, the background is the only child and there is no action button, yet the row
    // still has a width.
    EXPECT_EQ(cell->getChildrenCount(), 1);
    EXPECT_EQ(cell->getActionButton(), nullptr);
    EXPECT_GT(cell->getContentSize().width, 0);
}

TEST_F(RecordCellNodeTest, TopThreeShowCupsAndTheRedBadgeTheRestDigits) {
    for (int index = 0; index < 5; ++index) {
        // Scores fall as the index rises, from 5000 at index 0 to 1000 at index 4.
        RecordCellNode* cell = row(record(3, 1000 * (5 - index), true), index);
        const bool top = index < 3;
        EXPECT_EQ(cell->getCupSprite() != nullptr, top) << index;
        EXPECT_EQ(cell->getRankLabel() != nullptr, !top) << index;
        if (!top) {
            // Rows past the top three show their rank as digits counted from 1, so index 3 shows
            // "4".
            EXPECT_EQ(cell->getRankLabel()->getString(), std::to_string(index + 1));
        }
        SpriteFrame* badge = SpriteFrameCache::getInstance()->getSpriteFrameByName(
            top ? "HistoryRecordLayer/levelBG_Red.png" : "HistoryRecordLayer/levelBG.png");
        EXPECT_EQ(cell->getLevelBadge()->getSpriteFrame(), badge) << index;
        EXPECT_EQ(cell->getActionButton()->getTag(), index);
    }
    // The score is grouped in thousands with commas.
    EXPECT_EQ(row(record(3, 1234567, true), 0)->getScoreLabel()->getString(), "1,234,567");
    screenshot("record_cell_node");
}

TEST_F(RecordCellNodeTest, FinishedGameOffersTheChallengeAtItsCostElseContinue) {
    struct Case {
        int stage;
        bool over;
        bool inGuide;
        std::string shown;
    };
    // Finished games outside the guide show a cost: 4 at stage 1 and 16 at stage 7. A game in the
    // guide, or one not over, shows continue, which costShown reads as "".
    for (const Case& c : {Case{1, true, false, "4"}, Case{7, true, false, "16"}, Case{7, true, true, ""},
                          Case{7, false, false, ""}}) {
        RecordCellNode* cell = row(record(c.stage, 900, c.over), 0, c.inGuide);
        EXPECT_EQ(costShown(cell), c.shown) << c.stage << c.over << c.inGuide;
        EXPECT_EQ(cell->showsContinue(), c.shown.empty());
    }
}

TEST_F(RecordCellNodeTest, TapReportsTheRowIndexToTheTarget) {
    RecordCellNode* cell = row(record(2, 500, true), 3);
    step();
    tap(cell->getActionButton());
    // The tap reaches the target once, carrying row index 3.
    EXPECT_EQ(target.tags, std::vector<int>{3});
}
