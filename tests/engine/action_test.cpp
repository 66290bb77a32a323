/*
 * Checks the engine's actions on a live scene stepped in fixed 1/8 s frames: delays and calls in
 * sequences, spawns, speed, repeats, moves that stack, blinks, cleanup, tags, clones and reverses,
 * and instant and progress actions. Each test adds nodes through the fixture, runs actions, steps
 * a counted number of frames, then checks node state or the frames that recordFrame calls pushed.
 * The first step after runAction only starts an action's clock, so after n steps an action has
 * seen (n - 1) / 8 s; for example, a 0.5 s MoveBy is halfway after 3 steps and done after 5.
 */
#include "action_fixture.h"

USING_NS_CC;

namespace {

// A horizontal slide over the engine's stackable move, as the game's own moves derive from MoveTo:
// only x is applied, the node keeps whatever y others give it.
class MoveXOnly : public MoveTo {
public:
    // Built the engine's usual way: a plain new, then autorelease, so the node that runs the
    // action keeps it alive.
    static MoveXOnly* create(float duration, const Vec2& position) {
        auto* action = new MoveXOnly();
        action->initWithDuration(duration, position);
        action->autorelease();
        return action;
    }
    // Works on the move's own start, delta and previous position, so the node's x follows any
    // change other code makes. In the test below, the node starts at (100, 40) and moves to x 300
    // over 0.5 s, so it is at x 200 after 3 steps. If x is then pushed to 210, the start shifts to
    // 110 and the move ends at 310.
    void update(float t) override {
        const Vec3 current(_target->getPositionX(), _target->getPositionY(), 0.0f);
        // Shifts the start by however far the node moved since the last update, so other moves and
        // direct position changes add up instead of being overwritten.
        _startPosition = _startPosition + (current - _previousPosition);
        const Vec3 next = _startPosition + _positionDelta * t;
        // Only x is written; the interpolated y is kept in _previousPosition but never applied, so
        // the node's y stays whatever else sets it.
        _target->setPositionX(next.x);
        _previousPosition = next;
    }
};

} // namespace

// Example case: a 0.55 s delay is first used up after 5 steps of 1/8 s past frame 1 (0.625 s), so
// its call fires in frame 6. A zero delay fires in frame 1 itself.
TEST_F(ActionTest, ADelayThenACallFiresInTheFrameTheDelayIsUsedUp) {
    struct Case {
        float delay;
        int frame;
    };
    // Frame 1 only starts the clock; each later frame adds 1/8 s.
    const Case cases[] = {{0.0f, 1}, {0.1f, 2}, {0.125f, 2}, {0.5f, 5}, {0.55f, 6}};
    std::vector<std::vector<int>> fired(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        addNode()->runAction(
            Sequence::create(DelayTime::create(cases[i].delay), recordFrame(&fired[i]), nullptr));
    // Eight frames run past the latest expected frame, 6, so a call that fired twice would show up
    // as an extra entry.
    step(8);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fired[i], std::vector<int>{cases[i].frame}) << "delay " << cases[i].delay;
}

// Calls are instant, so the first fires as the sequence starts. The second comes 0.25 s later, in
// frame 3, and the third 0.75 s after the start, in frame 7. Twelve frames leave room for any
// repeat firing.
TEST_F(ActionTest, CallsInALongSequenceFireOnceEachAtTheirPlace) {
    std::vector<int> first, second, third;
    Node* node = addNode();
    node->runAction(Sequence::create(recordFrame(&first), DelayTime::create(0.25f), recordFrame(&second),
                                     DelayTime::create(0.5f), recordFrame(&third), nullptr));
    step(12);
    EXPECT_EQ(first, std::vector<int>{1});
    EXPECT_EQ(second, std::vector<int>{3});
    EXPECT_EQ(third, std::vector<int>{7});
    // The sequence ends with a call, so it leaves the node once that call has run.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, ALongFrameSkippingAMemberStillFinishesIt) {
    std::vector<int> fired;
    Node* node = addNode();
    node->runAction(Sequence::create(MoveTo::create(0.25f, Vec2(100, 0)), recordFrame(&fired),
                                     DelayTime::create(1.0f), nullptr));
    step(1);
    // The clock now reports 0.5 s, so frame 2 covers well past the 0.25 s move. The move must
    // still land exactly on its end, and the call after it must fire in that same frame.
    director->setClock([] { return 0.5f; });
    step(1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_EQ(fired, std::vector<int>{2});
}

// After 3 steps (0.25 s) the move is half done (x 50) and the scale a quarter done (1 + 0.25 =
// 1.25). The move ends at step 5 and the scale at step 9 (1 s). The spawn counts as one running
// action until its longer member ends.
TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestMember) {
    Node* node = addNode();
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(100, 0)), ScaleTo::create(1.0f, 2.0f), nullptr));
    step(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.25f);
    step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    step(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    step(1);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// At speed 2, 0.25 s of frames is 0.5 s of the 1 s move, so x is 40 after 3 steps. At step 5 the
// move has seen 1 s and has ended.
TEST_F(ActionTest, SpeedScalesTheTimeOfItsAction) {
    Node* node = addNode();
    node->runAction(Speed::create(MoveBy::create(1.0f, Vec2(80, 0)), 2.0f));
    step(3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40.0f);
    step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 80.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, RepeatForeverCarriesTheOvershootIntoTheNextRound) {
    struct Case {
        float speed;
        float period;
        std::vector<int> frames;
    };
    // Round k ends in the first frame whose time since frame 1, times the speed, reaches k periods.
    const Case cases[] = {
        {1.0f, 0.3f, {4, 6, 9, 11}}, {1.5f, 0.4f, {4, 6, 8, 10}}, {1.0f, 0.25f, {3, 5, 7, 9, 11}}};
    std::vector<std::vector<int>> fired(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* forever = RepeatForever::create(
            Sequence::create(DelayTime::create(cases[i].period), recordFrame(&fired[i]), nullptr));
        // The cast gives both branches of the conditional a common type. At speed 1 the repeat
        // runs bare, without a Speed wrapper.
        addNode()->runAction(cases[i].speed == 1.0f ? static_cast<Action*>(forever)
                                                    : Speed::create(forever, cases[i].speed));
    }
    // First case: rounds end when the elapsed time reaches 0.3, 0.6, 0.9 and 1.2 s, that is after
    // 2.4, 4.8, 7.2 and 9.6 steps, so in frames 4, 6, 9 and 11. If each round restarted from the
    // frame it ended in, dropping the overshoot, round 2 would end in frame 7.
    step(11);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fired[i], cases[i].frames) << "period " << cases[i].period << " speed " << cases[i].speed;
}

// Each round moves 10 over 0.25 s and then fires. After 4 steps (0.375 s) the node is 1.5 rounds
// along, x 15. The calls land at 0.25, 0.5 and 0.75 s, in frames 3, 5 and 7.
TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    std::vector<int> fired;
    Node* node = addNode();
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), recordFrame(&fired), nullptr), 3));
    step(4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15.0f);
    step(5);
    EXPECT_EQ(fired, (std::vector<int>{3, 5, 7}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// After 0.25 s the MoveBy has given (20, 0) and the MoveTo a quarter of its (0, 40) delta. Both
// keep adding their shares after the node is pushed by (10, 5), so at 1 s it ends at (80, 40) +
// (10, 5).
TEST_F(ActionTest, MovesStackWithOtherMoves) {
    Node* node = addNode(Vec2(0, 0));
    node->runAction(MoveBy::create(1.0f, Vec2(80, 0)));
    node->runAction(MoveTo::create(1.0f, Vec2(0, 40)));
    step(3);
    EXPECT_EQ(node->getPosition(), Vec2(20, 10));
    // Game code moves the node meanwhile; the moves carry on from there.
    node->setPosition(node->getPosition() + Vec2(10, 5));
    step(6);
    EXPECT_EQ(node->getPosition(), Vec2(90, 45));
}

TEST_F(ActionTest, ASubclassOfMoveToReadsTheMovesState) {
    Node* node = addNode(Vec2(100, 40));
    node->runAction(MoveXOnly::create(0.5f, Vec2(300, 500)));
    step(3);
    EXPECT_EQ(node->getPosition(), Vec2(200, 40));
    node->setPositionY(70);
    node->setPositionX(node->getPositionX() + 10);
    step(2);
    EXPECT_EQ(node->getPosition(), Vec2(310, 70));
}

// Each pass uses a fresh node on the same scene. With 2 blinks in 1 s, each blink lasts 0.5 s. At
// 0.125 s the node is in the first blink's hidden half, and at 0.375 s in its shown half. At 1 s
// the start visibility is back.
TEST_F(ActionTest, BlinkRestoresTheVisibilityItStartedWith) {
    for (bool startVisible : {true, false}) {
        Node* node = addNode();
        node->setVisible(startVisible);
        node->runAction(Blink::create(1.0f, 2));
        // Each of the two blinks is hidden for its first half, shown for its second.
        step(2);
        EXPECT_FALSE(node->isVisible());
        step(2);
        EXPECT_TRUE(node->isVisible());
        step(5);
        EXPECT_EQ(node->isVisible(), startVisible);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
    // Inside a sequence the blink is stopped as the sequence moves on.
    Node* node = addNode();
    // Three blinks in 0.5 s; after 6 steps (0.625 s) the sequence is in its delay, so one action
    // is still running.
    node->runAction(Sequence::create(Blink::create(0.5f, 3), DelayTime::create(1.0f), nullptr));
    step(6);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(ActionTest, CleanupStopsEveryActionOfTheTreeAndNothingFiresLater) {
    std::vector<int> fired;
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    child->runAction(Sequence::create(DelayTime::create(0.5f), recordFrame(&fired), nullptr));
    // 0.125 s into the child's 0.5 s delay. Without cleanup, the call would fire in frame 5,
    // inside the six later steps.
    step(2);
    // Kept alive past removal so its action count can still be read; the release at the end
    // balances this.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    step(6);
    EXPECT_TRUE(fired.empty());
    parent->release();
}

TEST_F(ActionTest, AnActionMayStopItsOwnNodesActions) {
    std::vector<int> fired;
    Node* node = addNode();
    node->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    // The stop fires at 0.25 s, in frame 3. It takes all three actions, including the sequence
    // running it and the one whose call would otherwise fire in frame 5.
    node->runAction(Sequence::create(DelayTime::create(0.25f),
                                     CallFunc::create([node] { node->stopAllActions(); }), nullptr));
    node->runAction(Sequence::create(DelayTime::create(0.5f), recordFrame(&fired), nullptr));
    step(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    const Vec2 stoppedAt = node->getPosition();
    step(4);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(node->getPosition(), stoppedAt);
}

TEST_F(ActionTest, ANodeRemovingItselfIsFreedAfterItsStep) {
    // The log should gain the node's destruction entry once RemoveSelf runs at 0.5 s, in frame 5.
    auto* node = LoggingNode::create("cat", &log);
    scene->addChild(node);
    node->runAction(
        Sequence::create(DelayTime::create(0.25f), FadeOut::create(0.25f), RemoveSelf::create(), nullptr));
    step(5);
    EXPECT_NE(std::find(log.begin(), log.end(), "~cat"), log.end());
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheSceneWaitUntilItEnters) {
    // Held as a screen holds a node it adds later; the manager alone would let it go.
    auto* node = Node::create();
    // The action alone would not hold the node, so this retain keeps it alive until it is added to
    // the scene; the release at the end balances it.
    node->retain();
    node->runAction(MoveBy::create(0.25f, Vec2(8, 0)));
    // A node outside the scene does not advance its actions, however many frames pass.
    step(4);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    scene->addChild(node);
    // The frame after entering only starts the move's clock; one more 1/8 s step gives half of the
    // 0.25 s move, x 4.
    step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 4.0f);
    step(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 8.0f);
    node->release();
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    Node* node = addNode();
    auto* move = MoveBy::create(1.0f, Vec2(10, 0));
    move->setTag(30);
    node->runAction(move);
    auto* fade = FadeTo::create(1.0f, 0);
    fade->setTag(30);
    node->runAction(fade);
    auto* scale = ScaleTo::create(1.0f, 2.0f);
    scale->setTag(7);
    node->runAction(scale);
    // With two actions tagged 30, the lookup finds the one run first. stopActionByTag stops only
    // that one, which leaves the fade to be found next.
    EXPECT_EQ(node->getActionByTag(30), move);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->stopActionByTag(30);
    EXPECT_EQ(node->getActionByTag(30), fade);
    Action* another = move->clone();
    another->setTag(30);
    node->runAction(another);
    // Stops both remaining actions tagged 30, the fade and the clone, and leaves only the scale
    // tagged 7.
    node->stopAllActionsByTag(30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_EQ(node->getActionByTag(7), scale);
}

TEST_F(ActionTest, ClonesRunOnTheirOwnAndReversesGoBack) {
    Node* a = addNode();
    Node* b = addNode(Vec2(50, 0));
    auto* original =
        Sequence::create(MoveBy::create(0.5f, Vec2(40, 0)), RotateBy::create(0.5f, 90.0f), nullptr);
    // Retained so the sequence is still alive to be reversed after a's run of it has ended.
    original->retain();
    a->runAction(original);
    b->runAction(original->clone());
    // Nine steps give the full 1 s sequence. The clone moves b from its own start at x 50 to 90,
    // apart from a.
    step(9);
    EXPECT_EQ(a->getPosition(), Vec2(40, 0));
    EXPECT_EQ(b->getPosition(), Vec2(90, 0));
    EXPECT_FLOAT_EQ(b->getRotation(), 90.0f);
    // The reverse undoes the move and the turn, bringing a back to x 0 and rotation 0; the
    // rotation check allows for float error.
    a->runAction(original->reverse());
    original->release();
    step(9);
    EXPECT_FLOAT_EQ(a->getPositionX(), 0.0f);
    EXPECT_NEAR(a->getRotation(), 0.0f, 1e-4f);
}

TEST_F(ActionTest, RotateToTurnsTheShortWay) {
    Node* node = addNode();
    node->setRotation(350.0f);
    // The short way from 350 to 10 is +20, not -340. Halfway is 360, and the end is 370, which is
    // not wrapped into 0..360.
    node->runAction(RotateTo::create(0.5f, 10.0f));
    step(3);
    EXPECT_FLOAT_EQ(node->getRotation(), 360.0f);
    step(2);
    EXPECT_FLOAT_EQ(node->getRotation(), 370.0f);
}

TEST_F(ActionTest, FadesAndScalesReachTheirTargets) {
    Node* node = addNode();
    node->setScale(2.0f);
    node->runAction(Spawn::create(FadeOut::create(0.5f), ScaleBy::create(0.5f, 1.5f), nullptr));
    step(3);
    // Halfway through a fade from 255, the opacity is 127.5, read back as 127. The ScaleBy of 1.5
    // from scale 2 ends at 3, so it is at 2.5 halfway.
    EXPECT_EQ(node->getOpacity(), 127);
    EXPECT_FLOAT_EQ(node->getScale(), 2.5f);
    step(2);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getScale(), 3.0f);
    // The FadeIn starts from the 0 that the fade out left and reaches 255 after its 0.25 s, 3
    // steps.
    node->runAction(FadeIn::create(0.25f));
    step(3);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, BezierToEndsOnItsPointThroughItsControls) {
    Node* node = addNode(Vec2(0, 0));
    ccBezierConfig config;
    config.controlPoint_1 = Vec2(0, 100);
    config.controlPoint_2 = Vec2(100, 100);
    config.endPosition = Vec2(100, 0);
    node->runAction(BezierTo::create(1.0f, config));
    step(5);
    // The middle of this symmetric curve: x halfway, y three quarters of the control height.
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8. That gives x = (0 + 0 + 300 + 100) /
    // 8 = 50 and y = (0 + 300 + 300 + 0) / 8 = 75.
    EXPECT_FLOAT_EQ(node->getPositionY(), 75.0f);
    step(4);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
}

TEST_F(ActionTest, InstantActionsActInTheFirstFrame) {
    Node* node = addNode();
    std::vector<Node*> called;
    std::vector<Ref*> objects;
    // Derives from Ref so it can be the target of CallFuncO's selector call, which hands it the
    // node.
    struct Receiver : Ref {
        std::vector<Ref*>* objects;
        void take(Ref* object) { objects->push_back(object); }
    };
    auto* receiver = new Receiver();
    receiver->objects = &objects;
    receiver->autorelease();
    node->runAction(Sequence::create(
        Hide::create(), Place::create(Vec2(7, 9)), CallFuncN::create([&](Node* n) { called.push_back(n); }),
        CallFuncO::create(receiver, callfuncO_selector(Receiver::take), node), nullptr));
    step(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 9));
    EXPECT_EQ(called, std::vector<Node*>{node});
    EXPECT_EQ(objects, std::vector<Ref*>{node});
    // Starting hidden: the first toggle shows the node, Show keeps it shown, and the second toggle
    // hides it again, all in one frame.
    node->runAction(
        Sequence::create(ToggleVisibility::create(), Show::create(), ToggleVisibility::create(), nullptr));
    step(1);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, ProgressActionsMoveATimersPercentage) {
    auto* timer = ProgressTimer::create(Sprite::create());
    scene->addChild(timer);
    timer->setPercentage(20.0f);
    // ProgressTo moves 20 to 60 over 0.5 s, so the timer is at 40 after 3 steps. At 0.625 s it is
    // 0.125 s into the 100-to-0 run, so 50. At 0.75 s it reaches 0 and the sequence ends.
    timer->runAction(Sequence::create(ProgressTo::create(0.5f, 60.0f),
                                      ProgressFromTo::create(0.25f, 100.0f, 0.0f), nullptr));
    step(3);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 40.0f);
    step(3);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50.0f);
    step(1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0.0f);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0);
}
