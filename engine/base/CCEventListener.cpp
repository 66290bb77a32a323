/*
 * Sets type, ID and callback, leaving the listener unregistered, enabled and paused until a
 * dispatcher adds it.
 */
#include "base/CCEventListener.h"

NS_CC_BEGIN

bool EventListener::init(Type type, const ListenerID& listenerID,
                         const std::function<void(Event*)>& callback) {
    _type = type;
    _listenerID = listenerID;
    _onEvent = callback;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}

NS_CC_END
