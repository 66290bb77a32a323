#pragma once

#include "cocos2d.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/records/DataSource.h"
#include "services/localization/QVLanguage.h"

// A transition that is still running holds its incoming scene entered, and ending the director exits
// only the transition and the scene it leaves: the incoming scene would go on observing
// notifications after it is freed. Each transition is handed over, so that every entered node exits
// with the director. A screen may start its next transition at once, hence the loop; a bounded one,
// should a screen chain transitions for ever.
inline void finishRunningTransitions() {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    for (int handovers = 0; handovers < 10; ++handovers) {
        auto* transition = dynamic_cast<cocos2d::TransitionScene*>(director->getRunningScene());
        if (!transition) return;
        // A paused or stopped director runs no frame that could hand over.
        director->resume();
        director->startAnimation();
        transition->finish();
        director->mainLoop();
    }
}

// Ends the director (which deletes it and its caches, with every scene, timer, action and touch
// listener it held), leaves a fresh one at the scale a test starts with, and forgets what the game
// kept beside it: the records, the animation users and the language picked. The next test of the
// program starts as if it were the first.
inline void endGameForNextTest() {
    finishRunningTransitions();
    cocos2d::Director::getInstance()->end();
    cocos2d::Director::getInstance()->mainLoop();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    cocos2d::Director::getInstance()->setContentScaleFactor(1.0f);
    GameAnimationHelper::destroyInstance();
    DataSource::destroyInstance();
    quoveras::setCurrentLanguageCode(quoveras::kLanguageUndetermined);
}
