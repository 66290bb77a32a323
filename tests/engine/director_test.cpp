/*
 * Drives the director's frame loop through the engine fixture and checks what each frame does. It
 * covers the autorelease pool being drained, the frame step and when a frame gets none, pausing
 * versus stopping, and the platform scheduler that keeps running through both. It also covers
 * replacing a pending scene, window sizes and projection taken from the view, ending the director,
 * and idle time. Idle time is how long the loop may wait before a timer, an action or a scene
 * switch needs a frame. Each test runs frames with runFrames or mainLoop and reads counters, the
 * log or director getters.
 */
#include <limits>

#include "engine_fixture.h"

USING_NS_CC;

namespace {

// Counts live instances in a static shared by every test, so a test can see the moment the pool or
// a release deletes one; each test must bring it back to zero.
struct Counted : public Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;

} // namespace

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, EachFrameDrainsTheAutoreleasePool) {
    auto* dropped = new Counted();
    dropped->autorelease();
    auto* kept = new Counted();
    kept->autorelease();
    // The extra retain lets kept outlive the drain with one reference left, while dropped holds
    // only the pool's and is deleted by the frame.
    kept->retain();
    ASSERT_EQ(Counted::alive, 2);
    runFrames(1);
    EXPECT_EQ(Counted::alive, 1);
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(DirectorTest, FramesTakeTheClocksStepAndTheFirstFrameOfAStartHasNone) {
    std::vector<float> dts;
    auto* scene = runScene();
    scene->schedule([&](float dt) { dts.push_back(dt); }, "dt");
    // The checks below show that these three frames call the callback only twice.
    runFrames(3);
    EXPECT_EQ(director->getDeltaTime(), kStep);

    director->stopAnimation();
    runFrames(5);
    EXPECT_EQ(dts.size(), 2u) << "a stopped director runs nothing";
    director->startAnimation();
    runFrames(2);
    // The frames before the stop take kStep each; the first frame after startAnimation takes 0,
    // and the next one takes kStep again.
    EXPECT_EQ(dts, (std::vector<float>{kStep, kStep, 0.0f, kStep}));

    // A step passed to mainLoop replaces the clock's step.
    director->mainLoop(0.5f);
    EXPECT_EQ(dts.back(), 0.5f);
}

TEST_F(DirectorTest, PausingStopsGameTimeButNotFrames) {
    int ticks = 0;
    auto* scene = runScene();
    scene->schedule([&](float) { ++ticks; }, "tick");
    runFrames(2);
    ASSERT_EQ(ticks, 1);

    director->pause();
    EXPECT_TRUE(director->isPaused());
    unsigned int frames = director->getTotalFrames();
    runFrames(4);
    EXPECT_EQ(director->getTotalFrames(), frames + 4);
    EXPECT_EQ(ticks, 1);

    director->resume();
    // Resuming leaves the 60 Hz frame interval in place.
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
    runFrames(2);
    // Both frames after resume tick, taking ticks from 1 to 3.
    EXPECT_EQ(ticks, 3);
}

// The platform's run loop (its windows over the game, its timers) goes on while the game is paused
// or stopped, as the phone's does under the engine's view; the game's scheduler does not.
TEST_F(DirectorTest, ThePlatformsSchedulerRunsWhileTheGameIsPausedOrStopped) {
    // platformTarget is used only for its address, as the key the platform scheduler files the
    // callback under.
    int game = 0, platform = 0, platformTarget = 0;
    auto* scene = runScene();
    scene->schedule([&](float) { ++game; }, "game");
    director->getPlatformScheduler()->schedule([&](float) { ++platform; }, &platformTarget, 0.0f, false,
                                               "platform");
    runFrames(2);
    ASSERT_EQ(game, 1);
    ASSERT_EQ(platform, 1);
    director->pause();
    runFrames(2);
    director->stopAnimation();
    const unsigned int frames = director->getTotalFrames();
    runFrames(2);
    EXPECT_EQ(game, 1);
    // The platform callback counts 1 before the pause, 2 while paused and 2 while stopped, giving
    // 5.
    EXPECT_EQ(platform, 5);
    EXPECT_EQ(director->getTotalFrames(), frames + 2) << "a stopped director still draws its frames";
    director->resume();
    director->startAnimation();
    runFrames(2);
    EXPECT_EQ(game, 3);
    EXPECT_EQ(platform, 7);
    // The callback captures this test's locals by reference, so it is removed before they go out
    // of scope.
    director->getPlatformScheduler()->unscheduleAllForTarget(&platformTarget);
}

TEST_F(DirectorTest, ReplacingAPendingSceneCleansItUpWithoutEnteringIt) {
    runScene();
    auto* skipped = Scene::create();
    skipped->addChild(LoggingNode::create("skipped", &log));
    director->replaceScene(skipped);
    auto* final = Scene::create();
    director->replaceScene(final);
    runFrames(1);
    EXPECT_EQ(director->getRunningScene(), final);
    // The skipped scene is cleaned up and destroyed but never entered, so its node logs no enter.
    EXPECT_EQ(log, (std::vector<std::string>{"cleanup skipped", "~skipped"}));
}

TEST_F(DirectorTest, WindowSizesComeFromTheView) {
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);
    director->setContentScaleFactor(1.6f);
    EXPECT_EQ(director->getWinSize(), Size(480, 800));
    // 480 x 800 at a content scale of 1.6 gives 768 x 1280 pixels.
    EXPECT_EQ(director->getWinSizeInPixels(), Size(768, 1280));
    EXPECT_EQ(director->getVisibleSize(), Size(480, 800));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
    // convertToGL flips y against the 800-unit height: 800 - 30 = 770.
    EXPECT_EQ(director->convertToGL(Vec2(10, 30)), Vec2(10, 770));
}

TEST_F(DirectorTest, DefaultProjectionMapsThePlaneLikeTheFlatViewAndPutsPerspectiveOffIt) {
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);
    auto toWindow = [this](const Vec3& p) {
        Vec4 clip(p.x, p.y, p.z, 1.0f);
        director->getProjectionMatrix().transformVector(&clip);
        // Maps clip coordinates from -1..1 to window coordinates: half the 480 width is 240 and
        // half the 800 height is 400.
        return Vec2((clip.x / clip.w + 1.0f) * 240.0f, (clip.y / clip.w + 1.0f) * 400.0f);
    };
    Vec2 corner = toWindow(Vec3(480, 0, 0));
    EXPECT_NEAR(corner.x, 480, 1e-2f);
    EXPECT_NEAR(corner.y, 0, 1e-2f);
    Vec2 raised = toWindow(Vec3(480, 400, 100));
    // z = 100 lies toward the eye, so perspective pushes x past the plane's edge of 480.
    EXPECT_GT(raised.x, 480.0f) << "nearer the eye looks larger";
}

// The purging frame deletes the director; a sanitizer build catches any touch after it.
TEST_F(DirectorTest, EndingOnAFrameWithAGivenStepLeavesTheOldDirectorAlone) {
    runScene();
    director->end();
    director->mainLoop(kStep);
    // A new director starts with no running scene.
    startDirector(cocos2d::Size(480, 800));
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(DirectorTest, IdleTimeLastsWhileNothingMovesUntilTheNextTimer) {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    Scene* scene = runScene();
    // With no timer and no action pending, the loop may wait forever.
    EXPECT_EQ(director->getIdleTime(), kNever);
    scene->scheduleOnce([](float) {}, 2.0f, "later");
    runFrames(2);
    // These two frames have used up one step of the 2 s delay.
    EXPECT_FLOAT_EQ(director->getIdleTime(), 2.0f - kStep);

    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    EXPECT_EQ(director->getIdleTime(), 0.0f) << "an action moves every frame";
    director->pause();
    // While paused, the game's timer and action do not count.
    EXPECT_EQ(director->getIdleTime(), kNever) << "a paused game waits for input";
    director->resume();
    node->stopAllActions();
    EXPECT_FLOAT_EQ(director->getIdleTime(), 2.0f - kStep);
    director->replaceScene(Scene::create());
    // A pending replacement needs the next frame at once.
    EXPECT_EQ(director->getIdleTime(), 0.0f) << "a scene to switch to";
}

// Under a full-screen ad the game is paused and stopped, but the platform's windows and timers (the
// ad's answers) go on: the loop must still wake for them.
TEST_F(DirectorTest, APausedAndStoppedGameWakesForThePlatformsTimersAndActions) {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    Scene* scene = runScene();
    scene->scheduleOnce([](float) {}, 0.2f, "game");
    int platformTarget = 0;
    // In the scheduler's order: interval 0, repeat 0, delay 1 s, not paused, so it fires once
    // after one second.
    director->getPlatformScheduler()->schedule([](float) {}, &platformTarget, 0.0f, 0, 1.0f, false, "answer");
    runFrames(1);
    director->pause();
    director->stopAnimation();
    EXPECT_FLOAT_EQ(director->getIdleTime(), 1.0f) << "the game's timer waits, the platform's does not";

    Node* window = Node::create();
    // On the platform's action manager, the fade runs while the game is paused.
    window->setActionManager(director->getPlatformActionManager());
    scene->addChild(window);
    window->runAction(FadeIn::create(0.3f));
    EXPECT_EQ(director->getIdleTime(), 0.0f) << "the platform's window moves";
    window->stopAllActions();
    director->getPlatformScheduler()->unscheduleAllForTarget(&platformTarget);
    // Once the platform timer and action are gone, only paused game work is left, so there is
    // nothing to wake for.
    EXPECT_EQ(director->getIdleTime(), kNever);
    director->resume();
    director->startAnimation();
}
