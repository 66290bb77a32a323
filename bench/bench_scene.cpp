/*
 * Three microbenchmarks of per-frame engine work: visiting a scene tree while part of its board
 * moves, sending taps through touch listeners tied to board cells, and one scheduler tick over 250
 * targets. buildScene makes the shared tree and returns it holding one extra reference, taken
 * before the autorelease pool is drained. Each benchmark that builds a scene must release that
 * reference when it finishes.
 */
#include <benchmark/benchmark.h>

#include "cocos2d.h"

USING_NS_CC;

namespace {

// A scene shaped like a play screen: a few layers, one holding a board of cells with a child each.
Scene* buildScene(int cells) {
    Director* director = Director::getInstance();
    // The headless view is created only once, so later builds reuse the first 540 by 960 view.
    if (!director->getOpenGLView()) director->setOpenGLView(GLViewHeadless::create(Size(540, 960)));
    auto* scene = Scene::create();
    for (int layerIndex = 0; layerIndex < 3; ++layerIndex)
        scene->addChild(Layer::create(), layerIndex);
    auto* board = Layer::create();
    // The board is added after three layers, so it is the fourth child added.
    scene->addChild(board, 1);
    for (int i = 0; i < cells; ++i) {
        auto* cell = Node::create();
        cell->setContentSize(Size(76, 76));
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Ten cells to a row, 76 apart; for example, cell 23 sits at (228, 152).
        cell->setPosition(static_cast<float>(i % 10) * 76.0f, static_cast<float>(i / 10) * 76.0f);
        cell->addChild(Node::create());
        // A z of i % 3 spreads three z values across the cells.
        board->addChild(cell, i % 3);
    }
    // This retain is what keeps the scene alive through the clear below, which drops every
    // reference that create put in the pool; the caller owns it.
    scene->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    return scene;
}

void BM_VisitMovingTree(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    Scene* scene = buildScene(cells);
    // The director does not run this scene, so onEnter is called here by hand.
    scene->onEnter();
    Node* board = scene->getChildren().at(3);
    float t = 0.0f;
    for (auto _ : state) {
        // A tenth of the board moves every frame, as falling cats do.
        t += 1.0f;
        for (int i = 0; i < cells; i += 10)
            board->getChildren().at(i)->setPositionY(t);
        scene->visit(nullptr, Mat4::IDENTITY, 0);
    }
    // Counts every node in the tree: the scene, three layers and the board give 5, and each cell
    // gives 2; 100 cells make 205 items a frame.
    state.SetItemsProcessed(state.iterations() * (2 * cells + 5));
    scene->onExit();
    scene->release();
}
BENCHMARK(BM_VisitMovingTree)->Arg(100)->Arg(300)->Arg(1000);

void BM_TapThroughSceneGraphListeners(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = buildScene(100);
    director->runWithScene(scene);
    // The lambda always returns a sixtieth of a second, so every loop sees the same step.
    director->setClock([] { return 1.0f / 60.0f; });
    // One loop brings the scene in before the listeners are added.
    director->mainLoop();
    // A listener on every tenth cell, none claiming, so each tap walks all of them.
    Node* board = scene->getChildren().at(3);
    for (int i = 0; i < 100; i += 10) {
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning false means no listener claims the touch.
        listener->onTouchBegan = [](Touch*, Event*) { return false; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                               board->getChildren().at(i));
    }
    GLView* view = director->getOpenGLView();
    intptr_t id = 1;
    // The tap lands at the centre of the 540 by 960 view.
    float x = 270, y = 480;
    for (auto _ : state) {
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }
    director->end();
    // In cocos2d, end takes effect on the next main loop, so one more loop is run.
    director->mainLoop();
    scene->release();
}
BENCHMARK(BM_TapThroughSceneGraphListeners);

void BM_SchedulerFrame(benchmark::State& state) {
    struct Target {
        int ticks = 0;
        void update(float) { ++ticks; }
    };
    Scheduler scheduler;
    std::vector<Target> targets(250);
    for (size_t i = 0; i < targets.size(); ++i) {
        // Every fifth target gets a per-frame update; the other 200 get a callback every 0.1 s,
        // which at 1/60 s steps fires about once every six ticks.
        if (i % 5 == 0) {
            scheduler.scheduleUpdate(&targets[i], 0, false);
        } else {
            scheduler.schedule([&t = targets[i]](float) { ++t.ticks; }, &targets[i], 0.1f, false, "tick");
        }
    }
    for (auto _ : state)
        scheduler.update(1.0f / 60.0f);
    // Reading a tick count keeps the updates from being optimised away.
    benchmark::DoNotOptimize(targets.front().ticks);
}
BENCHMARK(BM_SchedulerFrame);

} // namespace
