#pragma once

#include <string>

#include "2d/CCNode.h"
#include "2d/CCProtocols.h"

NS_CC_BEGIN

class Texture2D;

// A text drawn with a system font: the font name maps to a face per script through the font table
// in the resources (a font file may be named instead). The text is drawn at the font size times
// the content scale factor into one texture, made again only when the text or its layout changes;
// colours are applied when drawing. Content size: the dimensions when given (a height of 0 fits
// the lines), else the text's own size. With a width the text wraps; it is aligned within the
// dimensions. A font that cannot be found is reported once and the label shows nothing.
class Label : public Node, public LabelProtocol, public BlendProtocol {
public:
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    Label(TextHAlignment hAlignment = TextHAlignment::LEFT, TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    bool initWithText(const std::string& text, const std::string& font, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text) override;
    const std::string& getString() const override { return _text; }
    int getStringNumLines();

    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _fontName; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _fontSize; }
    // Font files and font names are looked up alike.
    void setTTFFontName(const std::string& fontFilePath) { setSystemFontName(fontFilePath); }

    // The text's own colour, times the node's colour and opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // An outline of outlineSize points around the glyphs, in its own colour; the label grows by it on
    // every side. A size of 0 or less removes it.
    void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    int getOutlineSize() const { return _outlineSize; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    float getWidth() const { return _dimensions.width; }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    float getHeight() const { return _dimensions.height; }
    void setMaxLineWidth(float maxLineWidth) { setWidth(maxLineWidth); }
    float getMaxLineWidth() const { return _dimensions.width; }

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // Lay the text out first when it changed.
    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    // The texture holding the drawn text; null for an empty text.
    Texture2D* getTexture() const;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    void contentChanged();
    void updateContent();

    std::string _text;
    std::string _fontName;
    float _fontSize = 12.0f;
    Size _dimensions;
    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineSize = 0;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _contentDirty = true;
    int _lineCount = 0;
    Texture2D* _texture = nullptr;
    // The content scale factor the texture was drawn at.
    float _drawnScale = 0.0f;
};

NS_CC_END
