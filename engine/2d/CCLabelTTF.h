#pragma once

#include <string>

#include "2d/CCLabel.h"

NS_CC_BEGIN

// The engine's older text label: a Label whose text is centred by default, with the older names
// for its font and colour.
class LabelTTF : public Label {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& string, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size::ZERO,
                            TextHAlignment hAlignment = TextHAlignment::CENTER,
                            TextVAlignment vAlignment = TextVAlignment::TOP);

    LabelTTF();

    bool initWithString(const std::string& string, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                        TextVAlignment vAlignment = TextVAlignment::TOP);

    void setFontName(const std::string& fontName) { setSystemFontName(fontName); }
    const std::string& getFontName() const { return getSystemFontName(); }
    void setFontSize(float fontSize) { setSystemFontSize(fontSize); }
    float getFontSize() const { return getSystemFontSize(); }
    using Label::setDimensions;
    void setDimensions(const Size& dimensions) { setDimensions(dimensions.width, dimensions.height); }
    void setFontFillColor(const Color3B& color, bool mustUpdateTexture = true);
    // A stroke of strokeSize points around the glyphs (the label grows by it on every side).
    void enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true);
};

NS_CC_END
