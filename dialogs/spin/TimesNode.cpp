/*
 * Builds one two-digit box of a countdown: a background sprite with two single-character digit
 * labels as its children. initWithKind sizes the node to the background and places the digits at
 * fixed x offsets, both showing "0" at first. setNumber writes a value as exactly two characters.
 * Any value that does not fit is turned into "00" through reset. The digits use the same sprite
 * sheet as RefreshTimesLayer's dots.
 */
#include "dialogs/spin/TimesNode.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/spin/RefreshTimesLayer.h"
#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

TimesNode* TimesNode::create(int kind) {
    return createAutoreleased<TimesNode>(&TimesNode::initWithKind, kind);
}

void TimesNode::setBackground(Sprite* background) {
    _background = background;
}

void TimesNode::setFirstDigit(QVLabelSpriteFrame* digit) {
    _firstDigit = digit;
}

void TimesNode::setSecondDigit(QVLabelSpriteFrame* digit) {
    _secondDigit = digit;
}

bool TimesNode::initWithKind(int kind) {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _kind = kind;
    Sprite* background = Sprite::createWithSpriteFrameName("LuckySpinLayer/spinTimesSmBG.png");
    // Without the background there is no size to lay out against, so init fails.
    if (!background) return false;
    setBackground(background);
    const Size size = background->getContentSize();
    setContentSize(size);
    background->setAnchorPoint(Vec2(0, 0.5f));
    background->setPosition(Vec2(0, size.height / 2));
    addChild(background, 1);
    // The digits are children of the background, so their x offsets, phoneValue(24) and
    // phoneValue(58), are measured from its left edge.
    auto digitAt = [&](float x) {
        QVLabelSpriteFrame* digit = QVLabelSpriteFrame::create("0", RefreshTimesLayer::kDigitPrefix,
                                                               RefreshTimesLayer::kDigitTexture);
        digit->setAnchorPoint(Vec2(0.5f, 0.5f));
        digit->setPosition(Vec2(phoneValue(x), size.height / 2));
        background->addChild(digit, 1);
        return digit;
    };
    setFirstDigit(digitAt(24));
    setSecondDigit(digitAt(58));
    return true;
}

void TimesNode::setNumber(int value) {
    char text[16];
    // The %.2d format pads to at least two digits, and negatives are raised to 0 first. For
    // example, 7 gives "07", -3 gives "00", and 123 gives "123", which fails the length check.
    std::snprintf(text, sizeof text, "%.2d", std::max(value, 0));
    if (std::string(text).size() != 2) return reset();
    _firstDigit->setString(std::string(1, text[0]));
    _secondDigit->setString(std::string(1, text[1]));
}

// The null checks let reset run even on a box whose digits were never set.
void TimesNode::reset() {
    if (_firstDigit) _firstDigit->setString(std::string("0"));
    if (_secondDigit) _secondDigit->setString(std::string("0"));
}
