/*
 * Draws a text label as one textured quad. Setters only mark the content dirty. updateContent runs
 * lazily from visit and from the size, bounding-box and texture getters. It rasterizes the text at
 * the director's content scale into a texture holding either white ink or fill over an outline,
 * then sets the content size in points. draw multiplies the text colour by the displayed colour
 * and opacity and sends one quad to the renderer.
 */
#include "2d/CCLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/CCDirector.h"
#include "platform/TextRasterizer.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

namespace {

// Rounds to the nearest pixel: 12.5 points at scale 2 gives 25.
int toPixels(float points, float scale) {
    return static_cast<int>(std::lround(points * scale));
}

// White ink: the text colour is applied when drawing.
std::vector<unsigned char> whiteInk(const RasterizedText& text) {
    // All channels start at 255 and only alpha is copied from coverage, so N coverage values give
    // 4N bytes.
    std::vector<unsigned char> rgba(text.alpha.size() * 4, 255);
    for (size_t i = 0; i < text.alpha.size(); ++i)
        rgba[4 * i + 3] = text.alpha[i];
    return rgba;
}

// The glyphs in the fill colour over an outline pad pixels wide (the coverage grown by a disc), on a
// picture larger by pad on every side. Straight, not premultiplied, colours.
std::vector<unsigned char> outlinedInk(const RasterizedText& text, int pad, const Color4B& fill,
                                       const Color4B& outline) {
    const int width = text.width + 2 * pad;
    const int height = text.height + 2 * pad;
    auto glyphAt = [&](int x, int y) -> int {
        x -= pad;
        y -= pad;
        if (x < 0 || y < 0 || x >= text.width || y >= text.height) return 0;
        return text.alpha[static_cast<size_t>(y) * text.width + x];
    };
    std::vector<std::pair<int, int>> disc;
    // Offsets within the outline radius; the bound pad² + pad rounds the disc outward. With pad 1
    // it keeps all 9 offsets of the 3×3 square. With pad 2 it keeps 21 of 25, dropping the four
    // corners (2² + 2² = 8 > 6).
    for (int dy = -pad; dy <= pad; ++dy)
        for (int dx = -pad; dx <= pad; ++dx)
            if (dx * dx + dy * dy <= pad * pad + pad) disc.emplace_back(dx, dy);
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // grown is the largest glyph coverage under the disc, which is the outline's coverage
            // at this pixel.
            int grown = 0;
            for (const auto& [dx, dy] : disc)
                grown = std::max(grown, glyphAt(x + dx, y + dy));
            const float ink = glyphAt(x, y) / 255.0f;
            // The rim shows only where the glyph does not, scaled by the outline's alpha, so ink
            // plus rim never exceeds 1.
            const float rim = grown / 255.0f * outline.a / 255.0f * (1.0f - ink);
            const float alpha = ink + rim;
            if (alpha <= 0.0f) continue;
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Colours are weighted by ink and rim: ink 0.5 with rim 0.5 gives the midpoint of fill
            // and outline at full alpha. fill.a is not used here, and pixels with zero alpha stay
            // all zero.
            auto blend = [&](GLubyte f, GLubyte o) {
                return static_cast<unsigned char>(std::lround((f * ink + o * rim) / alpha));
            };
            p[0] = blend(fill.r, outline.r);
            p[1] = blend(fill.g, outline.g);
            p[2] = blend(fill.b, outline.b);
            p[3] = static_cast<unsigned char>(std::lround(alpha * 255.0f));
        }
    }
    return rgba;
}

} // namespace

Label* Label::create() {
    auto* label = new (std::nothrow) Label();
    if (label && label->init()) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label(hAlignment, vAlignment);
    if (label && label->initWithText(text, font, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The font file path is passed on as the font name, through the same rasterizer as system
    // fonts.
    return createWithSystemFont(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment);
}

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment)
    : _hAlignment(hAlignment), _vAlignment(vAlignment) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label::~Label() {
    CC_SAFE_RELEASE(_texture);
}

bool Label::initWithText(const std::string& text, const std::string& font, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    _text = text;
    _fontName = font;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    contentChanged();
    return true;
}

void Label::contentChanged() {
    _contentDirty = true;
    markVisualChange();
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    contentChanged();
}

int Label::getStringNumLines() {
    updateContent();
    return _lineCount;
}

void Label::setSystemFontName(const std::string& font) {
    if (font == _fontName) return;
    _fontName = font;
    contentChanged();
}

void Label::setSystemFontSize(float fontSize) {
    if (fontSize == _fontSize) return;
    _fontSize = fontSize;
    contentChanged();
}

void Label::setTextColor(const Color4B& color) {
    if (color == _textColor) return;
    _textColor = color;
    // An outlined text has its colour drawn into its picture.
    if (_outlineSize > 0) contentChanged();
    markVisualChange();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    // A negative size is taken as 0, which turns the outline off.
    const int size = std::max(outlineSize, 0);
    if (size == _outlineSize && outlineColor == _outlineColor) return;
    _outlineColor = outlineColor;
    _outlineSize = size;
    contentChanged();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, _vAlignment);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment) return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    contentChanged();
}

void Label::setDimensions(float width, float height) {
    if (width == _dimensions.width && height == _dimensions.height) return;
    _dimensions.setSize(width, height);
    contentChanged();
}

void Label::setBlendFunc(const BlendFunc& blendFunc) {
    if (blendFunc == _blendFunc) return;
    _blendFunc = blendFunc;
    markVisualChange();
}

const Size& Label::getContentSize() const {
    // These getters are const but must first bring the content up to date, hence the const_cast.
    const_cast<Label*>(this)->updateContent();
    return _contentSize;
}

Rect Label::getBoundingBox() const {
    const_cast<Label*>(this)->updateContent();
    return Node::getBoundingBox();
}

Texture2D* Label::getTexture() const {
    const_cast<Label*>(this)->updateContent();
    return _texture;
}

void Label::updateContent() {
    const float scale = _director->getContentScaleFactor();
    // A change of the content scale factor alone also rebuilds the texture.
    if (!_contentDirty && scale == _drawnScale) return;
    _contentDirty = false;
    _drawnScale = scale;
    CC_SAFE_RELEASE_NULL(_texture);

    TextStyle style;
    style.fontName = _fontName;
    // Point sizes become pixel sizes; the font is at least 1 pixel, and negative dimensions are
    // passed as 0.
    style.pixelSize = std::max(1, toPixels(_fontSize, scale));
    style.width = std::max(0, toPixels(_dimensions.width, scale));
    style.height = std::max(0, toPixels(_dimensions.height, scale));
    style.hAlignment = _hAlignment;
    style.vAlignment = _vAlignment;
    // Empty text skips rasterizing, so no texture is made.
    const RasterizedText text = _text.empty() ? RasterizedText{} : TextRasterizer::rasterize(_text, style);
    _lineCount = static_cast<int>(text.lines.size());

    // Once enabled, the outline is at least 1 pixel: size 1 at scale 0.4 rounds to 0 and is raised
    // to 1, while size 2 at scale 1.5 gives 3.
    const int pad = _outlineSize > 0 ? std::max(1, toPixels(static_cast<float>(_outlineSize), scale)) : 0;
    if (!text.alpha.empty()) {
        const std::vector<unsigned char> rgba =
            pad > 0 ? outlinedInk(text, pad, _textColor, _outlineColor) : whiteInk(text);
        _texture = new (std::nothrow) Texture2D();
        // The picture is larger than the text by pad on each side. If init fails the texture is
        // dropped, and draw then skips.
        if (_texture && !_texture->initWithData(rgba.data(), static_cast<ssize_t>(rgba.size()),
                                                Texture2D::PixelFormat::RGBA8888, text.width + 2 * pad,
                                                text.height + 2 * pad, Size::ZERO))
            CC_SAFE_RELEASE_NULL(_texture);
    }
    // The box follows the dimensions where given, else the text, grown by the outline.
    const float grow = 2.0f * static_cast<float>(pad) / scale;
    // Example: text 100 pixels wide at scale 2 with pad 3 gives 50 + 3 = 53 points; with a
    // dimension width of 80 it gives 83.
    const float width =
        (_dimensions.width > 0 ? _dimensions.width : static_cast<float>(text.width) / scale) + grow;
    const float height =
        (_dimensions.height > 0 ? _dimensions.height : static_cast<float>(text.height) / scale) + grow;
    setContentSize(Size(width, height));
    markVisualChange();
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Content is brought up to date first, so Node::visit works with the current size and texture.
    updateContent();
    Node::visit(renderer, parentTransform, parentFlags);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || !_texture || _contentSize.width <= 0.0f || _contentSize.height <= 0.0f) return;
    // An integer product of two 0–255 values, truncated: 200 and 128 give 100.
    auto times = [](GLubyte a, GLubyte b) { return static_cast<GLubyte>(a * b / 255); };
    // An outlined text carries its colours in its picture.
    const Color4B ink = _outlineSize > 0 ? Color4B(Color3B::WHITE, _textColor.a) : _textColor;
    // Each channel is scaled by the colour and opacity the node displays.
    const Color4B color(times(ink.r, _displayedColor.r), times(ink.g, _displayedColor.g),
                        times(ink.b, _displayedColor.b), times(ink.a, _displayedOpacity));
    // Fully transparent text sends no quad.
    if (color.a == 0) return;
    V3F_C4B_T2F_Quad quad;
    quad.bl.vertices = Vec3(0.0f, 0.0f, 0.0f);
    quad.br.vertices = Vec3(_contentSize.width, 0.0f, 0.0f);
    quad.tl.vertices = Vec3(0.0f, _contentSize.height, 0.0f);
    quad.tr.vertices = Vec3(_contentSize.width, _contentSize.height, 0.0f);
    // Bottom vertices take v = 1 and top vertices v = 0, so the picture's first row shows at the
    // top.
    quad.bl.texCoords = {0.0f, 1.0f};
    quad.br.texCoords = {1.0f, 1.0f};
    quad.tl.texCoords = {0.0f, 0.0f};
    quad.tr.texCoords = {1.0f, 0.0f};
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
    renderer->drawQuad(quad, _texture, _blendFunc, transform);
}

NS_CC_END
