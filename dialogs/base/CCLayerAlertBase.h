#pragma once

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"

// How a dialog enters and leaves: popping in place, or sliding from and to one side of the window.
enum AlertAnimationStyle {
    kAlertAnimationPop = 1,
    kAlertAnimationLeft = 2,
    kAlertAnimationTop = 3,
    kAlertAnimationRight = 4,
    kAlertAnimationBottom = 5,
};

// Base of the modal dialogs: a black mask that dims the screen beneath, a content node in the
// middle holding the subclass's background and a menu for its buttons, entrance and exit
// animations, and a touch listener that swallows every touch no button takes. The menu stays
// disabled while an animation runs, and a show or dismiss asked for during one is ignored.
//
// A subclass supplies createBackground, calls init first in its own init, and then adds its parts
// to getContent() and its buttons to getMenu(). It unloads its own resources after the base's
// removeSelf. The screen calls show(itself, z); the dialog closes itself with dismiss(true).
class CCLayerAlertBase : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr GLubyte kDefaultMaskOpacity = 178;

    CCLayerAlertBase() = default;

    bool init() override;
    // Every touch that reaches the dialog ends here.
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // Not yet added anywhere; null leaves the dialog without a background.
    virtual cocos2d::Sprite* createBackground() = 0;
    // Kept for the subclasses that name their priorities; touches are ordered by the scene graph.
    virtual int getMenuTouchPriority() { return 0; }
    virtual int getLayerTouchPriority() { return 0; }
    // Where the content node rests: the middle of the window.
    virtual cocos2d::Vec2 getShowPosition();
    virtual cocos2d::Size getAlertSize();
    // A window point in the content node's space while the content rests, unscaled, at its show
    // position.
    cocos2d::Vec2 restingContentPoint(const cocos2d::Vec2& windowPoint);

    // A sprite of the frame centred in a node larger by a margin, a wider touch area for a button.
    // Null for a null name or a missing frame.
    virtual cocos2d::Node* createPaddedButtonNode(const char* frameName, bool smaller);
    // A background frame with a text frame on it, both greyed when grey. Null when either is missing.
    virtual cocos2d::Sprite* createButtonSprite(const char* bgFrame, const char* textFrame, bool grey);
    virtual cocos2d::Sprite* createButtonSprite2(const char* bgFrame, const char* textFrame, bool grey);

    virtual void disableMenu();
    virtual void enableMenu();

    virtual void show(cocos2d::Node* parent, int zOrder);
    virtual void didShow();
    virtual void dismiss(bool animated);
    // Subclasses call this first, then unload what they loaded.
    virtual void removeSelf();

    virtual GLubyte getMaskOpacity() { return kDefaultMaskOpacity; }
    // A missing file keeps the current background.
    virtual void changeBackground(cocos2d::__String* fileName);

    virtual const cocos2d::Size& getContentSizeValue() const { return _contentSizeValue; }
    virtual void setContentSizeValue(const cocos2d::Size& size) { _contentSizeValue = size; }
    virtual cocos2d::Menu* getMenu() const { return _menu; }
    virtual bool isShowing() const { return _frame.isShowing(); }
    virtual bool isDismissing() const { return _frame.isDismissing(); }
    virtual bool isAnimated() const { return _animated; }
    virtual void setAnimated(bool animated) { _animated = animated; }
    virtual int getAnimationStyle() const { return _animationStyle; }
    virtual void setAnimationStyle(int style) { _animationStyle = style; }

    // Effect 0 is the button click.
    void playEffect(int effectId);

    cocos2d::Node* getContent() const { return _content; }
    cocos2d::Sprite* getBackground() const { return _background; }
    cocos2d::LayerColor* getMask() const { return _frame.mask(); }

private:
    void placeBackground(cocos2d::Sprite* background);
    void runEntrance();
    void runExit();
    cocos2d::Sprite* buildButtonSprite(const char* bgFrame, const char* textFrame, bool grey);

    cocos2d::Size _contentSizeValue;
    ModalFrame _frame;
    cocos2d::Sprite* _background = nullptr;
    cocos2d::RefPtr<cocos2d::Node> _content;
    cocos2d::Menu* _menu = nullptr;
    bool _animated = true;
    int _animationStyle = kAlertAnimationPop;
};
