#pragma once

#include "cocos2d.h"

// The answers of the game-over and stage-clear dialogs, which the play screen acts on.
class AlertLayerDelegate {
public:
    // The player closed the game-over dialog, giving up.
    virtual void alertLayerGameOverAction() = 0;
    // Play on, free or for gold; worldPosition is the button's, where coins fly from.
    virtual void alertLayerPlayOnWithGoldAction(cocos2d::Vec2 worldPosition) = 0;
    // A rewarded video was watched to its end, told the moment it ended.
    virtual void alertLayerPlayOnWithVideoAction() = 0;
    // The stage-clear dialog's button.
    virtual void alertLayerGotoNextGameAction() = 0;

protected:
    ~AlertLayerDelegate() = default;
};
