#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

NS_CC_BEGIN

class Renderer;
class SDLRenderDevice;

// The view the game is drawn in: an SDL window with an accelerated renderer, or, headless, SDL's
// software renderer on an offscreen surface (its pictures are the same on every run). The view
// owns its Renderer and installs it in the Director.
//
// A frame is visited only when something may have changed since the last one: the scene graph's
// change counter moved, input arrived or a capture is pending; the renderer then draws only what
// changed, and a frame that changed nothing is neither drawn nor presented. A window event (a
// resize, the window shown again) draws the frame whole. A still screen costs the loop and nothing
// more, and while nothing moves the loop sleeps in waitForEvents until the next event.
//
// Window input: the left mouse button is one touch (the synthetic mouse events of real touches are
// dropped; real touches come through as touches), Escape and the back key are KEY_BACK. Window
// events go to the Application as its life-cycle stand-ins: focus lost or gained, minimised,
// restored, and closing (which ends the run after the application saw it).
class GLViewImpl : public GLView {
public:
    using CaptureCallback = std::function<void(bool succeeded, const std::string& outputFile)>;

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // A resizable portrait window of the default size; null (with a message) when there is no display.
    static GLViewImpl* create(const std::string& viewName);
    static GLViewImpl* create(const std::string& viewName, bool resizable);
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect,
                                      float frameZoomFactor = 1.0f, bool resizable = true);
    // No window: the software renderer on a surface of the frame size.
    static GLViewImpl* createHeadless(const std::string& viewName, const Size& frameSize);
    // The context attributes need no conversion for SDL's renderers.
    static void convertAttrs() {}

    ~GLViewImpl() override;

    bool isOpenGLReady() override { return _device != nullptr; }
    void end() override;
    void swapBuffers() override;
    bool windowShouldClose() override { return _shouldClose; }
    void pollEvents() override;
    void waitForEvents(std::chrono::steady_clock::time_point deadline) override;
    std::function<void()> makeWakeUp() override;
    void renderScene(Scene* scene, Renderer* renderer) override;
    // Resizes the window (or the headless surface) and fits the design area to it again.
    void setFrameSize(float width, float height) override;
    void setViewName(const std::string& viewName) override;

    bool isHeadless() const { return _window == nullptr; }
    Renderer* getRenderer() const { return _renderer.get(); }
    SDLRenderDevice* getDevice() const { return _device.get(); }
    // Draws the next frame whole even when nothing changed.
    void setNeedsRedraw() { _needsRedraw = true; }
    // Saves the next frame drawn as a PNG; the callback runs once the file is written (or not).
    void captureNextFrame(const std::string& fullPath, CaptureCallback callback,
                          FileUtils::WriteTarget target = FileUtils::WriteTarget::OWN_FILE);
    unsigned long getFramesDrawn() const { return _framesDrawn; }
    // For runs nobody watches (tests): only the frames captured are visited and drawn, whole, as a
    // minimised window's frames are left out.
    void setDrawsOnlyCaptures(bool only) { _drawsOnlyCaptures = only; }

private:
    GLViewImpl();

    bool initWindow(const std::string& viewName, int width, int height, bool resizable);
    bool initHeadless(const std::string& viewName, int width, int height);
    bool makeHeadlessTarget(int width, int height);
    void useRenderer(SDL_Renderer* renderer);
    void frameChanged(int width, int height);
    void handleEvent(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_Event& event);
    void reportWindowEvent(Application::WindowEvent event);
    void saveCaptures();

    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    bool _videoInitialised = false;
    std::unique_ptr<SDLRenderDevice> _device;
    std::unique_ptr<Renderer> _renderer;

    std::uint64_t _visitedRevision = 0;
    bool _needsRedraw = true;
    bool _drawsOnlyCaptures = false;
    bool _inputArrived = false;
    // The event that ends a wait for events from another thread.
    std::uint32_t _wakeEventType = 0;
    bool _drewThisFrame = false;
    unsigned long _framesDrawn = 0;
    bool _shouldClose = false;
    bool _closeReported = false;
    bool _mouseDown = false;
    Vec2 _lastMouse;
    struct Capture {
        std::string path;
        FileUtils::WriteTarget target;
        CaptureCallback callback;
    };
    std::vector<Capture> _captures;
};

NS_CC_END
