#pragma once

#include "cocos2d.h"

namespace quoveras {
class QVLabelSpriteFrame;
}

// Pieces the store and the lucky spin share: counters, flights and the loading look.
namespace MenuWidgets {

// Keeps value in slot with a reference of the slot's own; the old occupant is released.
template <class T> void assignRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

// A counter bar: the background frame with an icon on its left end and a count in gold digits,
// the digits labelDx right of the middle. The label is handed back through label.
cocos2d::Node* createCounterBar(const char* backgroundFrame, cocos2d::Sprite* icon, int count, float labelDx,
                                quoveras::QVLabelSpriteFrame** label);

// The left end of a counter bar in its parent's space, where flying coins and prizes land;
// (0, 0) without a bar.
cocos2d::Vec2 counterBarTarget(cocos2d::Node* bar);

// The arc of a flying coin or prize: level with the target for the middle half of the way.
cocos2d::ccBezierConfig flightPath(const cocos2d::Vec2& from, const cocos2d::Vec2& to);

// The spinning "loading" circle of the common sheet.
cocos2d::Sprite* createLoadingCircle();
// "loading" in Chinese for the Chinese languages, else in English.
const char* loadingTextFrame();

} // namespace MenuWidgets
