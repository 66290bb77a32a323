#pragma once

#include "cocos2d.h"
#include "game/layout/ArtSprites.h"

// Small pieces the settings, alert and history screens build themselves from.
namespace MenuParts {

using ::frameSprite;
using ::languageSprite;
// The current language is Chinese, either script.
bool isChinese();

// Tints the node and everything in it: the pressed look of a composite button.
void tintTree(cocos2d::Node* node, const cocos2d::Color3B& colour);
// A frame centred in a node padded by pad on each dimension, scaled; cascading opacity.
cocos2d::Node* paddedFrame(const char* frameName, float pad, float scale);

// Drops a sheet's frames and its texture once the screen that loaded it has gone.
void unloadSheet(const char* plist, const char* texture);

} // namespace MenuParts
