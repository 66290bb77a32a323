#pragma once

#include <string>

#include "cocos2d.h"

namespace quoveras {

// A text drawn with one sprite frame per character (named prefix, infix, character, .png) from a sheet
// the screen has loaded, all in one batch of the sheet's texture. Lines break at "\n"; a space or a
// character without a frame leaves a gap as wide as the widest glyph so far on its line. The glyphs
// take the label's colour and opacity.
class QVLabelSpriteFrame : public cocos2d::Node,
                           public cocos2d::LabelProtocol,
                           public cocos2d::BlendProtocol {
public:
    static constexpr int kGlyphBatchCapacity = 29;

    static QVLabelSpriteFrame* create(const char* text, const char* framePrefix, const char* textureFile);
    // A null infix is empty.
    static QVLabelSpriteFrame* create(const char* text, const char* framePrefix, const char* textureFile,
                                      const char* frameInfix);

    // 1234567 gives "1,234,567". The text lives until the current autorelease pool drains.
    static const char* formatWithCommas(int value);

    ~QVLabelSpriteFrame() override;

    bool initWithString(const char* text, const char* framePrefix, const char* textureFile,
                        const char* frameInfix);

    virtual void updateLabel();
    // A text equal to the current one changes nothing.
    virtual void setString(const char* text);
    void setString(const std::string& text) override;
    const std::string& getString() const override;
    void setBlendFunc(const cocos2d::BlendFunc& blendFunc) override;
    const cocos2d::BlendFunc& getBlendFunc() const override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override;

    // Extra advance after each glyph, and extra distance between lines.
    void setSpacing(float letterSpacing, float lineSpacing);
    float getLetterSpacing() const { return _letterSpacing; }
    float getLineSpacing() const { return _lineSpacing; }
    cocos2d::SpriteBatchNode* getGlyphBatch() const { return _glyphBatch; }

private:
    struct Layout;

    void layOutGlyphs();
    void placeGlyph(int index, cocos2d::SpriteFrame* frame, Layout& layout);
    std::string frameNameFor(char16_t unit) const;

    cocos2d::__String* _text = nullptr;
    std::u16string _utf16Text;
    std::string _framePrefix;
    std::string _frameInfix;
    float _letterSpacing = 0.0f;
    float _lineSpacing = 1.0f;
    cocos2d::SpriteBatchNode* _glyphBatch = nullptr;
};

} // namespace quoveras
