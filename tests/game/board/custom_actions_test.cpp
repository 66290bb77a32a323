/*
 * Tests the game's custom interval actions against their timing and end-state rules. The actions
 * covered are a gravity fall whose duration comes from distance and gravity, a lift that rises
 * from an initial speed against an acceleration, an x-only slide, a stage-clear move and scale
 * that leave fading copies beside the banner, and a counter that writes numbers into a label. Some
 * tests run actions on scene nodes through the fixture's fixed-step clock. Others call
 * startWithTarget, step or update by hand to see what happens at chosen points of the interval.
 * TextNode gives the counter a string to write into.
 */
#include <cmath>
#include <vector>

#include "game/actions/CCFreeFallAction.h"
#include "game/actions/CCLabelAction.h"
#include "game/actions/CCMoveX.h"
#include "game/actions/CCSlowFallActionY.h"
#include "game/actions/CCStageClearMove.h"
#include "game/actions/CCStageClearScale.h"
#include "game/board/board_fixture.h"

USING_NS_CC;

namespace {

class CustomActions : public BoardTest {
protected:
    // The node joins the running scene, so actions run on it advance with director steps.
    Node* bareNode(const Vec2& position) {
        Node* node = Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }
};

// A node with a label interface, as the score labels have.
class TextNode : public Node, public LabelProtocol {
public:
    // Follows the engine's create pattern: the node is autoreleased and its owner must retain it
    // or add it to a parent.
    static TextNode* create() {
        auto* node = new TextNode();
        node->autorelease();
        return node;
    }
    void setString(const std::string& text) override { _text = text; }
    const std::string& getString() const override { return _text; }

private:
    std::string _text;
};

TEST_F(CustomActions, AFreeFallLastsAsGravityWantsAndLandsExactly) {
    Node* node = bareNode(Vec2(123, 900));
    auto* fall = CCFreeFallAction::create(Vec2(50, 900), Vec2(300, 0), 4500.0f);
    // The duration is sqrt(2h/g) with h = 900 and g = 4500, so sqrt(0.4) ≈ 0.632 s. The x values
    // 50 and 300 do not enter it.
    EXPECT_NEAR(fall->getDuration(), std::sqrt(2.0f * 900 / 4500), 1e-5);
    node->runAction(fall);
    runFor(0.3);
    // Inverting y = 900 − ½·4500·e² recovers the elapsed time from the position. For example,
    // after 0.3 s y is 900 − 202.5 = 697.5.
    const float elapsed = node->getPositionY() < 900 ? std::sqrt(2 * (900 - node->getPositionY()) / 4500) : 0;
    EXPECT_NEAR(elapsed, 0.3, kTimeTolerance) << "y follows from.y − ½·g·e²";
    runFor(0.4);
    // By 0.7 s the 0.632 s fall is over and y is exactly 0. x keeps 123 because the engine never
    // calls the action's own done test, which is the one that would set the whole target position.
    EXPECT_EQ(node->getPositionY(), 0.0f);
    EXPECT_EQ(node->getPositionX(), 123.0f) << "x is not the action's";
}

TEST_F(CustomActions, FallsWithoutDistanceOrSpeedTakeOneFrameAndStayPut) {
    Node* node = bareNode(Vec2(10, 40));
    // Zero distance and zero speed each give one 60 Hz frame, 1/60 s, instead of a zero duration.
    auto* still = CCFreeFallAction::create(Vec2(10, 40), Vec2(10, 40), 4500.0f);
    auto* noLift = CCSlowFallActionY::create(Vec2(10, 40), 0.0f, 3000.0f);
    EXPECT_FLOAT_EQ(still->getDuration(), 1.0f / 60);
    EXPECT_FLOAT_EQ(noLift->getDuration(), 1.0f / 60);
    node->runAction(Sequence::create(still, noLift, nullptr));
    runFor(0.1);
    EXPECT_EQ(node->getPositionY(), 40.0f);
}

TEST_F(CustomActions, AFreeFallRisesWhenTheTargetIsAbove) {
    Node* node = bareNode(Vec2(0, 0));
    node->runAction(CCFreeFallAction::create(Vec2(0, 0), Vec2(0, 100), 2000.0f));
    runFor(0.2);
    // Rising from rest, y is ½·2000·0.2² = 40 at 0.2 s. The duration is sqrt(2·100/2000) ≈ 0.316
    // s, so by 0.4 s the node sits exactly on 100.
    EXPECT_NEAR(node->getPositionY(), 0.5f * 2000 * 0.2f * 0.2f, 2.0f);
    runFor(0.2);
    EXPECT_EQ(node->getPositionY(), 100.0f);
}

TEST_F(CustomActions, TheBoardsGravityIsThePhoneValue) {
    // 2.25 / 1.6 · 2000 = 2812.5. The 1.6 matches the fixture's content scale factor.
    EXPECT_FLOAT_EQ(CCFreeFallAction::getDefaultGravity(), 2.25f / 1.6f * 2000);
}

TEST_F(CustomActions, TheLiftRisesFifteenUnitsInATenthOfASecondFromRest) {
    Node* node = bareNode(Vec2(7, 100));
    // With speed 300 and deceleration 3000, the duration is v/a = 0.1 s and the rise is v²/2a =
    // 90000/6000 = 15, so the end is (7, 115).
    auto* lift = CCSlowFallActionY::create(Vec2(7, 100), 300.0f, 3000.0f);
    EXPECT_FLOAT_EQ(lift->getDuration(), 0.1f);
    EXPECT_EQ(lift->getEndPosition(), Vec2(7, 115));
    node->runAction(lift);
    runFor(0.05);
    // Half the time gives a quarter of the height (a frame's worth of rounding allowed).
    EXPECT_NEAR(node->getPositionY(), 100 + 15.0f / 4, 0.6f) << "slow at first";
    // After 0.11 s in all the lift is over, y sits exactly on 115, and x is untouched.
    runFor(0.06);
    EXPECT_FLOAT_EQ(node->getPositionY(), 115.0f);
    EXPECT_EQ(node->getPositionX(), 7.0f);
}

TEST_F(CustomActions, ALiftTakesAZeroOrNegativeAccelerationAsPositive) {
    struct Case {
        float acceleration, duration, height;
    } cases[] = {{0.0f, 10.0f, 50.0f}, {-5.0f, 2.0f, 10.0f}, {5.0f, 2.0f, 10.0f}};
    for (const Case& c : cases) {
        auto* lift = CCSlowFallActionY::create(Vec2(0, 0), 10.0f, c.acceleration);
        EXPECT_FLOAT_EQ(lift->getDuration(), c.duration) << c.acceleration;
        EXPECT_FLOAT_EQ(lift->getEndPosition().y, c.height) << c.acceleration;
    }
}

TEST_F(CustomActions, FallsAndCountersAreNeitherCopiedNorReversed) {
    auto* lift = CCSlowFallActionY::create(Vec2(0, 0), 300.0f, 3000.0f);
    auto* fall = CCFreeFallAction::create(Vec2(0, 10), Vec2(0, 0));
    auto* counter = CCLabelAction::create(0, 10, true, 1.0f);
    EXPECT_EQ(lift->clone(), nullptr);
    EXPECT_EQ(lift->reverse(), nullptr);
    EXPECT_EQ(fall->clone(), nullptr);
    EXPECT_EQ(fall->reverse(), nullptr);
    EXPECT_EQ(counter->clone(), nullptr);
    EXPECT_EQ(counter->reverse(), nullptr);
}

// The falls' and the counter's own done tests (the engine asks only its constant one) set the
// final value once the interval is over, and nothing before.
TEST_F(CustomActions, TheirOwnDoneTestsSetTheFinalValueOnceOver) {
    Node* faller = Node::create();
    Node* lifter = Node::create();
    TextNode* label = TextNode::create();
    auto* fall = CCFreeFallAction::create(Vec2(50, 900), Vec2(300, 0), 4500.0f);
    auto* lift = CCSlowFallActionY::create(Vec2(7, 100), 300.0f, 3000.0f);
    auto* counter = CCLabelAction::create(1980, 0, true, 1.0f);
    // The actions are started by hand, without the action manager, so the test decides when isDone
    // is asked.
    fall->startWithTarget(faller);
    lift->startWithTarget(lifter);
    counter->startWithTarget(label);
    const std::vector<ActionInterval*> actions = {fall, lift, counter};
    // The nodes are moved after each step, so any later write by isDone shows up as a changed
    // value.
    auto stepAllAndMoveTheirNodes = [&](float dt) {
        for (ActionInterval* action : actions)
            action->step(dt);
        faller->setPosition(Vec2(1, 2));
        lifter->setPosition(Vec2(3, 4));
        label->setString("moved");
    };
    // A zero step leaves all three running, and isDone writes nothing while they run.
    stepAllAndMoveTheirNodes(0.0f);
    EXPECT_FALSE(fall->isDone() || lift->isDone() || counter->isDone());
    EXPECT_EQ(faller->getPosition(), Vec2(1, 2));
    EXPECT_EQ(lifter->getPosition(), Vec2(3, 4));
    EXPECT_EQ(label->getString(), "moved");

    // A 2 s step passes every duration. isDone then writes the end values: the fall's whole
    // target, the lift's y only, and the counter's final number.
    stepAllAndMoveTheirNodes(2.0f);
    EXPECT_TRUE(fall->isDone() && lift->isDone() && counter->isDone());
    EXPECT_EQ(faller->getPosition(), Vec2(300, 0)) << "x too: the whole \"to\" position";
    EXPECT_EQ(lifter->getPosition(), Vec2(3, 115)) << "only y";
    EXPECT_EQ(label->getString(), "0");
}

TEST_F(CustomActions, ASlideMovesOnlyXAndStacksWithOtherMoves) {
    Node* node = bareNode(Vec2(100, 40));
    // The slide targets (300, 500) but changes only x, so y stays at 40.
    node->runAction(CCMoveX::create(0.5f, Vec2(300, 500)));
    runFor(0.6);
    EXPECT_EQ(node->getPosition(), Vec2(300, 40));

    Node* pushed = bareNode(Vec2(0, 0));
    // The slide's 100 and MoveBy's (20, 30) combine to (120, 30), so the slide does not overwrite
    // x changes made by the other running move.
    pushed->runAction(CCMoveX::create(0.5f, Vec2(100, 0)));
    pushed->runAction(MoveBy::create(0.5f, Vec2(20, 30)));
    runFor(0.6);
    EXPECT_NEAR(pushed->getPositionX(), 120.0f, 1e-3);
    EXPECT_NEAR(pushed->getPositionY(), 30.0f, 1e-3);
}

TEST_F(CustomActions, CopiesOfTheSlideAndTheBannerActionsArePlainEngineActions) {
    auto* slide = CCMoveX::create(0.2f, Vec2(1, 2));
    auto* move = CCStageClearMove::create(0.2f, Vec2(1, 2));
    auto* scale = CCStageClearScale::create(0.2f, 2.0f);
    // Clones come back as engine MoveTo and ScaleTo objects, not as the custom classes.
    EXPECT_EQ(dynamic_cast<CCMoveX*>(slide->clone()), nullptr);
    EXPECT_NE(dynamic_cast<MoveTo*>(slide->clone()), nullptr);
    EXPECT_EQ(dynamic_cast<CCStageClearMove*>(move->clone()), nullptr);
    EXPECT_NE(dynamic_cast<MoveTo*>(move->clone()), nullptr);
    EXPECT_EQ(dynamic_cast<CCStageClearScale*>(scale->clone()), nullptr);
    EXPECT_NE(dynamic_cast<ScaleTo*>(scale->clone()), nullptr);
}

TEST_F(CustomActions, TheBannerLeavesFadingCopiesByTheSummedUpdateTimes) {
    // The banner's frame is on the English text sheet, which the fixture does not load.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Game/GameLayer/GameText_En.plist");
    struct Case {
        std::function<FiniteTimeAction*()> action;
        double firstCopyBy;
    } cases[] = {
        // Summing t·duration passes 0.15 after 0.035 s, long before 0.15 s of frames.
        {[] { return CCStageClearMove::create(1.0f, Vec2(200, 300)); }, 0.04},
        {[] { return CCStageClearScale::create(1.0f, 3.0f); }, 0.025},
    };
    for (const Case& c : cases) {
        Node* parent = bareNode(Vec2::ZERO);
        Sprite* banner = Sprite::createWithSpriteFrameName("GameText/StageClear.png");
        // Opacity 200 gives the copies a known ceiling to be checked against.
        banner->setOpacity(200);
        parent->addChild(banner);
        banner->runAction(c.action());
        runFor(c.firstCopyBy);
        ASSERT_GE(parent->getChildrenCount(), 2) << "a copy beside the banner";
        // Sorting applies the z-orders, so the child list reflects drawing order before the banner
        // is expected last.
        parent->sortAllChildren();
        ASSERT_EQ(parent->getChildren().back(), banner) << "the banner is drawn in front of its copies";
        auto* copy = static_cast<Sprite*>(parent->getChildren().front());
        EXPECT_NEAR(copy->getPositionX(), banner->getPositionX(), 5.0f);
        EXPECT_NEAR(copy->getScaleX(), banner->getScaleX(), 0.1f);
        EXPECT_LE(copy->getOpacity(), 200);
        // By 1.3 s more, the 1 s action has ended and every copy has faded and been removed,
        // leaving only the banner.
        runFor(1.3);
        EXPECT_EQ(parent->getChildrenCount(), 1) << "every copy faded and went";
    }
}

TEST_F(CustomActions, ABannerWithoutAParentLeavesNoCopies) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Game/GameLayer/GameText_En.plist");
    auto* move = CCStageClearMove::create(0.5f, Vec2(10, 10));
    Node* banner = Node::create();
    // The move is driven by hand from t = 0 to 1 in hundredths on a node with no parent. The
    // update at t = 1 still puts the node on (10, 10).
    move->startWithTarget(banner);
    for (int i = 0; i <= 100; ++i)
        move->update(static_cast<float>(i) / 100);
    EXPECT_EQ(banner->getPosition(), Vec2(10, 10));
}

TEST_F(CustomActions, TheCounterShowsTruncatedNumbersPlainOrAsABonus) {
    struct Case {
        int from, to;
        bool plain, bonusFormat;
        std::string atHalf;
    } cases[] = {
        {1980, 0, false, true, "Bonus 990"},
        {1980, 0, true, true, "990"},
        {1980, 0, false, false, "990"},
        {0, -3, true, false, "-1"},
    };
    for (const Case& c : cases) {
        TextNode* label = TextNode::create();
        auto* counter = CCLabelAction::create(c.from, c.to, c.plain, 1.0f);
        counter->setBonusFormat(c.bonusFormat);
        counter->startWithTarget(label);
        counter->update(0.5f);
        EXPECT_EQ(label->getString(), c.atHalf);
    }
    // This case has no expectation: it runs a full update on a node that is not a LabelProtocol.
    auto* counter = CCLabelAction::create(0, 10, true, 1.0f);
    Node* notALabel = Node::create();
    counter->startWithTarget(notALabel);
    counter->update(1.0f);
}

} // namespace
