#include "base/CCNotificationCenter.h"

NS_CC_BEGIN

namespace {
__NotificationCenter* s_sharedNotifCenter = nullptr;
}

NotificationObserver::NotificationObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                           Ref* sender)
    : _target(target), _selector(selector), _name(name), _sender(sender) {}

void NotificationObserver::performSelector(Ref* sender) {
    if (_target && _selector) (_target->*_selector)(sender ? sender : _sender);
}

__NotificationCenter* __NotificationCenter::getInstance() {
    if (!s_sharedNotifCenter) s_sharedNotifCenter = new __NotificationCenter();
    return s_sharedNotifCenter;
}

void __NotificationCenter::destroyInstance() {
    CC_SAFE_RELEASE_NULL(s_sharedNotifCenter);
}

bool __NotificationCenter::observerExisted(Ref* target, const std::string& name, Ref* sender) const {
    for (NotificationObserver* observer : _observers)
        if (observer->_name == name && observer->_target == target && observer->_sender == sender)
            return true;
    return false;
}

void __NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                       Ref* sender) {
    if (observerExisted(target, name, sender)) return;
    auto* observer = new NotificationObserver(target, selector, name, sender);
    _observers.pushBack(observer);
    observer->release();
}

// A removed observer forgets its target: a post in progress still holds it in its copy of the list, and
// must not call into a target that may already be gone. So an observer removed during a post is not
// called later in that post (the engine would call it).
void __NotificationCenter::remove(NotificationObserver* observer) {
    observer->_target = nullptr;
    _observers.eraseObject(observer);
}

void __NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (NotificationObserver* observer : _observers) {
        if (observer->_name == name && observer->_target == target) {
            remove(observer);
            return;
        }
    }
}

int __NotificationCenter::removeAllObservers(Ref* target) {
    Vector<NotificationObserver*> toRemove;
    for (NotificationObserver* observer : _observers)
        if (observer->_target == target) toRemove.pushBack(observer);
    for (NotificationObserver* observer : toRemove)
        remove(observer);
    return static_cast<int>(toRemove.size());
}

void __NotificationCenter::postNotification(const std::string& name) {
    postNotification(name, nullptr);
}

void __NotificationCenter::postNotification(const std::string& name, Ref* sender) {
    // Observers added during the post wait for the next one.
    const Vector<NotificationObserver*> observers(_observers);
    for (NotificationObserver* observer : observers) {
        if (observer->_name != name) continue;
        if (sender && observer->_sender && observer->_sender != sender) continue;
        observer->performSelector(sender);
    }
}

NS_CC_END
