/*
 * Builds the arc that flying coins and prizes follow, plus the loading circle and its text frame;
 * the functions keep no state and each one stands alone.
 */
#include "dialogs/widgets/MenuWidgets.h"

#include "game/layout/MenuParts.h"

USING_NS_CC;

namespace MenuWidgets {

namespace {
constexpr float kLoadingTurnSeconds = 2.5f;
} // namespace

ccBezierConfig flightPath(const Vec2& from, const Vec2& to) {
    // The curve's path is level for the middle half. With from.x 0 and to.x 400, quarter is 100,
    // so the control points sit at (100, to.y) and (300, to.y) and the curve reaches the target's
    // height early.
    const float quarter = (to.x - from.x) / 4;
    ccBezierConfig path;
    path.controlPoint_1 = Vec2(from.x + quarter, to.y);
    path.controlPoint_2 = Vec2(to.x - quarter, to.y);
    path.endPosition = to;
    return path;
}

Sprite* createLoadingCircle() {
    Sprite* circle = Sprite::createWithSpriteFrameName("CommonResource/loadingCircle.png");
    // A missing frame gives null, which is returned without an action.
    if (circle) circle->runAction(RepeatForever::create(RotateBy::create(kLoadingTurnSeconds, 360)));
    return circle;
}

const char* loadingTextFrame() {
    return MenuParts::isChinese() ? "CommonResource/loading_Zh.png" : "CommonResource/loading_En.png";
}

} // namespace MenuWidgets
