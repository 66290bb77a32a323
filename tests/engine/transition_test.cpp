#include "action_fixture.h"

USING_NS_CC;

namespace {
using Log = std::vector<std::string>;
} // namespace

// Scene A runs; B comes through a 0.5 s fade. At 1/8 s a frame: the transition starts at the end
// of frame 1 after the replace; its fade starts its clock in frame 2, shows B at frame 4, finishes
// at frame 6, and the Director hands over to B at the end of frame 7.
class TransitionTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        a = LoggingNode::create("a", &log);
        scene->addChild(a);
        b = LoggingNode::create("b", &log);
        nextScene = Scene::create();
        nextScene->addChild(b);
        log.clear();
    }

    // Replaces the running scene by a fade to nextScene; the switch happens in the frame.
    void replaceWithFade() {
        fade = TransitionFade::create(0.5f, nextScene);
        director->replaceScene(fade);
        frame = 0;
        step(1);
    }

    Layer* fadeLayer() { return static_cast<Layer*>(fade->getChildren().at(0)); }

    // What a draw of the running scene shows.
    Log drawn() {
        Log before = log;
        log.clear();
        director->getRunningScene()->visit(nullptr, Mat4::IDENTITY, 0);
        Log shown = log;
        log = before;
        return shown;
    }

    LoggingNode* a = nullptr;
    LoggingNode* b = nullptr;
    Scene* nextScene = nullptr;
    TransitionFade* fade = nullptr;
};

TEST_F(TransitionTest, TheScenesEnterAndExitInTheEnginesOrder) {
    replaceWithFade();
    EXPECT_EQ(director->getRunningScene(), fade);
    EXPECT_EQ(log, (Log{"start-exit a", "enter b"}));
    step(5);
    EXPECT_EQ(log, (Log{"start-exit a", "enter b"}));
    step(1);
    EXPECT_EQ(director->getRunningScene(), nextScene);
    EXPECT_EQ(log, (Log{"start-exit a", "enter b", "exit a", "finish b", "cleanup a", "~a"}));
    EXPECT_TRUE(b->isRunning());
}

TEST_F(TransitionTest, ItFadesThroughBlackDrawingTheOldSceneFirst) {
    replaceWithFade();
    EXPECT_EQ(fadeLayer()->getColor(), Color3B::BLACK);
    EXPECT_EQ(fadeLayer()->getOpacity(), 0);
    EXPECT_EQ(drawn(), Log{"a"});
    step(2);
    EXPECT_EQ(fadeLayer()->getOpacity(), 127);
    EXPECT_EQ(drawn(), Log{"a"});
    step(1);
    EXPECT_EQ(fadeLayer()->getOpacity(), 255);
    EXPECT_EQ(drawn(), Log{"b"});
    step(1);
    EXPECT_EQ(fadeLayer()->getOpacity(), 127);
    step(1);
    EXPECT_EQ(fadeLayer()->getOpacity(), 0);
    EXPECT_EQ(drawn(), Log{"b"});
}

TEST_F(TransitionTest, TouchesAreIgnoredUntilTheNewSceneTakesOver) {
    std::vector<std::string> taps;
    auto* item = MenuItem::create([&](Ref*) { taps.push_back("tap"); });
    item->setContentSize(Size(100, 100));
    item->setPosition(100, 100);
    auto* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    nextScene->addChild(menu);
    auto tap = [&] {
        intptr_t id = 1;
        float x = 100, y = 700;
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    };
    replaceWithFade();
    step(4);
    tap();
    EXPECT_TRUE(taps.empty());
    step(2);
    tap();
    EXPECT_EQ(taps, std::vector<std::string>{"tap"});
}

TEST_F(TransitionTest, TheOldScenesActionsRunUntilItIsCleanedUp) {
    a->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(8, 0))));
    b->runAction(MoveBy::create(0.25f, Vec2(0, 8)));
    replaceWithFade();
    step(3);
    EXPECT_GT(a->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 8.0f);
    a->retain();
    step(3);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0);
    a->release();
}
