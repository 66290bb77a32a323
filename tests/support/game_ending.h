#pragma once

#include "cocos2d.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/records/DataSource.h"

// Ends the director (which deletes it and its caches), leaves a fresh one at the scale a test
// starts with, and forgets what the game kept beside it: the records and the animation users. The
// next test of the program starts as if it were the first.
inline void endGameForNextTest() {
    cocos2d::Director::getInstance()->end();
    cocos2d::Director::getInstance()->mainLoop();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    cocos2d::Director::getInstance()->setContentScaleFactor(1.0f);
    GameAnimationHelper::destroyInstance();
    DataSource::destroyInstance();
}
