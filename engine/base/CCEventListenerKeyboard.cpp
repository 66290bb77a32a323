/*
 * Builds keyboard listeners whose one dispatch callback sends each keyboard event to onKeyPressed
 * or onKeyReleased, chosen by the event's pressed state. create runs init and autoreleases the
 * result, and clone copies both handlers into a new listener.
 */
#include "base/CCEventListenerKeyboard.h"

#include "base/ccMacros.h"

NS_CC_BEGIN

const EventListener::ListenerID EventListenerKeyboard::LISTENER_ID = "__cc_keyboard";

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    // Deleting nullptr does nothing, so this line also covers a failed allocation.
    delete listener;
    return nullptr;
}

bool EventListenerKeyboard::init() {
    auto dispatch = [this](Event* event) {
        auto* keyEvent = static_cast<EventKeyboard*>(event);
        // A key event whose direction has no handler is dropped without any call.
        const auto& handler = keyEvent->isPressed() ? onKeyPressed : onKeyReleased;
        if (handler) handler(keyEvent->getKeyCode(), event);
    };
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, dispatch);
}

bool EventListenerKeyboard::checkAvailable() {
    // At least one handler is required; the assert and the return value check the same condition.
    CCASSERT(onKeyPressed || onKeyReleased, "a key handler must be set");
    return onKeyPressed || onKeyReleased;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto* copy = create();
    if (!copy) return nullptr;
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

NS_CC_END
