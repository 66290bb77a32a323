/*
 * Exercises the scene-graph node through the engine fixture's director, frame runner and shared
 * log, with LoggingNode children that append their names and lifecycle events to that log. The
 * tests check child ordering by z-order and arrival, lookup and removal by tag or name, and the
 * enter, exit and cleanup sequence across a tree and across a scene replacement. They also cover
 * how removal with or without cleanup treats schedules, opacity and colour cascading, conversion
 * between node and world space, skewing, the global visual revision counter and retention of a
 * user object.
 */
#include "engine_fixture.h"

USING_NS_CC;

namespace {

using Log = std::vector<std::string>;

// Sorts first so the names come back in drawing order rather than in the order the children were
// inserted.
std::vector<std::string> childNames(Node* parent) {
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (Node* child : parent->getChildren())
        names.push_back(child->getName());
    return names;
}

// Compares each component with a 0.001 tolerance, since rotation and scale pass through float
// trigonometry and matrix products.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

} // namespace

class NodeTest : public EngineTest {};

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndReorderingArrivesAgain) {
    auto* parent = LoggingNode::create("parent", &log);
    parent->addChild(LoggingNode::create("a", &log), 0);
    parent->addChild(LoggingNode::create("b", &log), -1);
    parent->addChild(LoggingNode::create("c", &log), 0);
    parent->addChild(LoggingNode::create("d", &log), 1);
    parent->addChild(LoggingNode::create("e", &log), -1);
    // Equal z keeps arrival order: b and e at -1 come before a and c at 0, then d at 1.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

    // Drawing: negative z behind the parent, the rest in front.
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(log, (Log{"b", "e", "parent", "a", "c", "d"}));

    // Reordering to the same z of 0 counts as a new arrival, so a moves behind c, which is now the
    // earlier arrival at that z.
    parent->reorderChild(parent->getChildByName("a"), 0);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
    // d joins z -1 as its latest arrival, after b and e.
    parent->getChildByName("d")->setLocalZOrder(-1);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
    // An unchanged z-order keeps the place.
    parent->getChildByName("b")->setLocalZOrder(-1);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
}

TEST_F(NodeTest, LookupByTagAndNameAndRemoval) {
    auto* parent = Node::create();
    auto* tagged = Node::create();
    auto* named = Node::create();
    // The third argument is the tag 7; the string overload on the next line sets the name instead.
    parent->addChild(tagged, 0, 7);
    parent->addChild(named, 0, "named");
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_EQ(parent->getChildByTag<Node*>(7), tagged);
    EXPECT_EQ(parent->getChildByName("named"), named);
    EXPECT_EQ(tagged->getParent(), parent);

    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(tagged->getParent(), nullptr);
    named->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeTreeInOrder) {
    auto* scene = Scene::create();
    auto* a = LoggingNode::create("a", &log);
    a->addChild(LoggingNode::create("a1", &log));
    scene->addChild(a);
    scene->addChild(LoggingNode::create("b", &log));
    director->runWithScene(scene);
    EXPECT_TRUE(log.empty()) << "the scene starts in the next frame";
    runFrames(1);
    // onEnter runs over the whole tree, parent before child, before any node gets
    // onEnterTransitionDidFinish.
    EXPECT_EQ(log, (Log{"enter a", "enter a1", "enter b", "finish a", "finish a1", "finish b"}));
    EXPECT_TRUE(a->isRunning());

    // A child added to a running tree enters at once, finishing too once the tree has finished.
    log.clear();
    a->addChild(LoggingNode::create("late", &log));
    EXPECT_EQ(log, (Log{"enter late", "finish late"}));

    log.clear();
    // Each phase walks the whole subtree before the next begins. late has no destructor entry
    // because it was created after the last frame, so its autorelease is still pending, while a
    // and a1 were owned only by the tree.
    a->removeFromParentAndCleanup(true);
    EXPECT_EQ(log, (Log{"start-exit a", "start-exit a1", "start-exit late", "exit a", "exit a1", "exit late",
                        "cleanup a", "cleanup a1", "cleanup late", "~a", "~a1"}));
}

TEST_F(NodeTest, ReplaceSceneExitsCleansAndReleasesTheOldSceneBeforeTheNewOneEnters) {
    auto* first = Scene::create();
    auto* keeper = LoggingNode::create("old", &log);
    first->addChild(keeper);
    // An interval of 0 makes the timer fire on every frame once its clock has started.
    keeper->schedule(CC_SCHEDULE_SELECTOR(LoggingNode::tick), 0.0f);
    director->runWithScene(first);
    // Frame 1 enters the scene, frame 2 starts the timer's clock, frame 3 fires it.
    runFrames(3);
    ASSERT_EQ(log.back(), "tick old");

    auto* second = Scene::create();
    second->addChild(LoggingNode::create("new", &log));
    // replaceScene only queues the new scene; the switch happens during the next frame.
    director->replaceScene(second);
    log.clear();
    runFrames(1);
    // The old scene still ticks in this frame's update, then leaves; the new one enters.
    EXPECT_EQ(log, (Log{"tick old", "start-exit old", "exit old", "cleanup old", "~old", "enter new",
                        "finish new"}));
    EXPECT_EQ(director->getRunningScene(), second);
}

TEST_F(NodeTest, RemovingWithCleanupStopsSchedulesWithoutCleanupOnlyPausesThem) {
    auto* scene = runScene();
    auto* cleaned = LoggingNode::create("cleaned", &log);
    auto* kept = LoggingNode::create("kept", &log);
    // The extra reference keeps kept alive after its removal so it can be added again later.
    kept->retain();
    scene->addChild(cleaned);
    scene->addChild(kept);
    cleaned->schedule(CC_SCHEDULE_SELECTOR(LoggingNode::tick));
    kept->schedule(CC_SCHEDULE_SELECTOR(LoggingNode::tick));
    runFrames(2);

    // Retained so the isScheduled check below can still query the node after the scene lets it go.
    cleaned->retain();
    // Cleanup unschedules the selector; removal without cleanup only runs onExit, which pauses the
    // node's selectors in the scheduler.
    scene->removeChild(cleaned, true);
    scene->removeChild(kept, false);
    EXPECT_FALSE(cleaned->isScheduled(CC_SCHEDULE_SELECTOR(LoggingNode::tick)));
    EXPECT_TRUE(kept->isScheduled(CC_SCHEDULE_SELECTOR(LoggingNode::tick)));
    log.clear();
    // With neither node in a scene, the cleaned timer is gone and the kept one is paused, so
    // nothing ticks.
    runFrames(3);
    EXPECT_TRUE(log.empty());

    scene->addChild(kept);
    EXPECT_EQ(log, (Log{"enter kept", "finish kept"}));
    log.clear();
    runFrames(1);
    EXPECT_EQ(log, (Log{"tick kept"})) << "entering again resumes what was only paused";
    kept->release();
    cleaned->release();
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    auto* parent = Node::create();
    auto* child = Node::create();
    auto* grandChild = Node::create();
    parent->addChild(child);
    child->addChild(grandChild);
    EXPECT_FALSE(parent->isCascadeOpacityEnabled());
    EXPECT_FALSE(Layer::create()->isCascadeOpacityEnabled());

    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255) << "Node does not cascade by default";

    parent->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    // With the parent cascading, the displayed opacity is parent times child over 255: 128 * 128 /
    // 255 = 64.25, stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 255) << "the child itself does not cascade";

    child->setCascadeOpacityEnabled(true);
    // Enabling cascade on the child pushes its displayed 64 down at once: 255 * 64 / 255 = 64.
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 64);
    auto* late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64) << "a child added later takes the cascade";

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    // Each channel is parent times child over 255: 255*128/255 = 128, 128*255/255 = 128, 0*255/255
    // = 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTest, TransformsConvertBetweenNodeAndWorldSpace) {
    auto* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(0.5f);
    auto* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 50);
    node->setScale(2.0f);
    node->setRotation(90.0f);
    parent->addChild(node);

    // Clockwise quarter turn about the anchor: the top-right corner goes to the right-bottom.
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(40, 20)), Vec2(120, 10));
    // The parent then scales (120, 10) by 0.5 and moves it by (10, 20), giving (70, 25); the
    // parent has no content size, so its anchor adds no offset.
    expectNear(node->convertToWorldSpace(Vec2(40, 20)), Vec2(70, 25));
    // The anchor sits at the node's position (100, 50), which the parent maps to (60, 45).
    expectNear(node->convertToWorldSpaceAR(Vec2::ZERO), Vec2(60, 45));
    expectNear(node->convertToNodeSpace(Vec2(70, 25)), Vec2(40, 20));
    expectNear(node->convertToNodeSpaceAR(Vec2(60, 45)), Vec2::ZERO);

    // The four corners land at x 80 to 120 and y 10 to 90 in parent space, so the box is the 40 by
    // 20 content doubled and turned.
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 80, 1e-3f);
    EXPECT_NEAR(box.origin.y, 10, 1e-3f);
    EXPECT_NEAR(box.size.width, 40, 1e-3f);
    EXPECT_NEAR(box.size.height, 80, 1e-3f);

    // Layers and scenes are placed by their corner whatever their anchor.
    auto* layer = Layer::create();
    layer->setPosition(5, 5);
    expectNear(layer->convertToWorldSpace(Vec2::ZERO), Vec2(5, 5));
    EXPECT_EQ(layer->getContentSize(), director->getWinSize());
}

TEST_F(NodeTest, SkewAndRotationSkewShearTheAxes) {
    auto* node = Node::create();
    node->setSkewX(45.0f);
    // A 45-degree x skew shifts x by tan(45) * y, so (0, 10) becomes (10, 10) while y is kept.
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(0, 10)), Vec2(10, 10));
    node->setSkewX(0.0f);
    // Rotation skew on x alone turns the y axis a quarter turn clockwise onto the x axis while the
    // x axis stays, as the two points below show.
    node->setRotationSkewX(90.0f);
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(0, 10)), Vec2(10, 0));
    expectNear(node->getNodeToParentTransform().transformPoint(Vec2(10, 0)), Vec2(10, 0));
}

TEST_F(NodeTest, VisualRevisionMovesOnlyOnVisibleChanges) {
    auto* parent = Node::create();
    auto* child = Node::create();
    // The revision is a static counter shared by every node, so only increases are compared, never
    // exact values.
    auto revision = Node::getVisualRevision();
    child->setPosition(1, 2);
    EXPECT_GT(Node::getVisualRevision(), revision);

    revision = Node::getVisualRevision();
    child->setPosition(1, 2);
    child->setScale(1.0f);
    child->setVisible(true);
    EXPECT_EQ(Node::getVisualRevision(), revision) << "setting the same values changes nothing";

    for (auto change : std::vector<std::function<void()>>{
             [&] { parent->addChild(child); }, [&] { child->setOpacity(10); },
             [&] { child->setColor(Color3B::RED); }, [&] { child->setVisible(false); },
             [&] { child->setLocalZOrder(3); }, [&] { child->setContentSize(Size(1, 1)); },
             [&] { child->removeFromParent(); }}) {
        revision = Node::getVisualRevision();
        change();
        EXPECT_GT(Node::getVisualRevision(), revision);
    }
}

TEST_F(NodeTest, UserObjectIsRetained) {
    auto* node = Node::create();
    auto* object = Node::create();
    node->setUserObject(object);
    // create leaves one reference pending autorelease; setUserObject takes a second, and clearing
    // the user object gives that one back.
    EXPECT_EQ(object->getReferenceCount(), 2u);
    node->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), 1u);
}
