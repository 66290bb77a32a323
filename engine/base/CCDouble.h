/*
 * Holds a double in a reference-counted, clonable object.
 */
#pragma once

#include <new>

#include "base/CCRef.h"

NS_CC_BEGIN

// Boxed double for the old containers.
class __Double : public Ref, public Clonable {
public:
    static __Double* create(double v) {
        // On allocation failure nothrow new yields null, and create returns it without throwing.
        auto* ret = new (std::nothrow) __Double(v);
        if (ret) ret->autorelease();
        return ret;
    }

    explicit __Double(double v) : _value(v) {}
    double getValue() const { return _value; }

    __Double* clone() const override { return __Double::create(_value); }

private:
    double _value;
};

NS_CC_END
