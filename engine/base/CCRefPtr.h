#pragma once

#include <utility>

#include "base/CCRef.h"

NS_CC_BEGIN

// A member that holds its own reference to an engine object: taking an object retains it, letting it go
// (another object, nullptr, the holder's end) releases it; the same object again changes nothing.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* ptr) : _ptr(ptr) { retainHeld(); }
    RefPtr(const RefPtr& other) : RefPtr(other._ptr) {}
    RefPtr(RefPtr&& other) noexcept : _ptr(std::exchange(other._ptr, nullptr)) {}
    ~RefPtr() { releaseHeld(); }

    RefPtr& operator=(T* ptr) {
        if (ptr != _ptr) {
            if (ptr) ptr->retain();
            releaseHeld();
            _ptr = ptr;
        }
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other._ptr; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseHeld();
            _ptr = std::exchange(other._ptr, nullptr);
        }
        return *this;
    }

    T* get() const { return _ptr; }
    operator T*() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    void reset() { *this = nullptr; }

private:
    void retainHeld() {
        if (_ptr) _ptr->retain();
    }
    void releaseHeld() {
        if (_ptr) _ptr->release();
    }

    T* _ptr = nullptr;
};

NS_CC_END
