#pragma once

#include <atomic>
#include <new>

#include "base/ccMacros.h"

NS_CC_BEGIN

class Node;

// Reference-counted base of every engine object. A new object has a count of 1, owned by its creator.
// The count is atomic so that an object shared with another thread (an image a worker loaded) can be
// retained and released on both.
class Ref {
public:
    void retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Hands one reference to the calling thread's current autorelease pool: on the main thread released
    // at the end of the frame, on another thread when its own pool closes or the thread ends.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

    // Local addition: textures marked purgeable may be dropped by the game's texture purge.
    bool isPurgeable() const { return _purgeable; }
    void setPurgeable(bool purgeable) { _purgeable = purgeable; }

    virtual ~Ref();

protected:
    Ref() = default;

    std::atomic<unsigned int> _referenceCount = 1;
    bool _purgeable = false;
};

class Clonable {
public:
    virtual Clonable* clone() const = 0;
    virtual ~Clonable() = default;
};

typedef void (Ref::*SEL_CallFunc)();
typedef void (Ref::*SEL_CallFuncN)(Node*);
typedef void (Ref::*SEL_CallFuncND)(Node*, void*);
typedef void (Ref::*SEL_CallFuncO)(Ref*);
typedef void (Ref::*SEL_MenuHandler)(Ref*);
typedef void (Ref::*SEL_SCHEDULE)(float);

#define CC_CALLFUNC_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_CallFunc>(&_SELECTOR)
#define CC_CALLFUNCN_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_CallFuncN>(&_SELECTOR)
#define CC_CALLFUNCND_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_CallFuncND>(&_SELECTOR)
#define CC_CALLFUNCO_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_CallFuncO>(&_SELECTOR)
#define CC_MENU_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_MenuHandler>(&_SELECTOR)
#define CC_SCHEDULE_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_SCHEDULE>(&_SELECTOR)

#define callfunc_selector(_SELECTOR) CC_CALLFUNC_SELECTOR(_SELECTOR)
#define callfuncN_selector(_SELECTOR) CC_CALLFUNCN_SELECTOR(_SELECTOR)
#define callfuncND_selector(_SELECTOR) CC_CALLFUNCND_SELECTOR(_SELECTOR)
#define callfuncO_selector(_SELECTOR) CC_CALLFUNCO_SELECTOR(_SELECTOR)
#define menu_selector(_SELECTOR) CC_MENU_SELECTOR(_SELECTOR)
#define schedule_selector(_SELECTOR) CC_SCHEDULE_SELECTOR(_SELECTOR)

NS_CC_END
