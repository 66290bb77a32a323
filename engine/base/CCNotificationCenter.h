#pragma once

#include <string>

#include "base/CCRef.h"
#include "base/CCVector.h"

NS_CC_BEGIN

// One registration: a target's selector for a notification name, optionally for one sender only.
// The target is not retained; it removes itself (usually in its destructor or onExit).
class NotificationObserver : public Ref {
public:
    NotificationObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* sender);

    // Calls the selector with the posted object, or with the registered sender when none was posted.
    void performSelector(Ref* sender);

    Ref* getTarget() const { return _target; }
    SEL_CallFuncO getSelector() const { return _selector; }
    const std::string& getName() const { return _name; }
    Ref* getSender() const { return _sender; }

private:
    friend class __NotificationCenter;

    Ref* _target;
    SEL_CallFuncO _selector;
    std::string _name;
    Ref* _sender;
};

// Broadcasts by name, as the engine's old notification centre does.
class __NotificationCenter : public Ref {
public:
    static __NotificationCenter* getInstance();
    static void destroyInstance();

    // A second registration of the same target, name and sender is ignored.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* sender);
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many registrations were removed.
    int removeAllObservers(Ref* target);

    // Reaches the observers of the name whose sender is the posted object, or who registered without a
    // sender; a post without an object reaches every observer of the name.
    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* sender);

private:
    bool observerExisted(Ref* target, const std::string& name, Ref* sender) const;
    void remove(NotificationObserver* observer);

    Vector<NotificationObserver*> _observers;
};

NS_CC_END
