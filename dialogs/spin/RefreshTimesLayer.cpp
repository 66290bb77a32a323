/*
 * Shows a countdown as a clock icon followed by three two-digit boxes for hours, minutes and
 * seconds, with a dot label between each pair of boxes. init builds every piece, keeps references
 * through the setters and lays them out in one row. The layer does not tick on its own. Its owner
 * calls setTime with the seconds left, and setTime splits that value into the three boxes, or
 * clears them through reset when the value is negative.
 */
#include "dialogs/spin/RefreshTimesLayer.h"

#include "dialogs/spin/TimesNode.h"
#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;

RefreshTimesLayer* RefreshTimesLayer::create() {
    return createAutoreleased<RefreshTimesLayer>(&RefreshTimesLayer::init);
}

void RefreshTimesLayer::setHoursBox(TimesNode* box) {
    _hoursBox = box;
}

void RefreshTimesLayer::setMinutesBox(TimesNode* box) {
    _minutesBox = box;
}

void RefreshTimesLayer::setSecondsBox(TimesNode* box) {
    _secondsBox = box;
}

void RefreshTimesLayer::setClock(Sprite* clock) {
    _clock = clock;
}

bool RefreshTimesLayer::init() {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    Sprite* clock = Sprite::createWithSpriteFrameName("LuckySpinLayer/spinClock.png");
    TimesNode* hours = TimesNode::create(TimesNode::kHours);
    TimesNode* minutes = TimesNode::create(TimesNode::kMinutes);
    TimesNode* seconds = TimesNode::create(TimesNode::kSeconds);
    // Any missing frame or box fails the whole init, so setTime can assume that all three boxes
    // exist once init has succeeded.
    if (!clock || !hours || !minutes || !seconds) return false;
    setClock(clock);
    setHoursBox(hours);
    setMinutesBox(minutes);
    setSecondsBox(seconds);

    const float gap = phoneValue(2);
    const float overlap = phoneValue(5);
    const float dotInset = phoneValue(7);
    const float clockWidth = clock->getContentSize().width;
    const Size box = hours->getContentSize();
    // The width adds up the clock, three gaps and all three boxes. The height is the hours box's
    // height, so every child is centred vertically on half of it.
    setContentSize(Size(clockWidth + box.width + 3 * gap + minutes->getContentSize().width +
                            seconds->getContentSize().width,
                        box.height));
    const float middle = getContentSize().height / 2;
    // Each child is anchored at its left middle and added at z 1, so every x passed in is the
    // child's left edge.
    auto place = [&](Node* node, float x) {
        node->setAnchorPoint(Vec2(0, 0.5f));
        node->setPosition(Vec2(x, middle));
        addChild(node, 1);
    };
    // Each call builds a new dot label, because a node can have only one parent.
    auto dot = [] { return quoveras::QVLabelSpriteFrame::create(".", kDigitPrefix, kDigitTexture); };
    place(clock, 0);
    place(hours, clockWidth + gap);
    place(dot(), hours->getPositionX() + minutes->getContentSize().width - dotInset);
    // Starting each box at the previous box's x plus its width minus overlap makes neighbouring
    // boxes overlap by phoneValue(5).
    place(minutes, hours->getPositionX() + box.width - overlap);
    place(dot(), minutes->getPositionX() + minutes->getContentSize().width - dotInset);
    place(seconds, minutes->getPositionX() + minutes->getContentSize().width - overlap);
    return true;
}

void RefreshTimesLayer::setTime(double seconds) {
    if (seconds < 0) return reset();
    // The value is truncated toward zero before splitting. For example, 90061.7 becomes 90061,
    // which gives hours 25 % 24 = 1, minutes 1501 % 60 = 1 and seconds 1, so the layer reads
    // 01.01.01.
    const long long whole = static_cast<long long>(seconds);
    _hoursBox->setNumber(static_cast<int>(whole / 3600 % 24));
    _minutesBox->setNumber(static_cast<int>(whole / 60 % 60));
    _secondsBox->setNumber(static_cast<int>(whole % 60));
}

void RefreshTimesLayer::reset() {
    for (TimesNode* box : {_hoursBox, _minutesBox, _secondsBox})
        if (box) box->reset();
}
