/*
 * A sprite menu item that shows its pressed state by scaling the normal image instead of using a
 * second image, and that plays the bounce idle animation while at rest. Pressing stops the idle
 * animation and shrinks the item. Releasing restores the normal scale and restarts the animation
 * with the stored order. Activation stops the animation again.
 */
#include "quoveras/buttons/MenuItemNormalSprite.h"

#include <functional>
#include <new>

USING_NS_CC;

MenuItemNormalSprite* MenuItemNormalSprite::create(Node* normal, float idleOrder) {
    return create(normal, nullptr, nullptr, nullptr, idleOrder);
}

MenuItemNormalSprite* MenuItemNormalSprite::create(Node* normal, Ref* target, SEL_MenuHandler selector,
                                                   float idleOrder) {
    return create(normal, nullptr, target, selector, idleOrder);
}

MenuItemNormalSprite* MenuItemNormalSprite::create(Node* normal, Node* disabled, Ref* target,
                                                   SEL_MenuHandler selector, float idleOrder) {
    // Two-phase creation: nothrow allocation, autorelease on success, delete on failure (deleting
    // null does nothing).
    auto* item = new (std::nothrow) MenuItemNormalSprite();
    if (item && item->initWithNormalSprite(normal, disabled, target, selector, idleOrder)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemNormalSprite::initWithNormalSprite(Node* normal, Ref* target, SEL_MenuHandler selector,
                                                float idleOrder) {
    return initWithNormalSprite(normal, nullptr, target, selector, idleOrder);
}

bool MenuItemNormalSprite::initWithNormalSprite(Node* normal, Node* disabled, Ref* target,
                                                SEL_MenuHandler selector, float idleOrder) {
    // A callback is bound only when both target and selector are given; otherwise the item has
    // none.
    const ccMenuCallback callback =
        target && selector ? std::bind(selector, target, std::placeholders::_1) : ccMenuCallback();
    // Null for the selected image: the pressed look is kPressedScale, applied in selected().
    if (!MenuItemSprite::initWithNormalSprite(normal, nullptr, disabled, callback)) return false;
    // Children fade along with the item's opacity.
    setCascadeOpacityEnabled(true);
    startIdleAnimation(idleOrder);
    return true;
}

void MenuItemNormalSprite::startIdleAnimation(float idleOrder) {
    _idleOrder = idleOrder;
    _idleAnimation.start(this, ButtonIdleAnimation::kStyleBounce, _idleOrder);
}

void MenuItemNormalSprite::selected() {
    MenuItemSprite::selected();
    // Stopped before scaling, so a running ScaleTo cannot override the pressed scale.
    _idleAnimation.stop(this);
    setScale(kPressedScale);
}

void MenuItemNormalSprite::unselected() {
    MenuItemSprite::unselected();
    setScale(_normalScale);
    startIdleAnimation(_idleOrder);
}

void MenuItemNormalSprite::activate() {
    MenuItem::activate();
    // Runs after the callback; nothing here starts the animation again.
    _idleAnimation.stop(this);
}
