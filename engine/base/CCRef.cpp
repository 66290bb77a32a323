/*
 * Reference counting: retain and release change the count, the last release deletes the object,
 * and autorelease defers one release to the current pool.
 */
#include "base/CCRef.h"

#include "base/CCAutoreleasePool.h"

NS_CC_BEGIN

Ref::~Ref() = default;

void Ref::retain() {
    CCASSERT(_referenceCount > 0, "retain on a released object");
    ++_referenceCount;
}

void Ref::release() {
    CCASSERT(_referenceCount > 0, "release on a released object");
    // The object must not be used after this call if the count reached zero.
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

NS_CC_END
