/*
 * Wraps one bool in a Ref for the old retaining containers; create() hands it out autoreleased,
 * and clone() boxes the same value anew.
 */
#pragma once

#include <new>

#include "base/CCRef.h"

NS_CC_BEGIN

// Boxed bool for the old containers.
class __Bool : public Ref, public Clonable {
public:
    static __Bool* create(bool v) {
        auto* ret = new (std::nothrow) __Bool(v);
        if (ret) ret->autorelease();
        return ret;
    }

    explicit __Bool(bool v) : _value(v) {}
    bool getValue() const { return _value; }

    __Bool* clone() const override { return __Bool::create(_value); }

private:
    bool _value;
};

NS_CC_END
