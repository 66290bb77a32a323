#pragma once

#include "cocos2d.h"
#include "quoveras/buttons/ButtonIdleAnimation.h"
#include "quoveras/buttons/QVMenuItemSpriteDelegte.h"

// The game's button: a normal image, an optional pressed image and an optional disabled image
// (children tagged 1, 2 and 3). Pressed it may play a short squash-and-stretch bounce, and while
// idle it may bounce or breathe by itself. It makes no sound: the screens play the click in their
// callbacks.
class QVMenuItemSprite : public cocos2d::MenuItem {
public:
    static constexpr int kNormalImageTag = 1;
    static constexpr int kSelectedImageTag = 2;
    static constexpr int kDisabledImageTag = 3;
    static constexpr int kPressBounceTag = 30;

    // idleStyle 1 bounces, any other breathes; idleOrder 0 or less means no idle animation.
    static QVMenuItemSprite* create(cocos2d::Node* normal, cocos2d::Node* selected, cocos2d::Ref* target,
                                    cocos2d::SEL_MenuHandler selector, bool pressEffect, int idleStyle,
                                    float idleOrder);
    static QVMenuItemSprite* create(cocos2d::Node* normal, cocos2d::Node* selected, cocos2d::Ref* target,
                                    cocos2d::SEL_MenuHandler selector, bool pressEffect);
    static QVMenuItemSprite* create(cocos2d::Node* normal, cocos2d::Node* selected, cocos2d::Node* disabled,
                                    cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector,
                                    bool pressEffect);
    // Without a callback: a state of a MenuItemToggle, whose own callback serves.
    static QVMenuItemSprite* create(cocos2d::Node* normal, cocos2d::Node* selected, bool pressEffect);

    virtual bool initWithNormalSprite(cocos2d::Node* normal, cocos2d::Node* selected, cocos2d::Ref* target,
                                      cocos2d::SEL_MenuHandler selector, bool pressEffect, int idleStyle,
                                      float idleOrder);
    virtual bool initWithNormalSprite(cocos2d::Node* normal, cocos2d::Node* selected, cocos2d::Ref* target,
                                      cocos2d::SEL_MenuHandler selector, bool pressEffect);
    virtual bool initWithNormalSprite(cocos2d::Node* normal, cocos2d::Node* selected, cocos2d::Node* disabled,
                                      cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector,
                                      bool pressEffect);
    virtual void updateImagesVisibility();
    virtual bool isPressEffect() const { return _pressEffect; }
    virtual void setPressEffect(bool pressEffect) { _pressEffect = pressEffect; }
    virtual QVMenuItemSpriteDelegte* getDelegate() const { return _delegate; }
    // Not retained.
    virtual void setDelegate(QVMenuItemSpriteDelegte* delegate) { _delegate = delegate; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    cocos2d::Node* getNormalImage() const { return _normalImage; }
    cocos2d::Node* getSelectedImage() const { return _selectedImage; }
    cocos2d::Node* getDisabledImage() const { return _disabledImage; }
    // An image equal to the normal image is ignored; the image it replaces is removed.
    void setNormalImage(cocos2d::Node* image);
    void setSelectedImage(cocos2d::Node* image);
    void setDisabledImage(cocos2d::Node* image);

    void startIdleAnimation();
    float getIdleOrder() const { return _idleOrder; }
    int getIdleStyle() const { return _idleStyle; }

private:
    bool initItem(cocos2d::Node* normal, cocos2d::Node* selected, cocos2d::Node* disabled,
                  cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector, bool pressEffect);
    void replaceImage(cocos2d::Node*& slot, cocos2d::Node* image, int tag);
    void playPressBounce();

    cocos2d::Node* _normalImage = nullptr;
    cocos2d::Node* _selectedImage = nullptr;
    cocos2d::Node* _disabledImage = nullptr;
    float _idleOrder = 0.0f;
    ButtonIdleAnimation _idleAnimation;
    int _idleStyle = 0;
    bool _pressEffect = false;
    QVMenuItemSpriteDelegte* _delegate = nullptr;
};
