/*
 * Runs a scene change as a scene of its own that retains the outgoing and incoming scenes and
 * draws both on each frame, drawing the one marked on top last. On entering, it disables the event
 * dispatcher, tells the outgoing scene its exit has started and enters the incoming one. finish
 * resets both scenes and schedules setNewScene, which hands the incoming scene to the director.
 * TransitionFade adds a colour layer that fades in, swaps the visible scene, fades out and then
 * calls finish.
 */
#include "2d/CCTransition.h"

#include "2d/ActionCreation.h"
#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCLayer.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"

NS_CC_BEGIN

namespace {
constexpr int kSceneFade = static_cast<int>(0xFADEFADEu);
} // namespace

// ---- TransitionScene ----

TransitionScene* TransitionScene::create(float t, Scene* scene) {
    return createAutoreleased<TransitionScene>(
        [&](TransitionScene* s) { return s->initWithDuration(t, scene); });
}

TransitionScene::~TransitionScene() {
    CC_SAFE_RELEASE(_inScene);
    CC_SAFE_RELEASE(_outScene);
}

bool TransitionScene::initWithDuration(float t, Scene* scene) {
    CCASSERT(scene != nullptr, "a transition needs the scene to go to");
    if (!scene || !Scene::init()) return false;
    _duration = t;
    _inScene = scene;
    _inScene->retain();
    _outScene = _director->getRunningScene();
    if (!_outScene) {
        // Nothing runs yet: go from an empty scene, entered so it behaves as a running one.
        _outScene = Scene::create();
        _outScene->onEnter();
    }
    _outScene->retain();
    CCASSERT(_inScene != _outScene, "the scene to go to is already running");
    sceneOrder();
    return true;
}

void TransitionScene::sceneOrder() {
    _isInSceneOnTop = true;
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    // The scene visited second is drawn over the first.
    Scene* below = _isInSceneOnTop ? _outScene : _inScene;
    Scene* above = _isInSceneOnTop ? _inScene : _outScene;
    below->visit(renderer, transform, flags);
    above->visit(renderer, transform, flags);
}

void TransitionScene::finish() {
    // Position, scale, rotation and the extra transform are reset on both scenes, so neither keeps
    // any animated state.
    for (Scene* scene : {_inScene, _outScene}) {
        scene->setPosition(0.0f, 0.0f);
        scene->setScale(1.0f);
        scene->setRotation(0.0f);
        scene->setAdditionalTransform(nullptr);
    }
    _inScene->setVisible(true);
    _outScene->setVisible(false);
    // A zero interval defers the scene swap to a later scheduler tick instead of doing it inside
    // the caller.
    schedule(CC_SCHEDULE_SELECTOR(TransitionScene::setNewScene), 0.0f);
}

void TransitionScene::setNewScene(float) {
    // Unscheduling first makes this callback run only once.
    unschedule(CC_SCHEDULE_SELECTOR(TransitionScene::setNewScene));
    // Whether the transition came by replaceScene decides whether out is cleaned up at the end.
    _isSendCleanupToScene = _director->isSendCleanupToScene();
    _director->replaceScene(_inScene);
    _eventDispatcher->setEnabled(true);
    // The outgoing scene is made visible again after finish hid it.
    _outScene->setVisible(true);
}

void TransitionScene::hideOutShowIn() {
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Input stays off for the whole transition and is turned back on in onExit or setNewScene.
    _eventDispatcher->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    _eventDispatcher->setEnabled(true);
    _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_isSendCleanupToScene) _outScene->cleanup();
}

// ---- TransitionFade ----

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<TransitionFade>(
        [&](TransitionFade* t) { return t->initWithDuration(duration, scene, color); });
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

bool TransitionFade::initWithDuration(float t, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    // Alpha 0 makes the layer start transparent, ready for FadeIn.
    _color = Color4B(color, 0);
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    auto* layer = LayerColor::create(_color);
    _inScene->setVisible(false);
    // Z order 2 puts the layer among the children visited after draw, so it covers both scenes.
    addChild(layer, 2, kSceneFade);
    // Example: a duration of 1 gives half a second of fade-in, then the swap, then half a second
    // of fade-out.
    const float half = _duration / 2.0f;
    layer->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                      FadeOut::create(half), CallFunc::create([this] { finish(); }),
                                      nullptr));
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kSceneFade, false);
}

NS_CC_END
