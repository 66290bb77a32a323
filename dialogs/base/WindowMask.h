#pragma once

#include "cocos2d.h"

// A clear layer the size of the window, centred on it, that a dialog darkens behind its panel.
cocos2d::LayerColor* createWindowMask();
