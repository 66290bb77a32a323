#pragma once

#include "cocos2d.h"
#include "quoveras/buttons/ButtonIdleAnimation.h"

// The lighter button: one image (and optionally a disabled one) that shrinks to 93 % while pressed
// and may bounce by itself while idle. A tap stops the idle bounce until it is started again.
class MenuItemNormalSprite : public cocos2d::MenuItemSprite {
public:
    static constexpr float kPressedScale = 0.93f;

    // idleOrder 0 or less means no idle animation.
    static MenuItemNormalSprite* create(cocos2d::Node* normal, float idleOrder);
    static MenuItemNormalSprite* create(cocos2d::Node* normal, cocos2d::Ref* target,
                                        cocos2d::SEL_MenuHandler selector, float idleOrder);
    static MenuItemNormalSprite* create(cocos2d::Node* normal, cocos2d::Node* disabled, cocos2d::Ref* target,
                                        cocos2d::SEL_MenuHandler selector, float idleOrder);

    void activate() override;
    void selected() override;
    void unselected() override;

    virtual bool initWithNormalSprite(cocos2d::Node* normal, cocos2d::Ref* target,
                                      cocos2d::SEL_MenuHandler selector, float idleOrder);
    virtual bool initWithNormalSprite(cocos2d::Node* normal, cocos2d::Node* disabled, cocos2d::Ref* target,
                                      cocos2d::SEL_MenuHandler selector, float idleOrder);
    // The scale it returns to when released.
    virtual float getNormalScale() const { return _normalScale; }
    virtual void setNormalScale(float scale) { _normalScale = scale; }

    // (Re)starts the idle bounce with that order, which is kept for later restarts.
    void startIdleAnimation(float idleOrder);
    float getIdleOrder() const { return _idleOrder; }
    cocos2d::RepeatForever* getIdleAction() const { return _idleAnimation.getAction(); }

private:
    float _idleOrder = -1.0f;
    ButtonIdleAnimation _idleAnimation;
    float _normalScale = 1.0f;
};
