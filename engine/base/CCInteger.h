/*
 * Wraps an int in a reference-counted, clonable object; create and clone both return an
 * autoreleased instance, or null if allocation fails.
 */
#pragma once

#include <new>

#include "base/CCRef.h"

NS_CC_BEGIN

// Boxed int for the old containers.
class __Integer : public Ref, public Clonable {
public:
    static __Integer* create(int v) {
        auto* ret = new (std::nothrow) __Integer(v);
        if (ret) ret->autorelease();
        return ret;
    }

    explicit __Integer(int v) : _value(v) {}
    int getValue() const { return _value; }

    // clone builds a separate object holding the same value, autoreleased like any create.
    __Integer* clone() const override { return __Integer::create(_value); }

private:
    int _value;
};

NS_CC_END
