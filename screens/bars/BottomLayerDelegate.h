#pragma once

#include "cocos2d.h"

// What the bottom bar reports to the play screen. Touch locations are in world space.
class BottomLayerDelegate {
public:
    virtual void bottomPauseAction() = 0;
    virtual void bottomDidEnterPropMode() = 0;
    virtual void bottomDidExitPropMode() = 0;
    // A prop the player has none of was tapped.
    virtual void bottomBuyPropAction(int propType) = 0;
    // The selected magic fish was tapped again.
    virtual void bottomCancelMagicFishAction() = 0;
    virtual void bottomSelectedMagicFishTouche(const cocos2d::Vec2& location) = 0;
    virtual void bottomSelectedShuffleTouche(const cocos2d::Vec2& location) = 0;
    virtual void bottomSelectedRocketsTouche(const cocos2d::Vec2& location) = 0;
    virtual void bottomSelectedBombsTouche(const cocos2d::Vec2& location) = 0;
    // The bar slid out and is about to leave its parent.
    virtual void bottomLayerDidRemove() = 0;
};
