/*
 * Builds single-touch listeners. create runs init and autoreleases the result, init registers with
 * no generic callback, and clone copies the four handlers and the swallow flag into a new
 * listener.
 */
#include "base/CCEventListenerTouch.h"

#include "base/ccMacros.h"

NS_CC_BEGIN

const EventListener::ListenerID EventListenerTouchOneByOne::LISTENER_ID = "__cc_touch_one_by_one";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    // Deleting nullptr does nothing, so a failed allocation also ends here with nullptr.
    delete listener;
    return nullptr;
}

bool EventListenerTouchOneByOne::init() {
    return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

bool EventListenerTouchOneByOne::checkAvailable() {
    // The began handler decides the claim; without it the listener could never receive anything.
    CCASSERT(onTouchBegan, "onTouchBegan must be set");
    return static_cast<bool>(onTouchBegan);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    auto* copy = create();
    if (!copy) return nullptr;
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    // _claimedTouches is not copied, so a clone starts with no claimed touches.
    copy->_needSwallow = _needSwallow;
    return copy;
}

NS_CC_END
