/*
 * Builds window-sized layers. Layer sets its placement and size, and creates or drops a keyboard
 * listener on demand. LayerColor adds a fill colour and a blend function, and draws one quad of
 * its content size in that colour. Its init chain runs init, then initWithColor(colour), then
 * initWithColor(colour, w, h), then Layer::init. Layer::init sets the window size first, and the
 * given size then replaces it.
 */
#include "2d/CCLayer.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerKeyboard.h"
#include "renderer/CCRenderer.h"

NS_CC_BEGIN

Layer::Layer() {
    // Position refers to the bottom-left corner, while the centred anchor still governs rotation
    // and scale.
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer* Layer::create() {
    auto* layer = new (std::nothrow) Layer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    // The size is the window size at init time; later window changes are not followed here.
    setContentSize(_director->getWinSize());
    return true;
}

// Returning true claims every touch if a subclass binds this handler without overriding it.
bool Layer::onTouchBegan(Touch*, Event*) {
    return true;
}

void Layer::setKeyboardEnabled(bool enabled) {
    // Setting the same value again returns early, so no second listener is ever registered.
    if (enabled == _keyboardEnabled) return;
    _keyboardEnabled = enabled;
    // Any old listener is removed before a new one is made, so at most one is registered at a
    // time.
    if (_keyboardListener) {
        _eventDispatcher->removeEventListener(_keyboardListener);
        _keyboardListener = nullptr;
    }
    if (!enabled) return;
    auto* listener = EventListenerKeyboard::create();
    // The lambdas forward to the virtual handlers, so subclass overrides receive the key events.
    listener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) { onKeyPressed(code, event); };
    listener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) {
        onKeyReleased(code, event);
    };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    _keyboardListener = listener;
}

// ---- LayerColor ----

LayerColor* LayerColor::create() {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    // The size is read from the window at call time.
    const Size& win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, GLfloat width, GLfloat height) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    // The default fill is fully transparent black, which draw skips under blending.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size& win = _director->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, GLfloat width, GLfloat height) {
    if (!Layer::init()) return false;
    // Each init resets the blend to plain alpha, even if another value was set before.
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // The colour is split into RGB and opacity, and both the real and displayed values are set.
    // Drawing can then use them before any cascade from a parent runs.
    _displayedColor = _realColor = Color3B(color);
    _displayedOpacity = _realOpacity = color.a;
    setContentSize(Size(width, height));
    markVisualChange();
    return true;
}

void LayerColor::changeWidth(GLfloat width) {
    setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(GLfloat height) {
    setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(GLfloat width, GLfloat height) {
    setContentSize(Size(width, height));
}

void LayerColor::setBlendFunc(const BlendFunc& blendFunc) {
    // An equal blend function returns early without marking a visual change.
    if (blendFunc == _blendFunc) return;
    _blendFunc = blendFunc;
    markVisualChange();
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // Nothing is drawn without a renderer, or for a zero or negative width or height.
    if (!renderer || _contentSize.width <= 0.0f || _contentSize.height <= 0.0f) return;
    const BlendMode mode = blendModeFor(_blendFunc);
    // At opacity 0, blended or additive drawing adds nothing, so it is skipped. Other modes still
    // draw, since they can replace what lies below.
    if (_displayedOpacity == 0 && (mode == BlendMode::BLEND || mode == BlendMode::ADD)) return;
    V3F_C4B_T2F_Quad quad;
    const Color4B color(_displayedColor, _displayedOpacity);
    // The quad spans local (0,0) to the content size; the transform places it on screen, and the
    // null texture gives a plain colour.
    quad.bl.vertices = Vec3(0.0f, 0.0f, 0.0f);
    quad.br.vertices = Vec3(_contentSize.width, 0.0f, 0.0f);
    quad.tl.vertices = Vec3(0.0f, _contentSize.height, 0.0f);
    quad.tr.vertices = Vec3(_contentSize.width, _contentSize.height, 0.0f);
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
    renderer->drawQuad(quad, nullptr, _blendFunc, transform);
}

NS_CC_END
