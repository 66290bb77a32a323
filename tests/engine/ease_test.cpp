/*
 * Checks the engine's ease wrappers by sampling eased MoveTo actions at four points in time
 * against each curve's expected values. It also checks that reversing an ease yields its mirror
 * type or the reciprocal rate, and that an OrbitCamera action turns a node about its anchor. Each
 * test creates nodes through the fixture, starts actions on them and advances frames with step
 * before it reads positions or transforms.
 */
#include <cmath>
#include <functional>

#include "action_fixture.h"

USING_NS_CC;

namespace {

// Pairs a label, printed when a check fails, with a factory that wraps the move given to it, so
// each case builds its own ease around its own MoveTo.
struct EaseCase {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    // The curve at t = 1/4, 1/2, 3/4 and 1.
    float expected[4];
};

} // namespace

// Each ease runs a 1 s MoveTo from x 0 to 1000 on its own node; at frames 3, 5, 7 and 9 the time is
// 1/4, 1/2, 3/4 and 1, so x / 1000 is the curve there. The values come from the curves' formulas.
TEST_F(ActionTest, EasesFollowTheirCurves) {
    // Worked example: EaseIn with rate 3 is t cubed, so at t = 1/4 it gives 1/64 = 0.015625.
    // EaseOut with rate 3 is the cube root, so at 1/2 it gives 0.7937. The back eases leave the
    // range 0 to 1, so x can go negative or past 1000.
    const EaseCase cases[] = {
        {"EaseIn 3",
         [](ActionInterval* a) { return EaseIn::create(a, 3.0f); },
         {0.015625f, 0.125f, 0.421875f, 1.0f}},
        {"EaseOut 3",
         [](ActionInterval* a) { return EaseOut::create(a, 3.0f); },
         {0.62996f, 0.79370f, 0.90856f, 1.0f}},
        {"EaseInOut 3",
         [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); },
         {0.0625f, 0.5f, 0.9375f, 1.0f}},
        {"EaseSineIn",
         [](ActionInterval* a) { return EaseSineIn::create(a); },
         {0.07612f, 0.29289f, 0.61732f, 1.0f}},
        {"EaseSineOut",
         [](ActionInterval* a) { return EaseSineOut::create(a); },
         {0.38268f, 0.70711f, 0.92388f, 1.0f}},
        {"EaseSineInOut",
         [](ActionInterval* a) { return EaseSineInOut::create(a); },
         {0.14645f, 0.5f, 0.85355f, 1.0f}},
        // The engine's exponential ease-in stops a thousandth short.
        {"EaseExponentialIn",
         [](ActionInterval* a) { return EaseExponentialIn::create(a); },
         {0.00452f, 0.03025f, 0.17578f, 0.999f}},
        {"EaseExponentialOut",
         [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         {0.82322f, 0.96875f, 0.99448f, 1.0f}},
        {"EaseExponentialInOut",
         [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         {0.015625f, 0.5f, 0.98438f, 1.0f}},
        {"EaseBackIn",
         [](ActionInterval* a) { return EaseBackIn::create(a); },
         {-0.06414f, -0.08770f, 0.18259f, 1.0f}},
        {"EaseBackOut",
         [](ActionInterval* a) { return EaseBackOut::create(a); },
         {0.81741f, 1.08770f, 1.06414f, 1.0f}},
        {"EaseBackInOut",
         [](ActionInterval* a) { return EaseBackInOut::create(a); },
         {-0.09968f, 0.5f, 1.09968f, 1.0f}},
    };
    // Filled in the same order as cases, so nodes[i] is measured against cases[i].
    std::vector<Node*> nodes;
    for (const EaseCase& c : cases) {
        nodes.push_back(addNode());
        nodes.back()->runAction(c.wrap(MoveTo::create(1.0f, Vec2(1000, 0))));
    }
    // This single frame plus the four strides of two below give the frame counts 3, 5, 7 and 9.
    step(1);
    for (int point = 0; point < 4; ++point) {
        step(2);
        // A tolerance of 1e-4 on the fraction is 0.1 px on the 1000 px move.
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_NEAR(nodes[i]->getPositionX() / 1000.0f, cases[i].expected[point], 1e-4f)
                << cases[i].name << " at t = " << (point + 1) / 4.0f;
    }
    // Once t reaches 1, every eased action has finished and is no longer counted as running on its
    // node.
    for (Node* node : nodes)
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// Only reverse() is called, so one shared MoveBy is enough. The sine and back eases swap in for
// out, exponential out becomes in, and EaseIn rate 4 becomes rate 1/4.
TEST_F(ActionTest, EasesReverseIntoTheirMirrors) {
    auto* move = MoveBy::create(1.0f, Vec2(100, 0));
    auto* reversedIn = EaseSineIn::create(move)->reverse();
    EXPECT_NE(dynamic_cast<EaseSineOut*>(reversedIn), nullptr);
    auto* reversedRate = dynamic_cast<EaseIn*>(EaseIn::create(move, 4.0f)->reverse());
    ASSERT_NE(reversedRate, nullptr);
    EXPECT_FLOAT_EQ(reversedRate->getRate(), 0.25f);
    EXPECT_NE(dynamic_cast<EaseBackOut*>(EaseBackIn::create(move)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseExponentialIn*>(EaseExponentialOut::create(move)->reverse()), nullptr);
}

// The card flip of the game: a quarter turn of the eye leaves the node edge-on, and the transform
// stays on the node.
TEST_F(ActionTest, OrbitCameraTurnsTheNodeAboutItsAnchor) {
    Node* back = addNode(Vec2(200, 300));
    back->setContentSize(Size(100, 50));
    back->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The deltaAngleZ argument turns this node from 0 to 90 degrees. The front node below goes
    // from 270 to 360 degrees.
    back->runAction(OrbitCamera::create(1.0f, 1, 0, 0, 90, 0, 0));
    Node* front = addNode(Vec2(200, 300));
    front->setContentSize(Size(100, 50));
    front->setAnchorPoint(Vec2(0.5f, 0.5f));
    front->runAction(OrbitCamera::create(1.0f, 1, 0, 270, 90, 0, 0));

    // Measures the parent-space x span of the content's horizontal midline. A turn by angle a
    // about the vertical axis shrinks the 100 px width to 100·cos a, so 70.71 at 45 degrees.
    auto widthOf = [](Node* node) {
        const Mat4 t = node->getNodeToParentTransform();
        return t.transformPoint(Vec2(100, 25)).x - t.transformPoint(Vec2(0, 25)).x;
    };
    step(5);
    // Five frames is the halfway point. Back is at 45 degrees and front at 270 + 45 = 315 degrees,
    // and both cosines are 0.7071.
    EXPECT_NEAR(widthOf(back), 100.0f * std::cos(CC_DEGREES_TO_RADIANS(45.0f)), 1e-3f);
    EXPECT_NEAR(widthOf(front), 100.0f * std::cos(CC_DEGREES_TO_RADIANS(45.0f)), 1e-3f);
    // The anchor stays put and the height is untouched.
    EXPECT_TRUE(
        back->getNodeToParentTransform().transformPoint(Vec2(50, 25)).fuzzyEquals(Vec2(200, 300), 1e-3f));
    // The vertical span from the bottom midpoint to the top midpoint stays at the content height
    // of 50.
    const Mat4 half = back->getNodeToParentTransform();
    EXPECT_NEAR(half.transformPoint(Vec2(50, 50)).y - half.transformPoint(Vec2(50, 0)).y, 50.0f, 1e-3f);

    // Through the projection the turned card shows in perspective: one edge is taller than the other.
    auto projectedY = [&](const Vec2& p) {
        // w = 1 carries the translation through the transforms, and dividing by w after projection
        // applies the perspective.
        Vec4 v(p.x, p.y, 0.0f, 1.0f);
        back->getNodeToWorldTransform().transformVector(&v);
        director->getProjectionMatrix().transformVector(&v);
        return v.y / v.w;
    };
    const float leftEdge = projectedY(Vec2(0, 50)) - projectedY(Vec2(0, 0));
    const float rightEdge = projectedY(Vec2(100, 50)) - projectedY(Vec2(100, 0));
    // At 45 degrees one edge is nearer the eye, so the two projected edge heights differ.
    EXPECT_GT(std::fabs(leftEdge - rightEdge), 1e-3f);

    // Frame 9 is t = 1. Back is at 90 degrees, edge-on with width 0, and front is at 360 degrees
    // with its full width of 100.
    step(4);
    EXPECT_NEAR(widthOf(back), 0.0f, 1e-3f);
    EXPECT_NEAR(widthOf(front), 100.0f, 1e-3f);
    // Two frames past the end, the final transform is still in place.
    step(2);
    EXPECT_NEAR(widthOf(back), 0.0f, 1e-3f);
}
