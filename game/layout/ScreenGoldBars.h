#pragma once

#include "cocos2d.h"

// Where the screens show the player's gold: the middle of the gold plate, in window space, below the
// banner while one is displayed. The dialogs that show their own gold put their bar exactly over the
// screen's, so that only one bar shows.
enum class GoldScreen { Play, MainMenu, MyRecords };

cocos2d::Vec2 screenGoldBarCentre(GoldScreen screen);

// The play screen's gold button, measured from the top bar's top-right corner.
cocos2d::Vec2 playGoldButtonInset();
