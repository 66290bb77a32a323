#pragma once

#include "cocos2d.h"

// What the magic-fish colour picker reports to the play screen.
class MagicStarLayerDelegate {
public:
    virtual ~MagicStarLayerDelegate() = default;
    // The picker has closed and is about to leave its parent.
    virtual void magicStarLayerDidDismiss() = 0;
    // cell holds the cat's column and row; color is 1 to 5 and differs from the cat's own.
    virtual void magicStarLayerDidSelectColor(const cocos2d::Vec2& cell, int color) = 0;
    // Never sent by the picker.
    virtual void magicStarLayerBuyAction() = 0;
};
