#pragma once

#include <cstdlib>

#include "cocos2d.h"

// A number kept in memory XORed with a mask, so that memory scanners do not find score, gold and
// prop counts as plain values. Every write draws a new mask.
template <typename T> class EncryptValue : public cocos2d::Ref {
public:
    EncryptValue() { setValue(T()); }
    explicit EncryptValue(T value) { setValue(value); }

    T getValue() const { return _value ^ _mask; }
    void setValue(T value) {
        _mask = static_cast<T>(std::rand());
        _value = value ^ _mask;
    }

private:
    T _value{};
    T _mask{};
};
