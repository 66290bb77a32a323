#pragma once

#include "cocos2d.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/records/DataSource.h"

// Lets a scene transition under way run to its end: ending in the middle of one leaves its incoming
// scene entered, still observing notifications, once the director has deleted it.
inline void finishSceneTransition() {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    for (int frame = 0; frame < 1000 && dynamic_cast<cocos2d::TransitionScene*>(director->getRunningScene());
         ++frame)
        director->mainLoop();
}

// Ends the director (which deletes it and its caches), leaves a fresh one at the scale a test
// starts with, and forgets what the game kept beside it: the records and the animation users. The
// next test of the program starts as if it were the first.
inline void endGameForNextTest() {
    finishSceneTransition();
    cocos2d::Director::getInstance()->end();
    cocos2d::Director::getInstance()->mainLoop();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    cocos2d::Director::getInstance()->setContentScaleFactor(1.0f);
    GameAnimationHelper::destroyInstance();
    DataSource::destroyInstance();
}
