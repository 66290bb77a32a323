/*
 * Runs the engine's frame loop as a process-wide singleton: each loop computes the frame's time,
 * polls the view, ticks the game scheduler unless paused or stopped, ticks a separate platform
 * scheduler, swaps in any pending scene, renders and then drains the current autorelease pool.
 * Scene changes take two steps: runWithScene and replaceScene only retain a next scene, and
 * setNextScene makes the exit, cleanup and enter calls between update and draw. end() only sets a
 * flag; the next loop tears everything down in purgeDirector, which finally releases the director
 * itself.
 */
#include "base/CCDirector.h"

#include <algorithm>
#include <limits>

#include "2d/CCActionManager.h"
#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "cocostudio/CCArmatureDataManager.h"
#include "platform/CCApplication.h"
#include "platform/CCGLView.h"
#include "platform/FontTable.h"
#include "platform/TextRasterizer.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTextureCache.h"

NS_CC_BEGIN

namespace {
Director* s_sharedDirector = nullptr;
} // namespace

Director* Director::getInstance() {
    if (!s_sharedDirector) {
        s_sharedDirector = new (std::nothrow) Director();
        // init() wires the schedulers and action managers before the pointer is returned to
        // anyone.
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

Director::Director() = default;

bool Director::init() {
    _scheduler = new (std::nothrow) Scheduler();
    _actionManager = new (std::nothrow) ActionManager();
    // Each scheduler ticks its own action manager on every update; the platform pair keeps running
    // while the game pair is paused.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
    _platformScheduler = new (std::nothrow) Scheduler();
    _platformActionManager = new (std::nothrow) ActionManager();
    _platformScheduler->scheduleUpdate(_platformActionManager, Scheduler::PRIORITY_SYSTEM, false);
    _eventDispatcher = new (std::nothrow) EventDispatcher();
    _textureCache = new (std::nothrow) TextureCache();
    // Seeds the real clock so the first frame's delta is measured from here.
    _lastUpdate = std::chrono::steady_clock::now();
    return true;
}

Director::~Director() {
    CC_SAFE_RELEASE(_actionManager);
    CC_SAFE_RELEASE(_scheduler);
    CC_SAFE_RELEASE(_platformActionManager);
    CC_SAFE_RELEASE(_platformScheduler);
    CC_SAFE_RELEASE(_eventDispatcher);
    CC_SAFE_RELEASE(_textureCache);
    // The global is cleared only when it points here, so a later getInstance builds a new
    // director.
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
}

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
    CCASSERT(scene != nullptr, "the scene must be non-nil");
    CCASSERT(_runningScene == nullptr && _nextScene == nullptr,
             "a scene is already running; use replaceScene");
    if (!scene || _runningScene || _nextScene) return;
    scene->retain();
    _nextScene = scene;
    // A first scene replaces nothing; the flag only matters for a scene being replaced.
    _sendCleanupToScene = false;
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    CCASSERT(scene != nullptr, "the scene must be non-nil");
    if (!scene) return;
    if (!_runningScene && !_nextScene) {
        runWithScene(scene);
        return;
    }
    // Passing the scene already pending does nothing and keeps its single retain.
    if (scene == _nextScene) return;
    if (_nextScene) {
        // Replaced before it ever ran.
        if (_nextScene->isRunning()) _nextScene->onExit();
        _nextScene->cleanup();
        _nextScene->release();
    }
    scene->retain();
    _nextScene = scene;
    // Makes setNextScene call cleanup() on the outgoing scene.
    _sendCleanupToScene = true;
}

void Director::setNextScene() {
    if (!_nextScene) return;
    // When the outgoing scene is a transition, the incoming one gets no enter calls here; when the
    // incoming one is a transition, the outgoing one gets no exit or cleanup calls.
    const bool runningIsTransition = _runningScene && _runningScene->isTransition();
    const bool newIsTransition = _nextScene->isTransition();

    if (!newIsTransition && _runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        if (_sendCleanupToScene) _runningScene->cleanup();
    }
    const bool replaced = _runningScene && !newIsTransition;
    // The old scene is released only after its exit calls, so it cannot die mid-exit.
    if (_runningScene) _runningScene->release();
    _runningScene = _nextScene;
    _nextScene = nullptr;
    Node::markVisualChange();
    if (replaced && _renderer) _renderer->sceneReplaced();

    if (!runningIsTransition) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

// ---- time ----

void Director::pause() {
    if (_paused) return;
    // A second pause is ignored, so it cannot overwrite the saved rate with the slowed one.
    _oldAnimationInterval = _animationInterval;
    // A paused game needs few frames.
    setAnimationInterval(1.0f / 4.0f);
    _paused = true;
}

void Director::resume() {
    if (!_paused) return;
    setAnimationInterval(_oldAnimationInterval);
    _paused = false;
    // Both the stored delta and the next computed one are zeroed, so the paused span never arrives
    // as one long step.
    _deltaTime = 0.0f;
    setNextDeltaTimeZero(true);
}

void Director::stopAnimation() {
    // Only marks the director stopped: drawScene then skips game updates and scene swaps, while
    // the platform scheduler keeps ticking.
    _invalid = true;
}

void Director::startAnimation() {
    _invalid = false;
    // The time spent stopped is not game time.
    setNextDeltaTimeZero(true);
    if (Application* application = Application::getInstance())
        application->setAnimationInterval(_animationInterval);
}

void Director::setAnimationInterval(float interval) {
    _animationInterval = interval;
    // While stopped the new interval is only stored; it reaches the application at the next
    // startAnimation.
    if (!_invalid) {
        stopAnimation();
        startAnimation();
    }
}

float Director::readRealClock() {
    auto now = std::chrono::steady_clock::now();
    float elapsed = std::chrono::duration<float>(now - _lastUpdate).count();
    _lastUpdate = now;
    return elapsed;
}

float Director::getIdleTime() const {
    // Zero means loop again at once: a purge or a due scene swap needs the next frame now.
    if (_purgeDirectorInNextLoop || (_nextScene && !_invalid)) return 0.0f;
    // The platform's run loop goes on under a paused or stopped game: its windows, timers and the
    // answers handed to it.
    if (_platformActionManager->hasRunningActions()) return 0.0f;
    const float platform = _platformScheduler->getTimeToNextCall(_platformActionManager);
    if (_invalid || _paused) return platform;
    if (_actionManager->hasRunningActions()) return 0.0f;
    // Otherwise wait for whichever scheduler fires first: platform 0.5 s and game 0.1 s give 0.1
    // s.
    return std::min(platform, _scheduler->getTimeToNextCall(_actionManager));
}

void Director::calculateDeltaTime() {
    // The clock is read every frame so that it never counts a skipped frame twice.
    const bool realClock = !_clock && !_deltaTimePassedByCaller;
    float elapsed = _clock ? _clock() : readRealClock();
    if (_deltaTimePassedByCaller) elapsed = _deltaTime;
    elapsed = std::max(0.0f, elapsed);
    // The platform keeps real time; the game's steps stay small after a stall.
    _platformDeltaTime = elapsed;
    // Past a sleep the loop took on purpose while nothing moved, timers keep their time.
    const float longest = std::max(kMaxFrameTime, _longFrameAllowance);
    _longFrameAllowance = 0.0f;
    // A requested zero wins over everything, including a caller's delta.
    if (_nextDeltaTimeZero) {
        _deltaTime = 0.0f;
        _nextDeltaTimeZero = false;
    } else {
        // With an allowance of 2 s and a real gap of 3 s the game steps 2 s; without an allowance
        // it steps at most kMaxFrameTime.
        _deltaTime = realClock ? std::min(elapsed, longest) : elapsed;
    }
}

void Director::drawScene() {
    calculateDeltaTime();
    if (_openGLView) _openGLView->pollEvents();
    // The game scheduler gets the capped delta, the platform one real elapsed time, and only the
    // game one stops while paused or stopped.
    if (!_paused && !_invalid) _scheduler->update(_deltaTime);
    _platformScheduler->update(_platformDeltaTime);
    // After the update and before drawing, so no frame shows a half-built scene.
    if (_nextScene && !_invalid) setNextScene();
    if (_runningScene && _openGLView) _openGLView->renderScene(_runningScene, _renderer);
    ++_totalFrames;
    if (_openGLView) _openGLView->swapBuffers();
}

void Director::mainLoop() {
    if (_purgeDirectorInNextLoop) {
        // The flag is cleared first because purgeDirector releases this object; nothing after it
        // may touch members.
        _purgeDirectorInNextLoop = false;
        purgeDirector();
        return;
    }
    drawScene();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void Director::mainLoop(float dt) {
    // A purging frame deletes the director: touch no member after it.
    if (_purgeDirectorInNextLoop) {
        mainLoop();
        return;
    }
    _deltaTime = dt;
    // Makes calculateDeltaTime use dt instead of the clock for this one frame.
    _deltaTimePassedByCaller = true;
    mainLoop();
    _deltaTimePassedByCaller = false;
}

void Director::end() {
    // Deferred so teardown starts a loop rather than running inside the update that called end().
    _purgeDirectorInNextLoop = true;
}

void Director::purgeDirector() {
    // The running scene gets exit and cleanup before its release; a pending one only cleanup,
    // since it never entered.
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
        _runningScene = nullptr;
    }
    if (_nextScene) {
        _nextScene->cleanup();
        _nextScene->release();
        _nextScene = nullptr;
    }
    setNotificationNode(nullptr);
    _eventDispatcher->removeAllEventListeners();
    _scheduler->unscheduleAll();
    _platformScheduler->unscheduleAll();
    // An action holds its node, and the node the action manager: a node that never joined the
    // scene would keep both alive.
    _actionManager->removeAllActions();
    _platformActionManager->removeAllActions();
    // Sprite frames hold their textures: let both caches go with the director, and the fonts too.
    // The armature files name frames of that cache, so they go as well: a later director loads
    // them again with their frames.
    SpriteFrameCache::destroyInstance();
    cocostudio::ArmatureDataManager::destroyInstance();
    _textureCache->removeAllTextures();
    FontTable::destroyInstance();
    TextRasterizer::purgeFonts();
    stopAnimation();
    if (_openGLView) {
        // The view lets go of itself in end().
        _scheduler->setWakeUp(nullptr);
        _platformScheduler->setWakeUp(nullptr);
        _openGLView->end();
        _openGLView = nullptr;
    }
    // Drops the director's own reference; when that is the last, the destructor clears the global
    // and getInstance later makes a fresh director.
    release();
}

void Director::setNotificationNode(Node* node) {
    // Setting the same node again does nothing, avoiding a needless exit and re-enter.
    if (node == _notificationNode) return;
    if (_notificationNode) {
        _notificationNode->onExitTransitionDidStart();
        _notificationNode->onExit();
        _notificationNode->cleanup();
    }
    CC_SAFE_RETAIN(node);
    CC_SAFE_RELEASE(_notificationNode);
    _notificationNode = node;
    // The new node enters at once rather than waiting for a scene swap.
    if (_notificationNode) {
        _notificationNode->onEnter();
        _notificationNode->onEnterTransitionDidFinish();
    }
}

// ---- view and sizes ----

void Director::setOpenGLView(GLView* openGLView) {
    if (openGLView == _openGLView) return;
    CC_SAFE_RETAIN(openGLView);
    CC_SAFE_RELEASE(_openGLView);
    _openGLView = openGLView;
    // Each scheduler gets its own wake-up callback from the view, or none when the view is
    // cleared.
    _scheduler->setWakeUp(_openGLView ? _openGLView->makeWakeUp() : nullptr);
    _platformScheduler->setWakeUp(_openGLView ? _openGLView->makeWakeUp() : nullptr);
    if (_openGLView) {
        updateWinSize(_openGLView->getDesignResolutionSize());
        _eventDispatcher->setEnabled(true);
    }
}

void Director::updateWinSize(const Size& designSize) {
    _winSizeInPoints = designSize;
    // A zero or negative size keeps the previous projection, so the aspect ratio never divides by
    // zero.
    if (designSize.width > 0.0f && designSize.height > 0.0f) {
        const float w = designSize.width, h = designSize.height, zEye = getZEye();
        Mat4 perspective, view;
        // The camera sits zEye above the window centre, so the 60 degree field spans exactly the
        // height at z 0: a height of 640 gives zEye about 554.3 and a far plane at about 874.3.
        Mat4::createPerspective(60.0f, w / h, 10.0f, zEye + h / 2.0f, &perspective);
        Mat4::createLookAt(Vec3(w / 2.0f, h / 2.0f, zEye), Vec3(w / 2.0f, h / 2.0f, 0.0f),
                           Vec3(0.0f, 1.0f, 0.0f), &view);
        _projection = perspective * view;
    }
    Node::markVisualChange();
}

float Director::getZEye() const {
    // Half the height over tan(30 degrees).
    return _winSizeInPoints.height / 1.154700538379252f;
}

Size Director::getWinSizeInPixels() const {
    // 480 by 320 points at a factor of 2 give 960 by 640 pixels.
    return {_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor};
}

Size Director::getVisibleSize() const {
    // Without a view the whole window counts as visible, from the origin.
    return _openGLView ? _openGLView->getVisibleSize() : _winSizeInPoints;
}

Vec2 Director::getVisibleOrigin() const {
    return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setContentScaleFactor(float scaleFactor) {
    if (scaleFactor == _contentScaleFactor) return;
    _contentScaleFactor = scaleFactor;
    Node::markVisualChange();
}

Vec2 Director::convertToGL(const Vec2& uiPoint) const {
    // UI y grows downward, so with height 320 the top edge, UI y 0, becomes GL y 320; the mapping
    // is its own inverse.
    return {uiPoint.x, _winSizeInPoints.height - uiPoint.y};
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return {glPoint.x, _winSizeInPoints.height - glPoint.y};
}

void Director::setActionManager(ActionManager* actionManager) {
    if (actionManager == _actionManager) return;
    // Unlike init(), nothing here schedules the new manager on _scheduler.
    CC_SAFE_RETAIN(actionManager);
    CC_SAFE_RELEASE(_actionManager);
    _actionManager = actionManager;
}

NS_CC_END
