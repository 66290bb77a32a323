/*
 * Wraps a float in a reference-counted, clonable object; create and clone both return an
 * autoreleased instance, or null if allocation fails.
 */
#pragma once

#include <new>

#include "base/CCRef.h"

NS_CC_BEGIN

// Boxed float for the old containers.
class __Float : public Ref, public Clonable {
public:
    static __Float* create(float v) {
        auto* ret = new (std::nothrow) __Float(v);
        if (ret) ret->autorelease();
        return ret;
    }

    explicit __Float(float v) : _value(v) {}
    float getValue() const { return _value; }

    // The copy is a new autoreleased object, not the same instance.
    __Float* clone() const override { return __Float::create(_value); }

private:
    float _value;
};

NS_CC_END
