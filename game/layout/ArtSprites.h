#pragma once

#include "cocos2d.h"

// A sprite of a loaded sprite frame. A missing frame gives an empty sprite (the engine reports the
// frame), so a broken resource set leaves a gap instead of breaking the screen.
cocos2d::Sprite* frameSprite(const char* frameName);

// The frame of a base name in the current language: the base name with the language suffix.
cocos2d::Sprite* languageSprite(const char* baseName);

// Scales node to fullScale, or less when it would then be wider than maxWidth: numbers of any length
// keep to the plate they are written on.
void fitToWidth(cocos2d::Node* node, float maxWidth, float fullScale = 1.0f);
