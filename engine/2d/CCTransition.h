#pragma once

#include "2d/CCScene.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

// A scene that takes the Director from the running scene (out) to a new one (in) over a duration,
// drawing both. Run it with Director::replaceScene; the Director leaves the scenes' exit and entry
// calls to it, in the engine's order:
//   start: out gets onExitTransitionDidStart, in gets onEnter (both keep running);
//   end (finish, then one frame later the Director replaces the transition by in): out gets
//   onExit, in gets onEnterTransitionDidFinish, then out is cleaned up (every action and schedule
//   stopped) when the transition was run by replaceScene.
// The event dispatcher is off in between: touches and keys during a transition are dropped.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float t, Scene* scene);

    // Ends the transition: resets both scenes' looks and hands over to in at the next frame.
    void finish();
    void hideOutShowIn();
    Scene* getInScene() const { return _inScene; }
    float getDuration() const { return _duration; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    ~TransitionScene() override;
    bool initWithDuration(float t, Scene* scene);

protected:
    bool isTransition() const override { return true; }
    // Decides which scene is drawn on top (in, unless a subclass says otherwise).
    virtual void sceneOrder();
    void setNewScene(float dt);

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.0f;
    bool _isInSceneOnTop = true;
    bool _isSendCleanupToScene = false;
};

// Fades through a colour (black by default): a full-window layer of that colour above both scenes
// fades in over the first half, while only the out scene is drawn, then out again over the second
// half with only the in scene drawn.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;

    bool initWithDuration(float t, Scene* scene, const Color3B& color);

protected:
    Color4B _color;
};

NS_CC_END
