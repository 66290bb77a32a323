/*
 * Maps a window frame onto a design area by the resolution policy, keeps live touches in fixed
 * slots, and puts the render loop to sleep between frames. setFrameSize and
 * setDesignResolutionSize feed updateDesignResolutionSize, which sets the scales and viewport that
 * windowToView and convertToDesign use, so touch points only convert as intended once both sizes
 * are set. Touches are created on begin, found by platform id on move, end and cancel, and sent
 * through the Director's EventDispatcher. The wake signal is shared with every callback made by
 * makeWakeUp, so those callbacks can outlive the view.
 */
#include "platform/CCGLView.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCTouch.h"
#include "platform/QuitSignals.h"
#include "renderer/CCRenderer.h"

NS_CC_BEGIN

GLContextAttrs GLView::s_glContextAttrs = {5, 6, 5, 0, 16, 0, 0};

// pending remembers a wake-up that came while nobody was waiting, so the next waitForEvents
// returns at once instead of missing it; the mutex guards it.
struct GLView::WakeSignal {
    std::mutex mutex;
    std::condition_variable woken;
    bool pending = false;
};

// Held by shared pointer because the lambdas from makeWakeUp keep their own reference to it.
GLView::GLView() : _wakeSignal(std::make_shared<WakeSignal>()) {}

GLView::~GLView() {
    // Touches still live when the view goes are released here rather than ended, so no event is
    // sent for them.
    releaseAllTouches();
}

void GLView::setGLContextAttrs(GLContextAttrs& glContextAttrs) {
    s_glContextAttrs = glContextAttrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return s_glContextAttrs;
}

void GLView::renderScene(Scene* scene, Renderer* renderer) {
    // Without a renderer nothing is visited and endFrame is not called either.
    if (!renderer) return;
    // First leaving out what the last frame found covered; should it show after all, whole.
    for (const bool leaveOutCovered : {true, false}) {
        renderer->beginFrame(*this, leaveOutCovered);
        const uint32_t flags = renderer->needsFreshTransforms() ? Node::FLAGS_TRANSFORM_DIRTY : 0;
        scene->visit(renderer, Mat4::IDENTITY, flags);
        if (Node* overlay = Director::getInstance()->getNotificationNode())
            overlay->visit(renderer, Mat4::IDENTITY, flags);
        // The loop makes at most two passes: true from endVisit stops after the first, false
        // repeats with leaveOutCovered false; endFrame follows in both cases.
        if (renderer->endVisit()) break;
    }
    renderer->endFrame();
}

void GLView::waitForEvents(std::chrono::steady_clock::time_point deadline) {
    using clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(_wakeSignal->mutex);
    // Waits in slices no longer than kLookEvery so QuitSignals::arrived is rechecked even when
    // nothing notifies the condition variable.
    while (!_wakeSignal->pending && !QuitSignals::arrived() && clock::now() < deadline)
        _wakeSignal->woken.wait_until(lock, std::min(deadline, clock::now() + QuitSignals::kLookEvery));
    // Cleared on every return, also on quit or deadline, so one wake-up ends at most one wait.
    _wakeSignal->pending = false;
}

std::function<void()> GLView::makeWakeUp() {
    // Captures the shared signal by value, not the view, which is what lets it run after the view
    // is gone.
    return [signal = _wakeSignal] {
        std::lock_guard<std::mutex> lock(signal->mutex);
        signal->pending = true;
        signal->woken.notify_all();
    };
}

// ---- sizes ----

void GLView::setFrameSize(float width, float height) {
    _screenSize = Size(width, height);
    // Only while the design size is still zero; once set, a new frame size leaves it alone.
    if (_designResolutionSize.equals(Size::ZERO)) _designResolutionSize = _screenSize;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    CCASSERT(resolutionPolicy != ResolutionPolicy::UNKNOWN, "use a known policy");
    // A zero width or height is ignored, keeping the previous design size and policy.
    if (width == 0.0f || height == 0.0f) return;
    _designResolutionSize.setSize(width, height);
    _resolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize() {
    // Until both sizes are positive the scales and viewport keep their old values.
    if (_screenSize.width <= 0 || _screenSize.height <= 0 || _designResolutionSize.width <= 0 ||
        _designResolutionSize.height <= 0) {
        return;
    }
    // Example: frame 1280x720, design 960x640 gives scaleX 1.333 and scaleY 1.125; SHOW_ALL takes
    // 1.125, a 1080x720 viewport at (100, 0); NO_BORDER takes 1.333, 1280x853.3 at (0, -66.7).
    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;
    switch (_resolutionPolicy) {
    case ResolutionPolicy::NO_BORDER:
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        // The design width is rewritten to cover the frame, rounded up: with the numbers above,
        // ceil(1280 / 1.125) = 1138, so the viewport can be slightly wider than the frame.
        _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
        break;
    default:
        break;
    }
    const float viewPortW = _designResolutionSize.width * _scaleX;
    const float viewPortH = _designResolutionSize.height * _scaleY;
    // The viewport is centred; its origin goes negative when it is larger than the frame, as under
    // NO_BORDER.
    _viewPortRect.setRect((_screenSize.width - viewPortW) / 2, (_screenSize.height - viewPortH) / 2,
                          viewPortW, viewPortH);

    Director* director = Director::getInstance();
    // The Director's window size follows only when this view is the Director's current view.
    if (director->getOpenGLView() == this) director->updateWinSize(_designResolutionSize);
}

Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        // Under NO_BORDER only part of the design area shows: with the example above, 1280/1.333
        // by 720/1.333 = 960x540 of the 960x640 design.
        return {_screenSize.width / _scaleX, _screenSize.height / _scaleY};
    }
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER) {
        // The cut is split evenly, so with those numbers the origin is (0, 50).
        return {(_designResolutionSize.width - _screenSize.width / _scaleX) / 2,
                (_designResolutionSize.height - _screenSize.height / _scaleY) / 2};
    }
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const {
    return {getVisibleOrigin(), getVisibleSize()};
}

Vec2 GLView::windowToView(float windowX, float windowY) const {
    // Removes the viewport offset and divides by the scale; y still counts downward.
    return {(windowX - _viewPortRect.origin.x) / _scaleX, (windowY - _viewPortRect.origin.y) / _scaleY};
}

Vec2 GLView::convertToDesign(float windowX, float windowY) const {
    Vec2 view = windowToView(windowX, windowY);
    // Flips y: under SHOW_ALL with the example above, window (100, 0) gives view (0, 0) and design
    // (0, 640).
    return {view.x, _designResolutionSize.height - view.y};
}

// ---- input ----

void GLView::handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]) {
    std::vector<Touch*> began;
    for (int i = 0; i < num; ++i) {
        // An id that is already down is skipped, so a repeated begin does not create a second
        // touch.
        if (_touchSlotsById.count(ids[i])) continue;
        auto freeSlot = std::find(std::begin(_touches), std::end(_touches), nullptr);
        // When all MAX_TOUCHES slots are taken, further touches are dropped without an event.
        if (freeSlot == std::end(_touches)) continue;
        const int slot = static_cast<int>(freeSlot - std::begin(_touches));
        // The slot keeps this reference until the touch ends, is cancelled or releaseAllTouches
        // runs.
        auto* touch = new Touch();
        Vec2 point = windowToView(xs[i], ys[i]);
        touch->setTouchInfo(slot, point.x, point.y);
        _touches[slot] = touch;
        _touchSlotsById.emplace(ids[i], slot);
        began.push_back(touch);
    }
    // No event is sent when nothing new began.
    if (began.empty()) return;
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::BEGAN);
    event.setTouches(began);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]) {
    std::vector<Touch*> moved;
    for (int i = 0; i < num; ++i) {
        auto it = _touchSlotsById.find(ids[i]);
        // Ids that never began, or were dropped for lack of a slot, are ignored here and on end or
        // cancel.
        if (it == _touchSlotsById.end()) continue;
        Touch* touch = _touches[it->second];
        Vec2 point = windowToView(xs[i], ys[i]);
        touch->setTouchInfo(it->second, point.x, point.y);
        moved.push_back(touch);
    }
    if (moved.empty()) return;
    EventTouch event;
    event.setEventCode(EventTouch::EventCode::MOVED);
    event.setTouches(moved);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

void GLView::handleTouchesOfEndOrCancel(EventTouch::EventCode eventCode, int num, intptr_t ids[], float xs[],
                                        float ys[]) {
    std::vector<Touch*> ending;
    for (int i = 0; i < num; ++i) {
        auto it = _touchSlotsById.find(ids[i]);
        if (it == _touchSlotsById.end()) continue;
        Touch* touch = _touches[it->second];
        Vec2 point = windowToView(xs[i], ys[i]);
        touch->setTouchInfo(it->second, point.x, point.y);
        ending.push_back(touch);
        // The slot and id are freed before dispatch, so listeners already see the touch as gone
        // from getAllTouches.
        _touches[it->second] = nullptr;
        _touchSlotsById.erase(it);
    }
    if (ending.empty()) return;
    EventTouch event;
    event.setEventCode(eventCode);
    event.setTouches(ending);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    // Released only after dispatch so listeners can still read the touches during the event.
    for (Touch* touch : ending)
        touch->release();
}

std::vector<Touch*> GLView::getAllTouches() const {
    std::vector<Touch*> touches;
    for (Touch* touch : _touches) {
        // Returned in slot order, skipping free slots.
        if (touch) touches.push_back(touch);
    }
    return touches;
}

void GLView::releaseAllTouches() {
    for (Touch*& touch : _touches)
        CC_SAFE_RELEASE_NULL(touch);
    _touchSlotsById.clear();
}

void GLView::handleKeyEvent(EventKeyboard::KeyCode keyCode, bool isPressed) {
    EventKeyboard event(keyCode, isPressed);
    // Dispatched straight away on the calling thread, with no touch bookkeeping.
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

NS_CC_END
