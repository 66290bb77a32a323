/*
 * Tests ScoreLabel, a number that counts from its shown value towards a target, and the gold coin
 * that flies to the gold bar. labelAt adds a label to the scene at a start value. An animated
 * setValue only sets the target, and startCounting then moves the shown value frame by frame until
 * it arrives. countOut steps the scene until shown and target agree and keeps every value shown,
 * so tests can check the direction and that the target is never passed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "dialogs/widgets/ScoreLabel.h"
#include "screens/bars/GoldBarSprite.h"
#include "screens/bars/bars_fixture.h"

USING_NS_CC;

namespace {

class ScoreLabelTest : public BarsTest {
protected:
    ScoreLabel* labelAt(int value) {
        ScoreLabel* label = ScoreLabel::create(value, "ScoreNumber/", "Game/ScoreNumber.pvr.ccz");
        scene->addChild(label);
        return label;
    }
    // Steps until the label stops changing (at most 30 s); returns the values it showed.
    std::vector<int> countOut(ScoreLabel* label) {
        std::vector<int> shown{label->getShownValue()};
        // The loop stops after 30 × 60 frames, 30 s at 60 frames a second, so a label that never
        // reaches its target ends the test instead of hanging it.
        for (int i = 0; i < 30 * 60 && label->getShownValue() != label->getTargetValue(); ++i) {
            step();
            shown.push_back(label->getShownValue());
        }
        return shown;
    }
};

} // namespace

TEST_F(ScoreLabelTest, CountsUpAndDownToTheTargetWithoutPassingIt) {
    // Covers counting up, counting down, a large count from zero and a count of two units.
    struct Case {
        int from, to;
    } cases[] = {{100, 250}, {0, 1000}, {250, 100}, {7, 5}};
    for (const Case& c : cases) {
        ScoreLabel* label = labelAt(c.from);
        label->setValue(c.to, true);
        EXPECT_EQ(label->getShownValue(), c.from) << "animated values wait for counting";
        label->startCounting();
        const std::vector<int> shown = countOut(label);
        EXPECT_EQ(shown.back(), c.to) << c.from << "->" << c.to;
        EXPECT_EQ(label->getString(), std::to_string(c.to));
        const int direction = c.to > c.from ? 1 : -1;
        for (size_t i = 1; i < shown.size(); ++i) {
            // Multiplying by direction lets one check serve both up and down counts: each step is
            // zero or towards the target.
            EXPECT_GE(direction * (shown[i] - shown[i - 1]), 0) << "steady towards the target";
            EXPECT_LE(direction * (shown[i] - c.to), 0) << "never past the target";
        }
    }
}

TEST_F(ScoreLabelTest, FastFirstSlowNearTheEnd) {
    ScoreLabel* label = labelAt(0);
    label->setValue(1000, true);
    label->startCounting();
    step();
    // 1.2 x 1000 per second at 60 frames a second.
    EXPECT_NEAR(label->getShownValue(), 20, 1);
    // Without animation the value jumps at once and replaces the running target.
    label->setValue(3, false);
    EXPECT_EQ(label->getShownValue(), 3);
    // No new startCounting follows, yet the value moves: 0.5 s at the slow end rate is one unit,
    // taking 3 to 4.
    label->setValue(5, true);
    runFor(0.5);
    // The last units go at 2 per second.
    EXPECT_EQ(label->getShownValue(), 4);
}

TEST_F(ScoreLabelTest, WithoutAnimationShowsAtOnce) {
    ScoreLabel* label = labelAt(100);
    label->setValue(50, false);
    EXPECT_EQ(label->getShownValue(), 50);
    EXPECT_EQ(label->getString(), "50");
}

TEST_F(ScoreLabelTest, SnapsTheLastUnitsAndStops) {
    ScoreLabel* label = labelAt(97);
    // With snapping on, a gap of 3 is covered in one frame and counting ends.
    label->setSnapToTarget(true);
    label->setValue(100, true);
    label->startCounting();
    step();
    EXPECT_EQ(label->getShownValue(), 100);
    EXPECT_FALSE(label->isCounting());
}

TEST_F(ScoreLabelTest, StoppedLabelHoldsItsValue) {
    ScoreLabel* label = labelAt(0);
    label->setValue(500, true);
    label->startCounting();
    // stopCounting freezes the shown value until startCounting is called again.
    step(3);
    label->stopCounting();
    const int held = label->getShownValue();
    runFor(0.5);
    EXPECT_EQ(label->getShownValue(), held);
    label->startCounting();
    step();
    EXPECT_GT(label->getShownValue(), held);
}

TEST_F(ScoreLabelTest, ALabelAtItsValueAsksForNoFrames) {
    ScoreLabel* label = labelAt(0);
    label->setValue(40, true);
    label->startCounting();
    countOut(label);
    step();
    // An idle time of infinity means the label asks the director for no further frame. An animated
    // setValue asks for the next frame at once, which gives 0.
    EXPECT_EQ(director->getIdleTime(), std::numeric_limits<float>::infinity());
    label->setValue(80, true);
    EXPECT_EQ(director->getIdleTime(), 0.0f);
    countOut(label);
    EXPECT_EQ(label->getShownValue(), 80);
}

TEST_F(ScoreLabelTest, GoldFlyLastsItsSequenceAndRemovesTheCoin) {
    auto* parent = Node::create();
    scene->addChild(parent);
    // The coin flies from (200, 300) to (60, 700) at z order 7 with no delay, and the returned
    // time is 0.87 s.
    const float duration = GoldBarSprite::showGoldFlyAction(0, parent, Vec2(200, 300), Vec2(60, 700), 7);
    EXPECT_NEAR(duration, 0.87, 1e-4);
    ASSERT_EQ(parent->getChildrenCount(), 1);
    Node* coin = parent->getChildren().at(0);
    EXPECT_EQ(coin->getLocalZOrder(), 7);
    EXPECT_EQ(coin->getOpacity(), 0);
    // The coin starts fully transparent, within 32 units of the start point on each axis.
    EXPECT_GE(coin->getPositionX(), 168);
    EXPECT_LT(coin->getPositionX(), 232);
    EXPECT_GE(coin->getPositionY(), 268);
    EXPECT_LT(coin->getPositionY(), 332);
    // At 0.8 s the coin is still there; by 0.9 s it has removed itself, in line with the returned
    // 0.87 s.
    runFor(0.8);
    EXPECT_EQ(parent->getChildrenCount(), 1);
    EXPECT_GT(coin->getScale(), 0.252f) << "grows on its way to the bar";
    runFor(0.1);
    EXPECT_EQ(parent->getChildrenCount(), 0);

    // A delay of 0.26 s adds three times itself to the returned time. A null parent gives 0 and
    // makes no coin.
    EXPECT_NEAR(GoldBarSprite::showGoldFlyAction(0.26f, parent, Vec2::ZERO, Vec2::ZERO, 7), 0.87 + 3 * 0.26,
                1e-4);
    EXPECT_EQ(GoldBarSprite::showGoldFlyAction(0, nullptr, Vec2::ZERO, Vec2::ZERO, 7), 0.0f);
}
