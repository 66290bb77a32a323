#pragma once

#include "cocos2d.h"

// A Ref that counts the live instances, so a test sees exactly when the last reference goes.
struct TrackedRef : public cocos2d::Ref {
    static inline int alive = 0;
    TrackedRef() { ++alive; }
    ~TrackedRef() override { --alive; }
    static TrackedRef* create() {
        auto* t = new TrackedRef();
        t->autorelease();
        return t;
    }
};

inline void drainAutoreleasePool() {
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
}
