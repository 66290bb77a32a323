/*
 * Tests how the event dispatcher routes touches and keys on a scene with a front layer above a
 * back layer; the back layer holds a child at z 0 and a node behind it at z -1. Listeners write to
 * the fixture's shared log, and tap drives one began, moved and ended touch through the headless
 * view. Each test then compares the logged order. The cases cover scene-graph order, claiming and
 * swallowing, fixed priorities, disabling, paused and detached targets, listener changes during a
 * dispatch, touch coordinates, and the back key on a layer.
 */
#include "engine_fixture.h"

USING_NS_CC;

namespace {

using Log = std::vector<std::string>;

// A one-by-one listener that logs every call and claims according to its settings.
EventListenerTouchOneByOne* addLoggingListener(Node* node, const std::string& name, Log* log, bool claim,
                                               bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The lambdas capture name, log and claim by value, so they outlive this call. The log the
    // pointer refers to must outlive the listener.
    listener->onTouchBegan = [=](Touch*, Event*) {
        log->push_back("began " + name);
        return claim;
    };
    listener->onTouchMoved = [=](Touch*, Event*) { log->push_back("moved " + name); };
    listener->onTouchEnded = [=](Touch*, Event*) { log->push_back("ended " + name); };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

} // namespace

class EventDispatcherTest : public EngineTest {
protected:
    // Front is added to the scene at z 1, above back at z 0. Inside back, backChild at z 0 draws
    // after back, and behind at z -1 draws before it.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        back = Layer::create();
        backChild = Node::create();
        front = Layer::create();
        behind = Node::create();
        scene->addChild(back, 0);
        back->addChild(backChild, 0);
        back->addChild(behind, -1);
        scene->addChild(front, 1);
        dispatcher = director->getEventDispatcher();
    }

    // Finger id 1 begins at (x, y), moves 5 px right and ends at that moved point. The positions
    // are view coordinates, so y is flipped in world space.
    void tap(float x = 100, float y = 100) {
        intptr_t id = 1;
        view->handleTouchesBegin(1, &id, &x, &y);
        float x2 = x + 5;
        view->handleTouchesMove(1, &id, &x2, &y);
        view->handleTouchesEnd(1, &id, &x2, &y);
    }

    Scene* scene = nullptr;
    Layer* back = nullptr;
    Node* backChild = nullptr;
    Node* behind = nullptr;
    Layer* front = nullptr;
    EventDispatcher* dispatcher = nullptr;
};

TEST_F(EventDispatcherTest, TouchesGoFromTheFrontMostNodeBack) {
    addLoggingListener(back, "back", &log, false, true);
    addLoggingListener(behind, "behind", &log, false, true);
    addLoggingListener(front, "front", &log, false, true);
    addLoggingListener(backChild, "backChild", &log, false, true);
    tap();
    // None of the listeners claims, so all of them hear began and none hears moved or ended. The
    // order follows draw order from the front: front, then backChild over back, then behind.
    EXPECT_EQ(log, (Log{"began front", "began backChild", "began back", "began behind"}));
}

TEST_F(EventDispatcherTest, AClaimingSwallowerTakesTheWholeTouch) {
    addLoggingListener(back, "back", &log, true, true);
    addLoggingListener(front, "front", &log, true, true);
    // Front claims and swallows, so back never hears the touch at all.
    tap();
    EXPECT_EQ(log, (Log{"began front", "moved front", "ended front"}));
}

TEST_F(EventDispatcherTest, ANonSwallowingClaimLetsTheTouchThrough) {
    addLoggingListener(back, "back", &log, true, true);
    addLoggingListener(front, "front", &log, true, false);
    // Front claims without swallowing, so back still hears began and claims too. The moved and
    // ended events then go to both, front first.
    tap();
    EXPECT_EQ(log,
              (Log{"began front", "began back", "moved front", "moved back", "ended front", "ended back"}));
}

TEST_F(EventDispatcherTest, ASwallowerThatDeclinesPassesTheTouchOn) {
    addLoggingListener(back, "back", &log, true, true);
    addLoggingListener(front, "front", &log, false, true);
    // Swallowing has effect only after a claim. Front declines, so back gets began and, having
    // claimed, also gets moved and ended.
    tap();
    EXPECT_EQ(log, (Log{"began front", "began back", "moved back", "ended back"}));
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph) {
    auto fixed = [&](const std::string& name, int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
    };
    fixed("plus2", 2);
    fixed("minus1", -1);
    addLoggingListener(front, "front", &log, false, true);
    fixed("plus1", 1);
    fixed("minus5", -5);
    tap();
    // Negative priorities run first in ascending order, then the scene graph, then positive
    // priorities. The order in which listeners were added plays no part.
    EXPECT_EQ(log, (Log{"minus5", "minus1", "began front", "plus1", "plus2"}));
}

// A transition disables the dispatcher: the game hears nothing, the platform's windows over it
// (alerts, ads) keep their touches and keys.
TEST_F(EventDispatcherTest, ADisabledDispatcherDeliversOnlyToThePlatformsListeners) {
    auto touches = [&](const std::string& name, bool platform) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back("touch " + name);
            return false;
        };
        platform ? dispatcher->addPlatformEventListener(listener, -10)
                 : dispatcher->addEventListenerWithFixedPriority(listener, -5);
    };
    auto keys = [&](const std::string& name, bool platform) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [this, name](EventKeyboard::KeyCode, Event*) {
            log.push_back("key " + name);
        };
        platform ? dispatcher->addPlatformEventListener(listener, -10)
                 : dispatcher->addEventListenerWithFixedPriority(listener, -5);
    };
    touches("platform", true);
    touches("game", false);
    keys("platform", true);
    keys("game", false);
    addLoggingListener(front, "front", &log, false, true);
    // Disabled runs first, then enabled, and the log is cleared on each pass. While disabled, only
    // the platform listeners at -10 hear the touch and the key.
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        log.clear();
        dispatcher->setEnabled(enabled);
        tap();
        view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, false);
        const Log heard = enabled
                              ? Log{"touch platform", "touch game", "began front", "key platform", "key game"}
                              : Log{"touch platform", "key platform"};
        EXPECT_EQ(log, heard);
    }
}

TEST_F(EventDispatcherTest, AHigherGlobalZOrderComesFirst) {
    addLoggingListener(front, "front", &log, false, true);
    addLoggingListener(behind, "behind", &log, false, true);
    // A global z order of 1 lifts behind ahead of front, even though its local z places it at the
    // back.
    behind->setGlobalZOrder(1.0f);
    tap();
    EXPECT_EQ(log, (Log{"began behind", "began front"}));
}

// Detached has no parent, back is paused and front's listener is disabled, so the first tap logs
// nothing. After back resumes and detached joins the scene at z 5, detached comes first and front
// stays silent.
TEST_F(EventDispatcherTest, ListenersOfNodesNotRunningOrPausedOrDisabledHearNothing) {
    auto* detached = Node::create();
    addLoggingListener(detached, "detached", &log, false, false);
    addLoggingListener(back, "back", &log, false, false);
    auto* disabled = addLoggingListener(front, "front", &log, false, false);
    disabled->setEnabled(false);
    back->pause();
    tap();
    EXPECT_TRUE(log.empty());

    back->resume();
    scene->addChild(detached, 5);
    tap();
    EXPECT_EQ(log, (Log{"began detached", "began back"}));

    log.clear();
    detached->removeFromParent();
    tap();
    EXPECT_EQ(log, (Log{"began back"}));
}

TEST_F(EventDispatcherTest, ListenersAddedOrRemovedDuringADispatchAreSafe) {
    EventListenerTouchOneByOne* backListener = addLoggingListener(back, "back", &log, false, false);
    auto* frontListener = EventListenerTouchOneByOne::create();
    // Inside its own callback, front removes back's listener, adds a listener on backChild and
    // leaves the scene. The first tap therefore logs only front: the removed listener is skipped
    // and the new one does not join this dispatch. The second tap reaches only the added listener.
    frontListener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("began front");
        dispatcher->removeEventListener(backListener);
        addLoggingListener(backChild, "added", &log, false, false);
        // The front layer leaves and is destroyed in the middle of the dispatch.
        front->removeFromParent();
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(frontListener, front);
    runFrames(1);
    tap();
    EXPECT_EQ(log, (Log{"began front"}));
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"began added"}));
}

TEST_F(EventDispatcherTest, RemovingANodesListenersOnlyTouchesThatNode) {
    addLoggingListener(back, "back", &log, false, false);
    addLoggingListener(backChild, "backChild", &log, false, false);
    // Without the recursive flag only back's own listener goes, so backChild still hears the tap.
    // Passing true also removes the listeners of back's children.
    dispatcher->removeEventListenersForTarget(back);
    tap();
    EXPECT_EQ(log, (Log{"began backChild"}));
    log.clear();
    dispatcher->removeEventListenersForTarget(back, true);
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, TouchLocationsFollowTheFinger) {
    Vec2 start, delta, location;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [&](Touch* touch, Event* event) {
        start = touch->getStartLocation();
        delta = touch->getDelta();
        location = touch->getLocation();
        EXPECT_EQ(event->getCurrentTarget(), front);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, front);
    tap(100, 100);
    // The view's y of 100 becomes 700 in world space on the 800 px high frame, and the end
    // location is 5 px to the right of the start.
    EXPECT_EQ(start, Vec2(100, 700));
    EXPECT_EQ(location, Vec2(105, 700));
    EXPECT_EQ(delta, Vec2::ZERO) << "the end came at the last moved point";
}

class BackKeyLayer : public Layer {
public:
    CREATE_FUNC(BackKeyLayer);
    // Records each released key code, so presses alone add nothing to the list.
    void onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) override { released.push_back(keyCode); }
    std::vector<EventKeyboard::KeyCode> released;
};

TEST_F(EventDispatcherTest, KeyboardEnabledLayersHearTheBackKey) {
    auto* layer = BackKeyLayer::create();
    scene->addChild(layer);
    // The release is ignored while the keypad is not enabled.
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_ESCAPE, false);
    EXPECT_TRUE(layer->released.empty());

    layer->setKeypadEnabled(true);
    // After enabling the keypad, one press and one release of escape record a single entry, and it
    // arrives as KEY_BACK.
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_ESCAPE, true);
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_ESCAPE, false);
    ASSERT_EQ(layer->released.size(), 1u);
    EXPECT_EQ(layer->released[0], EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);

    // Once the keyboard is disabled, even a KEY_BACK release is not recorded.
    layer->setKeyboardEnabled(false);
    view->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(layer->released.size(), 1u);
}
