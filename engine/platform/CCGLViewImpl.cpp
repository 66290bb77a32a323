/*
 * Implements the view on SDL, either as a window drawn by an accelerated or software SDL renderer,
 * or as an off-screen ARGB surface drawn by a software renderer. useRenderer wraps the SDL
 * renderer in a device, hands it to one engine Renderer kept for the view's life and installs that
 * Renderer in the Director. Size changes pass through frameChanged into the base class's design
 * mapping. renderScene skips frames when nothing may have changed, judged by _needsRedraw,
 * _inputArrived, pending captures and the nodes' visual revision, and swapBuffers presents only
 * frames that changed pixels. Polled SDL events become touches from the left mouse button and
 * fingers, KEY_BACK from Escape or Back, and Application window events.
 */
#include "platform/CCGLViewImpl.h"

#include <SDL.h>

#include <cmath>
#include <limits>
#include <utility>

#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "platform/CCImage.h"
#include "platform/QuitSignals.h"
#include "renderer/CCRenderer.h"
#include "renderer/SDLRenderDevice.h"

NS_CC_BEGIN

namespace {

// Mouse events made by SDL from a real touch; the touch itself is taken instead.
bool isSyntheticMouse(Uint32 which) {
    return which == SDL_TOUCH_MOUSEID;
}

// The mouse's touch id; finger ids are shifted up by one in handleFinger so finger 0 does not
// collide with it.
constexpr intptr_t kMouseTouchId = 0;

int pixels(float size) {
    // Rounds to whole pixels, never below 1: 799.6 gives 800, 0.4 or a negative size gives 1.
    return std::max(1, static_cast<int>(std::lround(size)));
}

} // namespace

GLViewImpl::GLViewImpl() = default;

GLViewImpl::~GLViewImpl() {
    // The Director is cleared only if it still points at this view's Renderer; the Renderer goes
    // before the device it was given, and the video subsystem is quit last.
    if (Director::getInstance()->getRenderer() == _renderer.get())
        Director::getInstance()->setRenderer(nullptr);
    _renderer.reset();
    _device.reset();
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GLViewImpl* GLViewImpl::create(const std::string& viewName) {
    return create(viewName, true);
}

GLViewImpl* GLViewImpl::create(const std::string& viewName, bool resizable) {
    return createWithRect(viewName, Rect(0, 0, kDefaultWidth, kDefaultHeight), 1.0f, resizable);
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor,
                                       bool resizable) {
    auto* view = new (std::nothrow) GLViewImpl();
    // A zero or negative zoom means 1; 960x640 at zoom 1.5 opens a 1440x960 window.
    const float zoom = frameZoomFactor > 0.0f ? frameZoomFactor : 1.0f;
    if (view && view->initWindow(viewName, pixels(rect.size.width * zoom), pixels(rect.size.height * zoom),
                                 resizable)) {
        view->autorelease();
        return view;
    }
    // On failure whatever initWindow managed to create is freed by the destructor here.
    delete view;
    return nullptr;
}

GLViewImpl* GLViewImpl::createHeadless(const std::string& viewName, const Size& frameSize) {
    auto* view = new (std::nothrow) GLViewImpl();
    if (view && view->initHeadless(viewName, pixels(frameSize.width), pixels(frameSize.height))) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// ---- set-up ----

bool GLViewImpl::initWindow(const std::string& viewName, int width, int height, bool resizable) {
    // The application turns the quit signals into a close request itself, headless or not.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        CCLOGERROR("cannot open a window: %s", SDL_GetError());
        return false;
    }
    // Set right after success so the destructor balances it with SDL_QuitSubSystem even when a
    // later step fails.
    _videoInitialised = true;
    const Uint32 flags = SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    _window = SDL_CreateWindow(viewName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!_window) {
        CCLOGERROR("cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    // Falls back to software drawing when no accelerated renderer can be made.
    if (!renderer) renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        CCLOGERROR("cannot draw in the window: %s", SDL_GetError());
        return false;
    }
    setViewName(viewName);
    _wakeEventType = SDL_RegisterEvents(1);
    // SDL_RegisterEvents returns the largest Uint32 when no event type is left; the wake-up then
    // uses SDL_USEREVENT.
    if (_wakeEventType == std::numeric_limits<Uint32>::max()) _wakeEventType = SDL_USEREVENT;
    useRenderer(renderer);
    int w = width, h = height;
    // The output size can exceed the window size on high-density displays; the frame size is taken
    // in those pixels, or stays as requested if the query leaves w and h alone.
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The base version is called so the window is not resized again by this class's override.
    GLView::setFrameSize(static_cast<float>(w), static_cast<float>(h));
    return true;
}

bool GLViewImpl::initHeadless(const std::string& viewName, int width, int height) {
    setViewName(viewName);
    if (!makeHeadlessTarget(width, height)) return false;
    GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

bool GLViewImpl::makeHeadlessTarget(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        CCLOGERROR("cannot make a %dx%d drawing surface: %s", width, height, SDL_GetError());
        // On failure the old surface and device stay in use.
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    // The old device's renderer draws on the old surface: both go together.
    _device.reset();
    if (_surface) SDL_FreeSurface(_surface);
    _surface = surface;
    useRenderer(renderer);
    return true;
}

void GLViewImpl::useRenderer(SDL_Renderer* renderer) {
    // A new device each time; the engine Renderer is made once and only has its device swapped,
    // then the Director is pointed at it and a full redraw is forced.
    _device = std::make_unique<SDLRenderDevice>(renderer);
    if (!_renderer) _renderer = std::make_unique<Renderer>();
    _renderer->setDevice(_device.get());
    // Copies beat geometry several times over in software; accelerated renderers batch geometry better.
    _renderer->setCopyFastPath(_device->isSoftware());
    Director::getInstance()->setRenderer(_renderer.get());
    _needsRedraw = true;
}

void GLViewImpl::setViewName(const std::string& viewName) {
    GLView::setViewName(viewName);
    // Headless views only keep the name.
    if (_window) SDL_SetWindowTitle(_window, viewName.c_str());
}

void GLViewImpl::setFrameSize(float width, float height) {
    int w = pixels(width), h = pixels(height);
    if (_window) {
        // A window is resized and the frame then read back from the renderer's output in pixels,
        // which may differ from what was asked.
        SDL_SetWindowSize(_window, w, h);
        SDL_GetRendererOutputSize(_device->getSDLRenderer(), &w, &h);
        frameChanged(w, h);
    } else if (_surface && (w != _surface->w || h != _surface->h) && makeHeadlessTarget(w, h)) {
        frameChanged(w, h);
    } else if (_surface) {
        frameChanged(_surface->w, _surface->h);
    }
}

void GLViewImpl::frameChanged(int width, int height) {
    GLView::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // The design mapping is recomputed only once a policy has been set.
    if (_resolutionPolicy != ResolutionPolicy::UNKNOWN) updateDesignResolutionSize();
    _needsRedraw = true;
}

void GLViewImpl::end() {
    // The window itself is destroyed later by the destructor, when the last reference goes.
    _shouldClose = true;
    if (Director::getInstance()->getRenderer() == _renderer.get())
        Director::getInstance()->setRenderer(nullptr);
    release();
}

// ---- frames ----

void GLViewImpl::renderScene(Scene* scene, Renderer* renderer) {
    // Reset first so that on every early return swapBuffers presents nothing.
    _drewThisFrame = false;
    // Runs every frame, even when drawing is skipped.
    if (_device) _device->letGoOfUnneededPictures();
    if (!renderer) return;
    if (_window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED)) return;
    // In captures-only mode a frame is drawn only when a capture is waiting for it.
    if (_drawsOnlyCaptures && _captures.empty()) return;
    const bool mayHaveChanged =
        _needsRedraw || _inputArrived || !_captures.empty() || Node::getVisualRevision() != _visitedRevision;
    if (!mayHaveChanged) return;
    // A capture reads the frame it draws: in a window the frame last presented is not kept.
    if (_needsRedraw || !_captures.empty()) renderer->redrawWhole();
    GLView::renderScene(scene, renderer);
    // Read after the visit: nodes bring themselves up to date while being visited.
    _visitedRevision = Node::getVisualRevision();
    _needsRedraw = false;
    _inputArrived = false;
    // True only when pixels changed and a device is set.
    _drewThisFrame = renderer->changedPixels() && renderer->getDevice();
    if (_drewThisFrame) ++_framesDrawn;
    // Captures are read from the frame just drawn, before it is presented.
    if (!_captures.empty()) saveCaptures();
}

void GLViewImpl::swapBuffers() {
    if (_drewThisFrame && _device) _device->present();
}

void GLViewImpl::captureNextFrame(const std::string& fullPath, CaptureCallback callback,
                                  FileUtils::WriteTarget target) {
    // Taken by the next frame that is drawn; the callback gets whether the save worked and the
    // path.
    _captures.push_back({fullPath, target, std::move(callback)});
}

void GLViewImpl::saveCaptures() {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    // When the pixels cannot be read every waiting capture fails with "no picture".
    const bool read = _device && _device->readPixels(&rgba, &width, &height);
    Image image;
    const bool ready =
        read && image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height, 8);
    // Moved out before the callbacks run, so a capture queued by a callback waits for a later
    // frame.
    auto captures = std::move(_captures);
    _captures.clear();
    for (auto& [path, target, callback] : captures) {
        const bool saved = ready && image.saveToFile(path, true, target);
        if (!saved)
            CCLOGERROR("cannot save the screen to %s: %s", path.c_str(),
                       ready ? image.getError().c_str() : "no picture");
        // Called on failure too, with saved false.
        if (callback) callback(saved, path);
    }
}

// ---- events ----

void GLViewImpl::pollEvents() {
    // Headless views have no events to pump.
    if (!_window) return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
}

void GLViewImpl::waitForEvents(std::chrono::steady_clock::time_point deadline) {
    if (!_window) {
        // Headless views wait on the base class's condition variable; their wake-ups come from its
        // callbacks.
        GLView::waitForEvents(deadline);
        return;
    }
    // Example: 0.3 ms left is rounded up to a 1 ms wait, never to 0; each wait is at most one
    // kLookEvery slice, so a quit signal is seen between slices.
    const double slice = std::chrono::duration<double, std::milli>(QuitSignals::kLookEvery).count();
    while (!QuitSignals::arrived()) {
        const double left =
            std::chrono::duration<double, std::milli>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0.0) return;
        // The event stays queued for pollEvents.
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(std::ceil(left), slice))) == 1) return;
    }
}

std::function<void()> GLViewImpl::makeWakeUp() {
    if (!_window) return GLView::makeWakeUp();
    // The pushed event has no case in handleEvent; it only ends SDL_WaitEventTimeout. Only the
    // event type is captured, not the view.
    return [type = _wakeEventType] {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    };
}

void GLViewImpl::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Goes through reportWindowEvent, which lets only the first close request reach the
        // application.
        reportWindowEvent(Application::WindowEvent::CLOSE_REQUESTED);
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The picture kept between frames may be gone.
        _needsRedraw = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        handleMouse(event);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        handleFinger(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode key = event.key.keysym.sym;
        // Key repeats are ignored, and only Escape and Back are handled, both as KEY_BACK, down
        // and up.
        if (event.key.repeat == 0 && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) {
            _inputArrived = true;
            handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, event.type == SDL_KEYDOWN);
        }
        break;
    }
    default:
        break;
    }
}

void GLViewImpl::handleWindowEvent(const SDL_Event& event) {
    // Every window event, of any kind, forces a whole redraw.
    _needsRedraw = true;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int w = 0, h = 0;
        // Read in output pixels, matching what initWindow used for the frame.
        SDL_GetRendererOutputSize(_device->getSDLRenderer(), &w, &h);
        frameChanged(w, h);
        if (Application* application = Application::getInstance())
            application->applicationScreenSizeChanged(w, h);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (_mouseDown) {
            // The button may come up where the window no longer hears it.
            _mouseDown = false;
            intptr_t id = kMouseTouchId;
            // Cancelled at the last position the mouse was seen.
            handleTouchesCancel(1, &id, &_lastMouse.x, &_lastMouse.y);
        }
        reportWindowEvent(Application::WindowEvent::FOCUS_LOST);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        reportWindowEvent(Application::WindowEvent::FOCUS_GAINED);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        reportWindowEvent(Application::WindowEvent::MINIMIZED);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        reportWindowEvent(Application::WindowEvent::RESTORED);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        reportWindowEvent(Application::WindowEvent::CLOSE_REQUESTED);
        break;
    default:
        break;
    }
}

void GLViewImpl::reportWindowEvent(Application::WindowEvent event) {
    if (event == Application::WindowEvent::CLOSE_REQUESTED) {
        // Closing the window also posts a quit; the application hears of it once.
        if (_closeReported) return;
        _closeReported = true;
    }
    // Without an Application a close request sets _shouldClose directly and other window events
    // are dropped.
    if (Application* application = Application::getInstance()) {
        application->handleWindowEvent(event);
    } else if (event == Application::WindowEvent::CLOSE_REQUESTED) {
        _shouldClose = true;
    }
}

void GLViewImpl::handleMouse(const SDL_Event& event) {
    const Uint32 which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
    if (isSyntheticMouse(which)) return;
    if (event.type != SDL_MOUSEMOTION && event.button.button != SDL_BUTTON_LEFT) return;
    // Synthetic mouse events, buttons other than left, and motion while the button is up are all
    // dropped.
    if (event.type == SDL_MOUSEMOTION && !_mouseDown) return;
    _inputArrived = true;
    // Window coordinates to frame pixels (they differ on high-density displays).
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    const int mouseX = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
    const int mouseY = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
    float x = static_cast<float>(mouseX) * _screenSize.width / static_cast<float>(std::max(1, windowW));
    // Example: a window of 800x600 with a 1600x1200 frame maps a click at (100, 50) to (200, 100).
    float y = static_cast<float>(mouseY) * _screenSize.height / static_cast<float>(std::max(1, windowH));
    intptr_t id = kMouseTouchId;
    // Kept for the cancel sent when focus is lost.
    _lastMouse.set(x, y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        _mouseDown = true;
        handleTouchesBegin(1, &id, &x, &y);
    } else if (event.type == SDL_MOUSEMOTION) {
        handleTouchesMove(1, &id, &x, &y);
    } else if (_mouseDown) {
        _mouseDown = false;
        handleTouchesEnd(1, &id, &x, &y);
    }
}

void GLViewImpl::handleFinger(const SDL_Event& event) {
    // Fingers that SDL makes up from the mouse duplicate the mouse events.
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    _inputArrived = true;
    intptr_t id = static_cast<intptr_t>(event.tfinger.fingerId) + 1;
    // SDL gives finger positions from 0 to 1 across the window: 0.5 on a 1280-pixel frame is 640.
    float x = event.tfinger.x * _screenSize.width;
    float y = event.tfinger.y * _screenSize.height;
    if (event.type == SDL_FINGERDOWN) {
        handleTouchesBegin(1, &id, &x, &y);
    } else if (event.type == SDL_FINGERMOTION) {
        handleTouchesMove(1, &id, &x, &y);
    } else {
        handleTouchesEnd(1, &id, &x, &y);
    }
}

NS_CC_END
