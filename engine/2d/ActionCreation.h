#pragma once

#include <new>
#include <utility>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// The engine's create pattern for classes with several init functions: construct, run init,
// autorelease; null (and nothing leaked) when init fails.
template <class T, class Init> T* createAutoreleased(Init&& init) {
    T* object = new (std::nothrow) T();
    if (object && std::forward<Init>(init)(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

NS_CC_END
