/*
 * Declares a listener under a fixed ID whose two std::function handlers each receive the key code
 * and the event.
 */
#pragma once

#include <functional>

#include "base/CCEventKeyboard.h"
#include "base/CCEventListener.h"

NS_CC_BEGIN

class EventListenerKeyboard : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerKeyboard* create();

    EventListenerKeyboard() = default;
    bool init();

    EventListenerKeyboard* clone() override;
    bool checkAvailable() override;

    /* Either handler may be left empty, but checkAvailable rejects a listener with neither. */
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

NS_CC_END
