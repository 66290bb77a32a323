#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CCEventKeyboard.h"
#include "base/CCEventTouch.h"
#include "base/CCRef.h"
#include "math/CCGeometry.h"
#include "math/Mat4.h"

NS_CC_BEGIN

class Renderer;
class Scene;
class Touch;

enum class ResolutionPolicy {
    // The whole design area fills the frame, stretched.
    EXACT_FIT,
    // Fills the frame keeping proportions; the design area is cut at two edges.
    NO_BORDER,
    // The whole design area, proportions kept, with bars (letterbox) at two edges.
    SHOW_ALL,
    FIXED_HEIGHT,
    FIXED_WIDTH,
    UNKNOWN,
};

struct GLContextAttrs {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
    int multisamplingCount;
};

// The surface the game is shown on: a frame (window) of some pixel size onto which the design area
// is mapped by the resolution policy. It turns window input (pixels, y down) into touches in design
// units and hands them and key events to the EventDispatcher.
//
// Subclasses: GLViewHeadless (no window at all, for tests and headless runs) and the SDL window of
// the drawing layer, which overrides pollEvents, swapBuffers, renderScene, end and
// windowShouldClose.
class GLView : public Ref {
public:
    GLView();
    ~GLView() override;

    // Closes the view and lets go of the reference the Director held.
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual bool windowShouldClose() { return false; }
    // Pumps the platform's events; they come back through handleTouches* and handleKeyEvent.
    virtual void pollEvents() {}
    // Sleeps until the deadline, or until the platform has events, the wake-up is called or a quit
    // signal comes.
    virtual void waitForEvents(std::chrono::steady_clock::time_point deadline);
    // Ends waitForEvents; callable from any thread, even after the view is gone.
    virtual std::function<void()> makeWakeUp();
    // Draws the scene: visits it with the renderer (nothing without one).
    virtual void renderScene(Scene* scene, Renderer* renderer);

    static void setGLContextAttrs(GLContextAttrs& glContextAttrs);
    static GLContextAttrs getGLContextAttrs();

    virtual Size getFrameSize() const { return _screenSize; }
    // Takes a new frame size; the first one also becomes the design size until one is set. A window
    // that is resized sets the design resolution again afterwards.
    virtual void setFrameSize(float width, float height);
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    // Where the design area lies in the frame, in pixels (origin at the frame's corner).
    const Rect& getViewPortRect() const { return _viewPortRect; }
    // Frame pixels per design unit.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    virtual void setViewName(const std::string& viewName) { _viewName = viewName; }
    const std::string& getViewName() const { return _viewName; }

    // A window point (pixels from the top-left corner) in design units, y up. Points in the bars of
    // a letterbox fall outside the design area.
    Vec2 convertToDesign(float windowX, float windowY) const;

    // Touches by the platform's ids, points in window pixels.
    virtual void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]);
    std::vector<Touch*> getAllTouches() const;

    // A key going down or up, handed to the listeners as an EventKeyboard.
    void handleKeyEvent(EventKeyboard::KeyCode keyCode, bool isPressed);

protected:
    void updateDesignResolutionSize();
    void handleTouchesOfEndOrCancel(EventTouch::EventCode eventCode, int num, intptr_t ids[], float xs[],
                                    float ys[]);
    Vec2 windowToView(float windowX, float windowY) const;
    void releaseAllTouches();

    static GLContextAttrs s_glContextAttrs;

    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    std::string _viewName;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;

private:
    // Defined with the view's code, so that its thread headers stay out of every file including this.
    struct WakeSignal;

    std::shared_ptr<WakeSignal> _wakeSignal;
    // Live touches by platform id; a slot index (0..MAX_TOUCHES-1) is the engine's touch id.
    std::unordered_map<intptr_t, int> _touchSlotsById;
    Touch* _touches[EventTouch::MAX_TOUCHES] = {};
};

NS_CC_END
