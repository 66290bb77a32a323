#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "cocos2d.h"

class StarSprite;

namespace board {

// A call that keeps a reference to `object` for as long as the action lives, so a record made now
// is still there when a delayed call gets to it.
template <typename T, typename Call> cocos2d::CallFunc* callHolding(T* object, Call call) {
    object->retain();
    std::shared_ptr<T> held(object, [](T* o) { o->release(); });
    return cocos2d::CallFunc::create([held, call] { call(held.get()); });
}

// The sprites of a dictionary with their keys, in the dictionary's order; safe to change the
// dictionary while going through them.
std::vector<std::pair<std::string, StarSprite*>> entriesOf(cocos2d::__Dictionary* sprites);

} // namespace board
