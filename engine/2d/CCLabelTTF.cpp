/*
 * Maps the older LabelTTF calls onto Label. Creation uses centred text by default. A fill colour
 * keeps the label's current alpha, and a stroke becomes an outline of whole points.
 */
#include "2d/CCLabelTTF.h"

#include <cmath>

NS_CC_BEGIN

LabelTTF* LabelTTF::create() {
    // With no arguments the label is empty, in Arial at 12 points.
    return create("", "Arial", 12.0f);
}

LabelTTF* LabelTTF::create(const std::string& string, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // A failed allocation or a failed init gives null; after a failed init the half-built label is
    // deleted.
    auto* label = new (std::nothrow) LabelTTF();
    if (label && label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

// Only the horizontal default differs from Label's: centred rather than left.
LabelTTF::LabelTTF() : Label(TextHAlignment::CENTER, TextVAlignment::TOP) {}

bool LabelTTF::initWithString(const std::string& string, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return initWithText(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

void LabelTTF::setFontFillColor(const Color3B& color, bool) {
    // Only the RGB part changes; the alpha of the current text colour is kept, so a label faded by
    // its text alpha stays faded.
    setTextColor(Color4B(color, getTextColor().a));
}

void LabelTTF::enableStroke(const Color3B& strokeColor, float strokeSize, bool) {
    // The size is rounded to the nearest whole point (2.5 becomes 3, 0.4 becomes 0), and a size of
    // 0 removes the outline.
    enableOutline(Color4B(strokeColor, 255), static_cast<int>(std::lround(strokeSize)));
}

void LabelTTF::disableStroke(bool) {
    // An outline size of 0 removes the outline, so the colour passed here has no visible effect.
    enableOutline(Color4B(Color3B::BLACK, 255), 0);
}

NS_CC_END
