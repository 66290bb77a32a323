#include <benchmark/benchmark.h>

#include "cocos2d.h"

USING_NS_CC;

namespace {

// A running scene with `count` nodes, entered so their actions are not paused.
Scene* buildRunningScene(int count) {
    Director* director = Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(GLViewHeadless::create(Size(540, 960)));
    auto* scene = Scene::create();
    for (int i = 0; i < count; ++i)
        scene->addChild(Node::create());
    scene->retain();
    scene->onEnter();
    return scene;
}

void tearDown(Scene* scene) {
    scene->onExit();
    scene->cleanup();
    scene->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// Every node busy the way the board's cats are while they fall and hop: an eased move and a
// timed call in a sequence, repeated, beside a scale pulse.
void BM_ActionManagerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene* scene = buildRunningScene(count);
    for (Node* node : scene->getChildren()) {
        node->runAction(RepeatForever::create(
            Sequence::create(EaseSineIn::create(MoveBy::create(0.4f, Vec2(0, -76))), DelayTime::create(0.1f),
                             CallFunc::create([] {}), MoveBy::create(0.2f, Vec2(0, 76)), nullptr)));
        node->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f), nullptr)));
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    ActionManager* manager = Director::getInstance()->getActionManager();
    for (auto _ : state)
        manager->update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count * 2);
    tearDown(scene);
}
BENCHMARK(BM_ActionManagerFrame)->Arg(100)->Arg(1000);

// Cats landing and starting again: each frame a tenth of the nodes get a new short fall, and
// falls that end leave the manager.
void BM_ActionManagerChurn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene* scene = buildRunningScene(count);
    ActionManager* manager = Director::getInstance()->getActionManager();
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < count / 10; ++i, ++next)
            scene->getChildren().at(next % count)->runAction(MoveBy::create(0.1f, Vec2(0, -76)));
        manager->update(1.0f / 60.0f);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.SetItemsProcessed(state.iterations() * (count / 10));
    tearDown(scene);
}
BENCHMARK(BM_ActionManagerChurn)->Arg(100);

} // namespace
