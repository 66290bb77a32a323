/*
 * Builds a clear black layer the size of the window and centres it on the window.
 */
#include "dialogs/base/WindowMask.h"

USING_NS_CC;

LayerColor* createWindowMask() {
    const Size window = Director::getInstance()->getWinSize();
    LayerColor* mask = LayerColor::create(Color4B(0, 0, 0, 0), window.width, window.height);
    // Without this, a LayerColor is placed by its corner and ignores its anchor point, so centring
    // it would push it off the window.
    mask->setIgnoreAnchorPointForPosition(false);
    mask->setPosition(Vec2(window.width / 2, window.height / 2));
    return mask;
}
