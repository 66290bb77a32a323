#include "2d/CCLabel.h"

#include <cmath>

#include "base/CCDirector.h"
#include "platform/TextRasterizer.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

namespace {

int toPixels(float points, float scale) {
    return static_cast<int>(std::lround(points * scale));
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
    markVisualChange();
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
    if (!_contentDirty && scale == _drawnScale) return;
    _contentDirty = false;
    _drawnScale = scale;
    CC_SAFE_RELEASE_NULL(_texture);

    TextStyle style;
    style.fontName = _fontName;
    style.pixelSize = std::max(1, toPixels(_fontSize, scale));
    style.width = std::max(0, toPixels(_dimensions.width, scale));
    style.height = std::max(0, toPixels(_dimensions.height, scale));
    style.hAlignment = _hAlignment;
    style.vAlignment = _vAlignment;
    const RasterizedText text = _text.empty() ? RasterizedText{} : TextRasterizer::rasterize(_text, style);
    _lineCount = static_cast<int>(text.lines.size());

    if (!text.alpha.empty()) {
        // White ink: the text colour is applied when drawing.
        std::vector<unsigned char> rgba(text.alpha.size() * 4, 255);
        for (size_t i = 0; i < text.alpha.size(); ++i)
            rgba[4 * i + 3] = text.alpha[i];
        _texture = new (std::nothrow) Texture2D();
        if (_texture &&
            !_texture->initWithData(rgba.data(), static_cast<ssize_t>(rgba.size()),
                                    Texture2D::PixelFormat::RGBA8888, text.width, text.height, Size::ZERO))
            CC_SAFE_RELEASE_NULL(_texture);
    }
    // The box follows the dimensions where given, else the text.
    const float width = _dimensions.width > 0 ? _dimensions.width : static_cast<float>(text.width) / scale;
    const float height =
        _dimensions.height > 0 ? _dimensions.height : static_cast<float>(text.height) / scale;
    setContentSize(Size(width, height));
    markVisualChange();
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    updateContent();
    Node::visit(renderer, parentTransform, parentFlags);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || !_texture || _contentSize.width <= 0.0f || _contentSize.height <= 0.0f) return;
    auto times = [](GLubyte a, GLubyte b) { return static_cast<GLubyte>(a * b / 255); };
    const Color4B color(times(_textColor.r, _displayedColor.r), times(_textColor.g, _displayedColor.g),
                        times(_textColor.b, _displayedColor.b), times(_textColor.a, _displayedOpacity));
    if (color.a == 0) return;
    V3F_C4B_T2F_Quad quad;
    quad.bl.vertices = Vec3(0.0f, 0.0f, 0.0f);
    quad.br.vertices = Vec3(_contentSize.width, 0.0f, 0.0f);
    quad.tl.vertices = Vec3(0.0f, _contentSize.height, 0.0f);
    quad.tr.vertices = Vec3(_contentSize.width, _contentSize.height, 0.0f);
    quad.bl.texCoords = {0.0f, 1.0f};
    quad.br.texCoords = {1.0f, 1.0f};
    quad.tl.texCoords = {0.0f, 0.0f};
    quad.tr.texCoords = {1.0f, 0.0f};
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
    renderer->drawQuad(quad, _texture, _blendFunc, transform);
}

NS_CC_END
