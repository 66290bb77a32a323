#pragma once

#include "cocos2d.h"

// Dialog art is drawn for the 768-wide phones; on device classes 6, 7 and 8 it is shown at their
// scale of 1.6, elsewhere at its own size.
float dialogArtScale();

// A sprite of the frame drawn in the current language (base name without suffix).
cocos2d::Sprite* createLanguageSprite(const char* baseName);

// A sprite of a loaded frame. A missing frame gives an empty sprite and a message, so a broken
// resource set shows a gap instead of stopping the game.
cocos2d::Sprite* createFrameSprite(const char* frameName);
