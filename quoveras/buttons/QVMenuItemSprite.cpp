/*
 * Builds and drives the game's button. Every create overload goes through createItem, which
 * allocates the item, runs one of the initWithNormalSprite overloads and autoreleases the result;
 * all of them meet in initItem, which places the images as tagged children through replaceImage. A
 * press calls selected(), which swaps the normal image for the pressed one, pauses the idle
 * animation, may start the press bounce and tells the delegate. unselected() reverses this and
 * restarts the idle animation. Outside a press, updateImagesVisibility decides what shows, and it
 * runs on each image change and each real change of the enabled state.
 */
#include "quoveras/buttons/QVMenuItemSprite.h"

#include <new>

USING_NS_CC;

namespace {

// Two-step construction: if allocation fails or init returns false, the half-built item is deleted
// rather than autoreleased and null is returned.
template <class Init> QVMenuItemSprite* createItem(Init&& init) {
    auto* item = new (std::nothrow) QVMenuItemSprite();
    if (item && init(item)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

} // namespace

QVMenuItemSprite* QVMenuItemSprite::create(Node* normal, Node* selected, Ref* target,
                                           SEL_MenuHandler selector, bool pressEffect, int idleStyle,
                                           float idleOrder) {
    return createItem([&](QVMenuItemSprite* item) {
        return item->initWithNormalSprite(normal, selected, target, selector, pressEffect, idleStyle,
                                          idleOrder);
    });
}

QVMenuItemSprite* QVMenuItemSprite::create(Node* normal, Node* selected, Ref* target,
                                           SEL_MenuHandler selector, bool pressEffect) {
    return createItem([&](QVMenuItemSprite* item) {
        return item->initWithNormalSprite(normal, selected, target, selector, pressEffect);
    });
}

QVMenuItemSprite* QVMenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                           SEL_MenuHandler selector, bool pressEffect) {
    return createItem([&](QVMenuItemSprite* item) {
        return item->initWithNormalSprite(normal, selected, disabled, target, selector, pressEffect);
    });
}

// Passes a null target and selector to the five-argument overload, with no disabled image and no
// idle animation.
QVMenuItemSprite* QVMenuItemSprite::create(Node* normal, Node* selected, bool pressEffect) {
    return create(normal, selected, nullptr, nullptr, pressEffect);
}

bool QVMenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Ref* target,
                                            SEL_MenuHandler selector, bool pressEffect, int idleStyle,
                                            float idleOrder) {
    // The idle settings are stored before initItem so that startIdleAnimation below reads them;
    // initItem's result goes unchecked because it always returns true.
    _idleOrder = idleOrder;
    _idleStyle = idleStyle;
    initItem(normal, selected, nullptr, target, selector, pressEffect);
    if (_idleOrder > 0.0f) startIdleAnimation();
    return true;
}

bool QVMenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Ref* target,
                                            SEL_MenuHandler selector, bool pressEffect) {
    return initItem(normal, selected, nullptr, target, selector, pressEffect);
}

bool QVMenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                            SEL_MenuHandler selector, bool pressEffect) {
    return initItem(normal, selected, disabled, target, selector, pressEffect);
}

bool QVMenuItemSprite::initItem(Node* normal, Node* selected, Node* disabled, Ref* target,
                                SEL_MenuHandler selector, bool pressEffect) {
    _pressEffect = pressEffect;
    // Each image setter goes through replaceImage; a null image for a slot that is already empty
    // returns there at once, so a missing selected or disabled image adds nothing.
    MenuItem::initWithTarget(target, selector);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    // The size follows the normal image so the item's bounds match it; with no normal image the
    // size stays as MenuItem left it.
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    // Cascading lets a tint or fade applied to the item reach whichever image is shown.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void QVMenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Already in that role: adding it again would take it away.
    if (image == _normalImage || image == slot) return;
    // A null image only clears the slot: nothing is added here, and the old image is removed
    // below.
    if (image) {
        addChild(image, 0, tag);
        // An image pre-scaled for the pressed look stays near the middle of the item.
        const Vec2 anchor = tag == kDisabledImageTag ? Vec2::ZERO
                                                     : Vec2((image->getScaleX() - 1.0f) / 2.0f,
                                                            (image->getScaleY() - 1.0f) / 2.0f);
        // At scale 1 the anchor is (0, 0). An image at scale 1.1 gets (0.05, 0.05), so at position
        // (0, 0) its extra size spills out to the left and bottom as well as the right and top.
        image->setAnchorPoint(anchor);
    }
    // Removed with cleanup, so actions running on the old image stop.
    if (slot) removeChild(slot, true);
    slot = image;
    // Only a new normal image resizes the item; clearing the normal image keeps the old size.
    if (tag == kNormalImageTag && _normalImage) setContentSize(_normalImage->getContentSize());
    updateImagesVisibility();
}

void QVMenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normalImage, image, kNormalImageTag);
}

void QVMenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image, kSelectedImageTag);
}

void QVMenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabledImage, image, kDisabledImageTag);
}

void QVMenuItemSprite::updateImagesVisibility() {
    // A disabled item without a disabled image keeps showing its normal image, and the selected
    // image is hidden here in every state.
    const bool showDisabled = !_enabled && _disabledImage;
    if (_normalImage) _normalImage->setVisible(!showDisabled);
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(showDisabled);
}

void QVMenuItemSprite::selected() {
    MenuItem::selected();
    // Without a normal image nothing is swapped, and the idle stop, the bounce and the delegate
    // call are all skipped too.
    if (!_normalImage) return;
    if (_disabledImage) _disabledImage->setVisible(false);
    if (_selectedImage) {
        _normalImage->setVisible(false);
        _selectedImage->setVisible(true);
    } else {
        _normalImage->setVisible(true);
    }
    if (_idleOrder > 0.0f) _idleAnimation.stop(this);
    // The selected image has just been made visible, so a bounce needs the press effect on, a
    // selected image, and no earlier bounce still running; the tag check stops fast taps from
    // stacking bounces.
    if (_pressEffect && _selectedImage && _selectedImage->isVisible() && !getActionByTag(kPressBounceTag))
        playPressBounce();
    if (_delegate) _delegate->menuItemSpriteSelected();
}

void QVMenuItemSprite::unselected() {
    MenuItem::unselected();
    // As in selected(), a missing normal image skips everything, including the idle restart and
    // the delegate call.
    if (!_normalImage) return;
    _normalImage->setVisible(true);
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(false);
    // Restarts with the order and style stored at init, so an item made without an idle order
    // stays still.
    if (_idleOrder > 0.0f) startIdleAnimation();
    if (_delegate) _delegate->menuItemSpriteUnselected();
}

void QVMenuItemSprite::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void QVMenuItemSprite::startIdleAnimation() {
    _idleAnimation.start(this, _idleStyle, _idleOrder);
}

void QVMenuItemSprite::playPressBounce() {
    // Scales the item itself, not the image, by factors of the selected image's x scale. With s =
    // 1.1 the steps run 1.012, 1.144, 1.023 and so on back to 1.1, over 2 × 0.05 + 7 × 0.08 = 0.66
    // s.
    const float s = _selectedImage->getScaleX();
    auto* bounce = Sequence::create(ScaleTo::create(0.05f, s * 0.92f), ScaleTo::create(0.05f, s * 1.04f),
                                    ScaleTo::create(0.08f, s * 0.93f), ScaleTo::create(0.08f, s * 1.02f),
                                    ScaleTo::create(0.08f, s * 0.95f), ScaleTo::create(0.08f, s * 1.02f),
                                    ScaleTo::create(0.08f, s * 0.97f), ScaleTo::create(0.08f, s),
                                    ScaleTo::create(0.08f, s), CallFunc::create([this] {
                                        // The last step drops the sequence by its tag so
                                        // selected() can start a new bounce, then sets the item's
                                        // scale to the normal image's scale, not to whatever it
                                        // was before the bounce.
                                        stopActionByTag(kPressBounceTag);
                                        if (_normalImage)
                                            setScale(_normalImage->getScaleX(), _normalImage->getScaleY());
                                    }),
                                    nullptr);
    bounce->setTag(kPressBounceTag);
    runAction(bounce);
}
