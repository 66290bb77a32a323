#pragma once

#include <chrono>
#include <functional>

#include "base/CCRef.h"
#include "math/CCGeometry.h"
#include "math/Mat4.h"

NS_CC_BEGIN

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Runs the scenes and the frame loop.
//
// One frame (mainLoop): take dt from the clock; if not paused, run the scheduler (actions first,
// then updates and timers, then work queued by other threads); run the platform's scheduler; switch
// to the scene given by replaceScene, if any; have the view render the running scene with the
// renderer; drain the autorelease pool. After stopAnimation the game's scheduler and scene changes
// wait until startAnimation; the platform's scheduler runs on and the view draws the scene as it
// stands when something changed.
//
// Local change: the platform's scheduler and action manager stand in for the phone's own run loop,
// which goes on while the engine's view is paused or stopped (an advertisement shown over the
// game, a system prompt). What the platform draws over the game (the notification node's windows)
// and its timers use them, and so does work that must be done while the game stands still. Their
// time is the clock's, uncapped.
//
// The clock is replaceable: tests and headless runs install one that returns a fixed step. The
// first frame after runWithScene, startAnimation or resume has dt 0, as in the engine.
//
// Drawing: setRenderer installs the Renderer (not owned; the drawing view installs its own) that
// GLView::renderScene visits the scene with; without one nothing is drawn. The TextureCache lives
// as long as the director; ending the director also empties the SpriteFrameCache.
class Director : public Ref {
public:
    // Seconds since the previous frame.
    using Clock = std::function<float()>;

    static Director* getInstance();

    // Scenes. The old scene gets onExitTransitionDidStart, onExit and cleanup (every action and
    // schedule stopped) and is released at the start of the next frame's drawing; the new one gets
    // onEnter and onEnterTransitionDidFinish. A transition scene calls those itself.
    Scene* getRunningScene() { return _runningScene; }
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void setNextScene();
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    // A node drawn over every scene and kept across scene changes (the platform's own overlays).
    // Retained; it enters when set and exits when replaced or when the director ends.
    Node* getNotificationNode() const { return _notificationNode; }
    void setNotificationNode(Node* node);

    // Pausing stops the scheduler's time (actions, updates, timers) but frames are still drawn.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void stopAnimation();
    void startAnimation();
    void setAnimationInterval(float interval);
    float getAnimationInterval() const { return _animationInterval; }
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    void setNextDeltaTimeZero(bool nextDeltaTimeZero) { _nextDeltaTimeZero = nextDeltaTimeZero; }
    // Null restores the real clock: steady time, at most kMaxFrameTime per frame after a stall.
    void setClock(Clock clock) { _clock = std::move(clock); }
    static constexpr float kMaxFrameTime = 0.1f;
    // Seconds in which frames can change nothing: 0 while something moves (an action, a per-frame
    // update, a scene to switch to, work handed over by another thread), else the time to the next
    // timer; infinity when nothing waits. A paused or stopped game counts only the platform's
    // scheduler and actions. Input can change things at any time.
    float getIdleTime() const;
    // The loop sleeps that long on purpose while nothing moves: the real clock's next frame may
    // last as long, so timers keep their time.
    void allowLongFrame(float seconds) { _longFrameAllowance = seconds; }

    void mainLoop();
    // One frame with the given dt instead of the clock's.
    void mainLoop(float dt);
    // Ends the director at the next mainLoop: the scene exits, listeners and schedules go, the view
    // ends, and the next getInstance makes a fresh director.
    void end();

    GLView* getOpenGLView() { return _openGLView; }
    void setOpenGLView(GLView* openGLView);
    // Design size in points.
    const Size& getWinSize() const { return _winSizeInPoints; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float scaleFactor);
    float getContentScaleFactor() const { return _contentScaleFactor; }
    // Between view points (y down) and world points (y up).
    Vec2 convertToGL(const Vec2& uiPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    // The engine's default 3D projection: 60 degree field of view, eye above the window centre at the
    // distance where z = 0 maps one point to one design unit. World points with z = 0 land exactly
    // where the flat 2D mapping puts them; points off the plane get perspective.
    const Mat4& getProjectionMatrix(size_t = 0) const { return _projection; }
    float getZEye() const;
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }
    bool isDisplayStats() const { return _displayStats; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    Scheduler* getPlatformScheduler() const { return _platformScheduler; }
    ActionManager* getPlatformActionManager() const { return _platformActionManager; }
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    TextureCache* getTextureCache() const { return _textureCache; }
    Renderer* getRenderer() const { return _renderer; }
    void setRenderer(Renderer* renderer) { _renderer = renderer; }

    ~Director() override;

protected:
    Director();
    bool init();

    void drawScene();
    void calculateDeltaTime();
    float readRealClock();
    void purgeDirector();
    void updateWinSize(const Size& designSize);

    friend class GLView;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    Scheduler* _platformScheduler = nullptr;
    ActionManager* _platformActionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    TextureCache* _textureCache = nullptr;
    Renderer* _renderer = nullptr;
    GLView* _openGLView = nullptr;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    Node* _notificationNode = nullptr;
    bool _sendCleanupToScene = false;

    bool _paused = false;
    bool _invalid = false;
    bool _purgeDirectorInNextLoop = false;
    bool _nextDeltaTimeZero = false;
    bool _deltaTimePassedByCaller = false;
    bool _displayStats = false;
    float _animationInterval = 1.0f / 60.0f;
    float _oldAnimationInterval = 1.0f / 60.0f;
    float _deltaTime = 0.0f;
    float _platformDeltaTime = 0.0f;
    float _longFrameAllowance = 0.0f;
    unsigned int _totalFrames = 0;
    Clock _clock;
    std::chrono::steady_clock::time_point _lastUpdate;

    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;
    Mat4 _projection;
};

NS_CC_END
