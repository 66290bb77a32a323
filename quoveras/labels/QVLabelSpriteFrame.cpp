/*
 * Draws a text as sprites, one per UTF-16 unit that has a frame, all inside one sprite batch
 * child. setString keeps the UTF-8 text retained and its UTF-16 form; updateLabel hides every
 * glyph sprite and then layOutGlyphs walks the units, breaking lines, leaving gaps or calling
 * placeGlyph, which reuses the sprite tagged with the unit's index or adds a new one. A Layout
 * carries the pen and the measured sizes through that walk; at its end the content size is set and
 * the batch is shifted so that the first line sits at the top.
 */
#include "quoveras/labels/QVLabelSpriteFrame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <optional>

USING_NS_CC;

namespace quoveras {

namespace {

constexpr char16_t kLineBreak = u'\n';
constexpr char16_t kSpace = u' ';
constexpr char16_t kReplacement = 0xFFFD;

// Bytes in the sequence that a lead byte starts; 0 for a byte that cannot lead.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
}

// The code point of the sequence at text[at], or none when it is malformed, overlong or a surrogate.
std::optional<char32_t> decodeSequence(const std::string& text, size_t at, size_t length) {
    // Both tables are indexed by the length that sequenceLength gives; index 0 is never read,
    // because length 0 is refused first.
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // A sequence cut off by the end of the text counts as malformed.
    if (length == 0 || at + length > text.size()) return std::nullopt;
    char32_t code = static_cast<unsigned char>(text[at]) & kLeadBits[length];
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    // kSmallest refuses overlong forms, such as a two-byte form of an ASCII character.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return code;
}

// Malformed bytes become U+FFFD each, which no sheet has a frame for.
std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        const std::optional<char32_t> code = decodeSequence(text, i, length);
        if (!code) {
            out.push_back(kReplacement);
            // Only one byte is consumed, so a three-byte sequence cut to two bytes gives two
            // replacements: one for the lead and one for the stray continuation byte, whose
            // sequenceLength is 0.
            ++i;
        } else if (*code > 0xFFFF) {
            // A code point above U+FFFF takes a surrogate pair: U+1F600 gives offset 0xF600, then
            // the units 0xD83D and 0xDE00.
            const char32_t offset = *code - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
            i += length;
        } else {
            out.push_back(static_cast<char16_t>(*code));
            i += length;
        }
    }
    return out;
}

// Half a surrogate pair has no UTF-8 form of its own: empty.
std::string utf16UnitToUtf8(char16_t unit) {
    std::string out;
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else if (unit < 0xD800 || unit > 0xDFFF) {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
    return out;
}

bool nearlyEqual(float a, float b) {
    // An absolute tolerance: a change of spacing no larger than FLT_EPSILON counts as no change
    // and skips the relayout.
    return std::fabs(a - b) <= FLT_EPSILON;
}

} // namespace

// The pen and the sizes measured while laying out, in the glyph batch's space.
struct QVLabelSpriteFrame::Layout {
    float x = 0.0f;
    float y = 0.0f;
    float lineWidth = 0.0f;
    float lineHeight = 0.0f;
    float widestGlyph = 0.0f;
    int glyphsOnLine = 0;
    float widestLine = 0.0f;
    float height = 0.0f;
    float firstLineHeight = 0.0f;
    bool hasLineBreak = false;

    // Ends a line: folds its width into widestLine and moves the pen one line height plus the
    // spacing down to the next line.
    void breakLine(float lineSpacing) {
        widestLine = std::max(widestLine, lineWidth);
        x = 0.0f;
        y -= lineHeight + lineSpacing;
        height += lineHeight + lineSpacing;
        // The first break also adds the first line's height once more. Trace "A\nB" with both
        // glyphs 10 high and spacing 1: height becomes 21, A sits at y 0 and B at y -11, and
        // layOutGlyphs lifts the batch by 11, so B spans 0 to 10 and A 11 to 21.
        if (!hasLineBreak) {
            firstLineHeight = lineHeight;
            height += lineHeight;
            hasLineBreak = true;
        }
        lineWidth = lineHeight = widestGlyph = 0.0f;
        glyphsOnLine = 0;
    }

    void skipGap(float letterSpacing) {
        // At the start of a line widestGlyph is still 0, so a leading space advances by the letter
        // spacing alone.
        lineWidth += widestGlyph + letterSpacing;
        x += widestGlyph;
    }
};

QVLabelSpriteFrame* QVLabelSpriteFrame::create(const char* text, const char* framePrefix,
                                               const char* textureFile) {
    return create(text, framePrefix, textureFile, nullptr);
}

QVLabelSpriteFrame* QVLabelSpriteFrame::create(const char* text, const char* framePrefix,
                                               const char* textureFile, const char* frameInfix) {
    // nothrow new gives null on failure, and deleting null does nothing; a label whose init fails
    // is deleted here rather than autoreleased.
    auto* label = new (std::nothrow) QVLabelSpriteFrame();
    if (label && label->initWithString(text, framePrefix, textureFile, frameInfix)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

const char* QVLabelSpriteFrame::formatWithCommas(int value) {
    // Widened so that the smallest int has a magnitude.
    long long magnitude = value;
    const bool negative = magnitude < 0;
    if (negative) magnitude = -magnitude;
    const std::string digits = std::to_string(magnitude);
    std::string text = negative ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three:
        // for "1234567" before positions 1 and 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
        text.push_back(digits[i]);
    }
    return __String::create(text)->getCString();
}

QVLabelSpriteFrame::~QVLabelSpriteFrame() {
    CC_SAFE_RELEASE(_text);
}

bool QVLabelSpriteFrame::initWithString(const char* text, const char* framePrefix, const char* textureFile,
                                        const char* frameInfix) {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    // A null texture file is passed as an empty name; a batch that cannot be made fails the init.
    _glyphBatch = SpriteBatchNode::create(textureFile ? textureFile : "", kGlyphBatchCapacity);
    if (!_glyphBatch) return false;
    _glyphBatch->setCascadeOpacityEnabled(true);
    _glyphBatch->setCascadeColorEnabled(true);
    _glyphBatch->setAnchorPoint(Vec2::ZERO);
    _glyphBatch->setPosition(Vec2::ZERO);
    _glyphBatch->setIgnoreAnchorPointForPosition(false);
    addChild(_glyphBatch);

    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Prefix and infix are set before setString, because its layout builds frame names from them.
    _framePrefix = framePrefix ? framePrefix : "";
    _frameInfix = frameInfix ? frameInfix : "";
    _letterSpacing = 0.0f;
    _lineSpacing = 1.0f;
    setString(text);
    return true;
}

void QVLabelSpriteFrame::setString(const char* text) {
    // A null text after a null text, or the same text again, skips the relayout.
    if (!text && !_text) return;
    if (text && _text && _text->compare(text) == 0) return;
    CC_SAFE_RELEASE_NULL(_text);
    if (text) {
        _text = __String::create(text);
        _text->retain();
    }
    // The UTF-16 form is what the layout walks; a null text lays out as empty and shrinks the
    // label to zero size.
    _utf16Text = _text ? utf8ToUtf16(_text->getCString()) : std::u16string();
    updateLabel();
}

void QVLabelSpriteFrame::setString(const std::string& text) {
    setString(text.c_str());
}

const std::string& QVLabelSpriteFrame::getString() const {
    static const std::string kNoText;
    return _text ? _text->_string : kNoText;
}

void QVLabelSpriteFrame::setSpacing(float letterSpacing, float lineSpacing) {
    if (nearlyEqual(letterSpacing, _letterSpacing) && nearlyEqual(lineSpacing, _lineSpacing)) return;
    _letterSpacing = letterSpacing;
    _lineSpacing = lineSpacing;
    updateLabel();
}

void QVLabelSpriteFrame::setBlendFunc(const BlendFunc& blendFunc) {
    _glyphBatch->setBlendFunc(blendFunc);
}

const BlendFunc& QVLabelSpriteFrame::getBlendFunc() const {
    return _glyphBatch->getBlendFunc();
}

void QVLabelSpriteFrame::setOpacityModifyRGB(bool modify) {
    for (Node* child : getChildren())
        child->setOpacityModifyRGB(modify);
}

bool QVLabelSpriteFrame::isOpacityModifyRGB() const {
    return _glyphBatch->isOpacityModifyRGB();
}

void QVLabelSpriteFrame::updateLabel() {
    // Hiding every glyph first keeps hidden any sprite that the new text no longer reaches, since
    // placeGlyph only shows again the ones it uses.
    for (Node* glyph : _glyphBatch->getChildren())
        glyph->setVisible(false);
    layOutGlyphs();
}

std::string QVLabelSpriteFrame::frameNameFor(char16_t unit) const {
    const std::string character = utf16UnitToUtf8(unit);
    if (character.empty()) return {};
    // For prefix "score_", an empty infix and 'A', the frame name is "score_A.png".
    return _framePrefix + _frameInfix + character + ".png";
}

void QVLabelSpriteFrame::layOutGlyphs() {
    Layout layout;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (size_t i = 0; i < _utf16Text.size(); ++i) {
        const char16_t unit = _utf16Text[i];
        if (unit == kLineBreak) {
            layout.breakLine(_lineSpacing);
            continue;
        }
        const std::string name = frameNameFor(unit);
        SpriteFrame* frame = name.empty() ? nullptr : frames->getSpriteFrameByName(name);
        // A space is a gap even when the sheet has a frame for it.
        if (unit == kSpace || !frame) {
            layout.skipGap(_letterSpacing);
            continue;
        }
        // The unit's index in the text is the sprite's tag, so the sprite at a given position is
        // reused from one text to the next.
        placeGlyph(static_cast<int>(i), frame, layout);
    }
    // Without a break the only line gives both the height and the first-line height, so the batch
    // stays at 0.
    if (!layout.hasLineBreak) {
        layout.height = layout.lineHeight;
        layout.firstLineHeight = layout.lineHeight;
    }
    // breakLine never folds the last line into widestLine, so that line is compared here.
    const float width = std::max(layout.lineWidth, layout.widestLine);
    setContentSize(Size(width, layout.height));
    _glyphBatch->setPosition(0.0f, layout.height - layout.firstLineHeight);
}

void QVLabelSpriteFrame::placeGlyph(int index, SpriteFrame* frame, Layout& layout) {
    auto* glyph = static_cast<Sprite*>(_glyphBatch->getChildByTag(index));
    if (glyph) {
        glyph->setSpriteFrame(frame);
        glyph->setVisible(true);
    } else {
        glyph = Sprite::createWithSpriteFrame(frame);
        _glyphBatch->addChild(glyph, 0, index);
    }
    // The label's colour and opacity reach the glyph once, through the batch's cascade; a glyph
    // tinted itself as well would show the colour squared.
    glyph->setColor(Color3B::WHITE);
    glyph->setOpacity(255);
    glyph->setAnchorPoint(Vec2::ZERO);
    glyph->setPosition(layout.x, layout.y);

    const Size size = glyph->getContentSize();
    layout.widestGlyph = std::max(layout.widestGlyph, size.width);
    layout.lineHeight = std::max(layout.lineHeight, size.height);
    // lineWidth leaves out the spacing after the last glyph while the pen includes it: widths 10
    // and 12 with spacing 2 give lineWidth 24 and x 26.
    layout.lineWidth += layout.glyphsOnLine > 0 ? size.width + _letterSpacing : size.width;
    layout.x += size.width + _letterSpacing;
    ++layout.glyphsOnLine;
}

} // namespace quoveras
