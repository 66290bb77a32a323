#pragma once

#include "cocos2d.h"

// Pieces the store and the lucky spin share: flights and the loading look.
namespace MenuWidgets {

// The arc of a flying coin or prize: level with the target for the middle half of the way.
cocos2d::ccBezierConfig flightPath(const cocos2d::Vec2& from, const cocos2d::Vec2& to);

// The spinning "loading" circle of the common sheet.
cocos2d::Sprite* createLoadingCircle();
// "loading" in Chinese for the Chinese languages, else in English.
const char* loadingTextFrame();

} // namespace MenuWidgets
