#pragma once

#include "2d/CCNode.h"
#include "2d/CCProtocols.h"
#include "base/CCEventKeyboard.h"

NS_CC_BEGIN

class Event;
class EventListenerKeyboard;
class Touch;

// A full-window node that game screens and dialogs derive from: anchor (0.5, 0.5), placed by its
// bottom-left corner, content size the window size.
//
// The touch handlers are virtuals that subclasses override and bind to their own
// EventListenerTouchOneByOne; the keyboard handlers are bound by setKeyboardEnabled (or the older
// setKeypadEnabled) with the layer's scene-graph priority.
class Layer : public Node {
public:
    static Layer* create();

    Layer();

    bool init() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event) {}
    virtual void onTouchEnded(Touch* touch, Event* event) {}
    virtual void onTouchCancelled(Touch* touch, Event* event) {}

    virtual void setKeyboardEnabled(bool enabled);
    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }
    virtual void setKeypadEnabled(bool enabled) { setKeyboardEnabled(enabled); }
    virtual bool isKeypadEnabled() const { return _keyboardEnabled; }
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event) {}
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) {}

protected:
    bool _keyboardEnabled = false;
    EventListenerKeyboard* _keyboardListener = nullptr;
};

// A layer filled with one colour; the colour's alpha is the layer's opacity. Blends with plain
// alpha by default.
class LayerColor : public Layer, public BlendProtocol {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, GLfloat width, GLfloat height);

    bool init() override;
    // The window size.
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, GLfloat width, GLfloat height);

    void changeWidth(GLfloat width);
    void changeHeight(GLfloat height);
    void changeWidthAndHeight(GLfloat width, GLfloat height);

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

NS_CC_END
