#include "dialogs/widgets/MenuWidgets.h"

#include <algorithm>

#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace MenuWidgets {

namespace {
constexpr float kLoadingTurnSeconds = 2.5f;
} // namespace

Node* createCounterBar(const char* backgroundFrame, Sprite* icon, int count, float labelDx,
                       QVLabelSpriteFrame** label) {
    Sprite* background = Sprite::createWithSpriteFrameName(backgroundFrame);
    if (!background || !icon) return nullptr;
    Node* bar = Node::create();
    bar->setCascadeOpacityEnabled(true);
    bar->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size size = background->getContentSize();
    bar->setContentSize(size);
    background->setPosition(Vec2(size.width / 2, size.height / 2));
    bar->addChild(background, 0);
    const float raise = phoneValue(4);
    icon->setPosition(Vec2(0, size.height / 2 + raise));
    bar->addChild(icon, 1);
    QVLabelSpriteFrame* digits =
        QVLabelSpriteFrame::create(__String::createWithFormat("%d", count)->getCString(),
                                   "CommonResource/number/goldNum", "MainMenu/CommonResource.pvr.ccz");
    digits->setAnchorPoint(Vec2(0.5f, 0.5f));
    digits->setPosition(Vec2(size.width / 2 + labelDx, size.height / 2 + raise));
    bar->addChild(digits, 1);
    if (label) *label = digits;
    return bar;
}

Vec2 counterBarTarget(Node* bar) {
    if (!bar) return Vec2::ZERO;
    return Vec2(bar->getPositionX() - bar->getContentSize().width / 2, bar->getPositionY() + phoneValue(4));
}

ccBezierConfig flightPath(const Vec2& from, const Vec2& to) {
    const float quarter = (to.x - from.x) / 4;
    ccBezierConfig path;
    path.controlPoint_1 = Vec2(from.x + quarter, to.y);
    path.controlPoint_2 = Vec2(to.x - quarter, to.y);
    path.endPosition = to;
    return path;
}

Sprite* createLoadingCircle() {
    Sprite* circle = Sprite::createWithSpriteFrameName("CommonResource/loadingCircle.png");
    if (circle) circle->runAction(RepeatForever::create(RotateBy::create(kLoadingTurnSeconds, 360)));
    return circle;
}

const char* loadingTextFrame() {
    return MenuParts::isChinese() ? "CommonResource/loading_Zh.png" : "CommonResource/loading_En.png";
}

} // namespace MenuWidgets
