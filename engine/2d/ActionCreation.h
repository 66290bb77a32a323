#pragma once

#include <functional>
#include <new>
#include <utility>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// The engine's create pattern: construct, run init (a callable taking the object, or an init member
// function with its arguments), autorelease; null (and nothing leaked) when init fails.
template <class T, class Init, class... Args> T* createAutoreleased(Init&& init, Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && std::invoke(std::forward<Init>(init), object, std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// For classes whose constructor does all the work.
template <class T> T* createAutoreleased() {
    return createAutoreleased<T>([](T*) { return true; });
}

NS_CC_END
