/*
 * Tests the dialog shown after a stage is cleared. The fixture sets the player's new-best flag,
 * creates the layer from a score, stage and target, attaches a recorder as its delegate and shows
 * it on the test screen. Each test then steps the scheduler and checks the number labels, the
 * crown, the mask and the next button. The screenshot subclass switches drawing on and puts the
 * language back to English after each picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlertDialogFixture.h"
#include "dialogs/success/GameSuccessLayer.h"
#include "dialogs/widgets/ScoreLabel.h"
#include "game/records/QVGameUser.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

// Only the go-to-next-game callback is counted; the other delegate actions do nothing, so a test
// can check that next fired exactly once.
class NextRecorder : public AlertLayerDelegate {
public:
    void alertLayerGameOverAction() override {}
    void alertLayerPlayOnWithGoldAction(Vec2) override {}
    void alertLayerPlayOnWithVideoAction() override {}
    void alertLayerGotoNextGameAction() override { ++nexts; }
    int nexts = 0;
};

// The digit labels of the panel other than the counting score, in the order added.
std::vector<QVLabelSpriteFrame*> fixedNumbers(GameSuccessLayer* layer) {
    std::vector<QVLabelSpriteFrame*> labels;
    for (Node* child : layer->getContent()->getChildren()) {
        auto* label = dynamic_cast<QVLabelSpriteFrame*>(child);
        // The score label is left out by pointer, so only the stage and target numbers remain, in
        // the order they are children of the content node.
        if (label && label != layer->getScoreLabel()) labels.push_back(label);
    }
    return labels;
}

} // namespace

class GameSuccessLayerTest : public AlertDialogTest {
protected:
    static QVGameUser* player() { return DataSource::getInstance()->getGameUser(); }

    GameSuccessLayer* open(int score, int stage, int target, bool newBest) {
        // The flag is set on every open because the tests expect showing the layer to clear it.
        player()->setNewHighScore(newBest);
        success = GameSuccessLayer::create(score, stage, target);
        success->setDelegate(&recorder);
        success->setTag(GameSuccessLayer::kTag);
        success->show(screen, 10);
        return success;
    }
    // Steps until the next button takes taps; the time it took.
    double runUntilTappable() {
        double waited = 0;
        // The 5 s cap stops a menu that never enables from hanging the test; the result is then at
        // least 5, which fails every timing check.
        while (!success->getMenu()->isEnabled() && waited < 5) {
            step();
            waited += stepSeconds;
        }
        return waited;
    }

    NextRecorder recorder;
    GameSuccessLayer* success = nullptr;
};

TEST_F(GameSuccessLayerTest, NamesTheStageAboutToStartAndShrinksLongNumbers) {
    struct Case {
        int score;
        float scale;
    };
    // A five-digit score keeps scale 1 and a six-digit one drops to 0.8, and the target label is
    // expected to follow the score's length rather than its own (15000 is five digits in both
    // cases).
    for (const Case& c : {Case{99999, 1.0f}, Case{100000, 0.8f}}) {
        open(c.score, 6, 15000, false);
        std::vector<QVLabelSpriteFrame*> numbers = fixedNumbers(success);
        ASSERT_EQ(numbers.size(), 2u);
        EXPECT_EQ(numbers[0]->getString(), "6");
        EXPECT_EQ(numbers[1]->getString(), "15000");
        EXPECT_FLOAT_EQ(numbers[1]->getScale(), c.scale) << c.score;
        EXPECT_FLOAT_EQ(success->getScoreLabel()->getScale(), c.scale) << c.score;
        EXPECT_EQ(success->getScoreLabel()->getShownValue(), 0);
        // Each case removes its panel so the next one opens on an empty screen.
        success->removeFromParent();
    }
}

TEST_F(GameSuccessLayerTest, WithoutANewBestTheScoreCountsUpAndTheButtonComesAfterASecond) {
    open(4321, 3, 6000, false);
    EXPECT_FALSE(player()->isNewHighScore()) << "cleared by the show";
    EXPECT_TRUE(success->isShowing());
    // The next button should take taps after 0.42 + 0.28 + 0.35 = 1.05 s, within 0.05 s.
    EXPECT_NEAR(runUntilTappable(), 0.42 + 0.28 + 0.35, 0.05);
    EXPECT_FALSE(success->isShowing());
    EXPECT_EQ(success->getCrown(), nullptr);
    EXPECT_EQ(success->getMask()->getOpacity(), GameSuccessLayer::kMaskOpacity);
    // Three more seconds let the count-up reach the full score.
    runFor(3);
    EXPECT_EQ(success->getScoreLabel()->getShownValue(), 4321);
}

TEST_F(GameSuccessLayerTest, NewBestFliesTheCrownInAndCountsWhenItLands) {
    open(25000, 4, 8000, true);
    EXPECT_FALSE(player()->isNewHighScore());
    // The crown must exist by 1.25 s; the score is still 0 at 1.85 s and counting by 1.95 s, so
    // the crown lands between the two.
    runFor(1.25);
    ASSERT_NE(success->getCrown(), nullptr);
    runFor(0.6);
    EXPECT_EQ(success->getScoreLabel()->getShownValue(), 0) << "not before the crown lands";
    runFor(0.1);
    EXPECT_GT(success->getScoreLabel()->getShownValue(), 0);
    // The entrance ends 1.84 + 0.27 + 0.35 = 2.46 s after opening; 1.95 s have already run, which
    // leaves about 0.51 s.
    EXPECT_NEAR(runUntilTappable(), 1.84 + 0.27 + 0.35 - 1.95, 0.05);
    const Vec2 crown = success->getCrown()->getPosition();
    // The crown's resting place is the top centre of the content, 9 / 1.6 below its top edge,
    // taken to world space and then into the layer's own space, where the crown's position is
    // measured.
    const Vec2 target = success->convertToNodeSpace(success->getContent()->convertToWorldSpace(
        Vec2(success->getContentSizeValue().width / 2, success->getContentSizeValue().height - 9 / 1.6f)));
    EXPECT_NEAR(crown.x, target.x, 0.5f);
    EXPECT_NEAR(crown.y, target.y, 0.5f);
}

TEST_F(GameSuccessLayerTest, NextIsTappableOnceAfterTheEntrance) {
    open(1500, 2, 3000, false);
    runFor(0.5);
    const Vec2 next = centreOf(success->getNextButton());
    // This tap comes at 0.5 s, before the button is enabled, and must be ignored.
    tap(next);
    EXPECT_EQ(recorder.nexts, 0) << "not before the button has come";
    runUntilTappable();
    tap(centreOf(success->getNextButton()));
    // The repeated tap must not fire again, because the menu is disabled once dismissal begins.
    tap(centreOf(success->getNextButton()));
    EXPECT_EQ(recorder.nexts, 1);
    EXPECT_TRUE(success->isDismissing());
    EXPECT_FALSE(success->getMenu()->isEnabled());
}

class GameSuccessLayerScreenshot : public GameSuccessLayerTest {
protected:
    // Drawing is switched on in the constructor so it is already on when the fixture's SetUp runs.
    GameSuccessLayerScreenshot() { drawing = true; }
    void TearDown() override {
        // The language is reset here so the Russian case cannot leak into later tests.
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        GameSuccessLayerTest::TearDown();
    }
};

TEST_F(GameSuccessLayerScreenshot, NewBest) {
    // A game background sits behind the dialog at z -1, scaled by 1.6 and centred at 240, 400.
    auto* background = Sprite::create("Game/GameBG.webp");
    background->setScale(1.6f);
    background->setPosition(Vec2(240, 400));
    screen->addChild(background, -1);
    open(12840, 5, 10000, true);
    // 3.2 s is past the 2.46 s new-best entrance measured above, so the picture shows the settled
    // panel.
    runFor(3.2);
    screenshot("GameSuccessLayer");
}

// The longest row title: both titles share one letter size, the long one on two lines.
TEST_F(GameSuccessLayerScreenshot, RussianRowsShareTheirSize) {
    quoveras::setCurrentLanguageCode(quoveras::kLanguageRu);
    open(12840, 5, 10000, false);
    runFor(2.0);
    screenshot("GameSuccessLayer_ru");
}
