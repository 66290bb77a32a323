#include "2d/CCLabelTTF.h"

NS_CC_BEGIN

LabelTTF* LabelTTF::create() {
    return create("", "Arial", 12.0f);
}

LabelTTF* LabelTTF::create(const std::string& string, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) LabelTTF();
    if (label && label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

LabelTTF::LabelTTF() : Label(TextHAlignment::CENTER, TextVAlignment::TOP) {}

bool LabelTTF::initWithString(const std::string& string, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return initWithText(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

void LabelTTF::setFontFillColor(const Color3B& color, bool) {
    setTextColor(Color4B(color, getTextColor().a));
}

NS_CC_END
