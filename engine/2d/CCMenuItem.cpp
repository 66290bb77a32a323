/*
 * Implements the menu items that Menu drives through selected, unselected and activate. MenuItem
 * holds the enabled and selected flags and a callback, and target/selector pairs are bound into
 * that callback. MenuItemLabel zooms its label while selected and recolours it when disabled.
 * MenuItemSprite shows one of up to three child images. MenuItemToggle shows one sub item at a
 * time and steps to the next on each activation before calling its callback.
 */
#include "2d/CCMenuItem.h"

#include <climits>

#include "2d/ActionCreation.h"
#include "2d/CCActionInterval.h"

NS_CC_BEGIN

namespace {

// Child tags marking each image's role in a MenuItemSprite.
constexpr int kNormalTag = 1;
constexpr int kSelectedTag = 2;
constexpr int kDisabledTag = 3;
// Marks the label's zoom action, so selected and unselected find and replace only that action.
constexpr int kZoomActionTag = static_cast<int>(0xc0c05002u);

// Reading stops at the first null pointer.
Vector<MenuItem*> collectItems(MenuItem* first, va_list args) {
    Vector<MenuItem*> items;
    for (MenuItem* item = first; item; item = va_arg(args, MenuItem*))
        items.pushBack(item);
    return items;
}

} // namespace

// ---- MenuItem ----

MenuItem* MenuItem::create() {
    return create(ccMenuCallback());
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    return create(bindSelector(target, selector));
}

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    return createAutoreleased<MenuItem>([&](MenuItem* item) { return item->initWithCallback(callback); });
}

ccMenuCallback MenuItem::bindSelector(Ref* target, SEL_MenuHandler selector) {
    // A missing target or selector gives an empty callback, which activate skips.
    if (!target || !selector) return {};
    // The target becomes the receiver, and the item is passed as the handler's argument.
    return std::bind(selector, target, std::placeholders::_1);
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    return initWithCallback(bindSelector(target, selector));
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    setCallback(bindSelector(target, selector));
}

// The rect is in the parent's space, found from position minus the anchor offset. Position
// (100,50), size 40x20 and anchor 0.5 give (80,40,40,20). Scale is not counted.
Rect MenuItem::rect() const {
    return {_position.x - _contentSize.width * _anchorPoint.x,
            _position.y - _contentSize.height * _anchorPoint.y, _contentSize.width, _contentSize.height};
}

void MenuItem::activate() {
    // A disabled item, or one without a callback, does nothing.
    if (_enabled && _callback) _callback(this);
}

void MenuItem::selected() {
    _selected = true;
}

void MenuItem::unselected() {
    _selected = false;
}

void MenuItem::setEnabled(bool value) {
    _enabled = value;
}

// ---- MenuItemLabel ----

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback) {
    return createAutoreleased<MenuItemLabel>(
        [&](MenuItemLabel* item) { return item->initWithLabel(label, callback); });
}

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector) {
    return create(label, bindSelector(target, selector));
}

MenuItemLabel* MenuItemLabel::create(Node* label) {
    return create(label, ccMenuCallback());
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback) {
    MenuItem::initWithCallback(callback);
    _originalScale = 1.0f;
    _colorBackup = Color3B::WHITE;
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    // The new label is added before the old one is removed. Its content size is copied once here,
    // so later changes in the label's size do not resize the item.
    if (label) {
        label->setAnchorPoint(Vec2(0.0f, 0.0f));
        setContentSize(label->getContentSize());
        addChild(label);
    }
    // A null label removes the old one and leaves the content size as it was.
    if (_label) removeChild(_label, true);
    _label = label;
}

void MenuItemLabel::activate() {
    if (!_enabled) return;
    // The zoom stops and the scale is restored before the callback, so the callback sees the
    // unzoomed item.
    stopAllActions();
    setScale(_originalScale);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!_enabled) return;
    MenuItem::selected();
    // A zoom still running started from the scale before it.
    if (Action* zoom = getActionByTag(kZoomActionTag))
        stopAction(zoom);
    else
        _originalScale = getScale();
    // Scale 1 zooms to 1.2 over 0.1 seconds.
    Action* zoomIn = ScaleTo::create(0.1f, _originalScale * 1.2f);
    zoomIn->setTag(kZoomActionTag);
    runAction(zoomIn);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    MenuItem::unselected();
    // The zoom back runs under the same tag, so a quick reselect stops it and keeps
    // _originalScale.
    stopActionByTag(kZoomActionTag);
    Action* zoomOut = ScaleTo::create(0.1f, _originalScale);
    zoomOut->setTag(kZoomActionTag);
    runAction(zoomOut);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Only a real change swaps colours. Disabling saves the current colour and enabling restores
    // it, so disabling twice does not overwrite the saved colour.
    if (_enabled != enabled) {
        if (!enabled) {
            _colorBackup = getColor();
            setColor(_disabledColor);
        } else {
            setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, ccMenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Ref* target,
                                       SEL_MenuHandler selector) {
    return create(normalSprite, selectedSprite, nullptr, bindSelector(target, selector));
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       Ref* target, SEL_MenuHandler selector) {
    return create(normalSprite, selectedSprite, disabledSprite, bindSelector(target, selector));
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite,
                                       const ccMenuCallback& callback) {
    return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const ccMenuCallback& callback) {
    return createAutoreleased<MenuItemSprite>([&](MenuItemSprite* item) {
        return item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback);
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const ccMenuCallback& callback) {
    MenuItem::initWithCallback(callback);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image) {
        // The new image is added before the old one is removed. The role tag marks it, and anchor
        // (0,0) fills the item from its bottom-left corner.
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2(0.0f, 0.0f));
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    // Setting the current normal image again does nothing.
    if (image == _normalImage) return;
    replaceImage(_normalImage, image, kNormalTag);
    // The item's content size follows the normal image.
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (image == _normalImage) return;
    replaceImage(_selectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (image == _normalImage) return;
    replaceImage(_disabledImage, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    // Without a normal image, only the selected flag changes.
    if (!_normalImage) return;
    if (_disabledImage) _disabledImage->setVisible(false);
    // Without a selected image, the normal image stays shown while the item is selected.
    if (_selectedImage) {
        _normalImage->setVisible(false);
        _selectedImage->setVisible(true);
    } else {
        _normalImage->setVisible(true);
    }
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    if (!_normalImage) return;
    _normalImage->setVisible(true);
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(false);
}

void MenuItemSprite::setEnabled(bool enabled) {
    // Only a real change refreshes the images.
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Disabled without a disabled image, the item looks normal.
    const bool showDisabled = !_enabled && _disabledImage;
    if (_normalImage) _normalImage->setVisible(!showDisabled);
    // The selected image is hidden whenever visibility is recomputed; only selected() shows it.
    if (_selectedImage) _selectedImage->setVisible(false);
    if (_disabledImage) _disabledImage->setVisible(showDisabled);
}

// ---- MenuItemToggle ----

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback,
                                                   const Vector<MenuItem*>& menuItems) {
    return createAutoreleased<MenuItemToggle>(
        [&](MenuItemToggle* toggle) { return toggle->initWithCallback(callback, menuItems); });
}

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback, MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    // The list is collected before va_end, while the arguments are still readable.
    const Vector<MenuItem*> items = collectItems(item, args);
    va_end(args);
    return createWithCallback(callback, items);
}

MenuItemToggle* MenuItemToggle::createWithTarget(Ref* target, SEL_MenuHandler selector,
                                                 const Vector<MenuItem*>& menuItems) {
    return createWithCallback(bindSelector(target, selector), menuItems);
}

MenuItemToggle* MenuItemToggle::createWithTarget(Ref* target, SEL_MenuHandler selector, MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    const Vector<MenuItem*> items = collectItems(item, args);
    va_end(args);
    return createWithTarget(target, selector, items);
}

MenuItemToggle* MenuItemToggle::create() {
    return createWithCallback(ccMenuCallback(), Vector<MenuItem*>());
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    Vector<MenuItem*> items;
    // A null item gives a toggle with no sub items.
    if (item) items.pushBack(item);
    return createWithCallback(ccMenuCallback(), items);
}

bool MenuItemToggle::initWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems) {
    MenuItem::initWithCallback(callback);
    _subItems = menuItems;
    _selectedItem = nullptr;
    // UINT_MAX differs from 0, so setSelectedIndex(0) is not skipped as a repeat; with no sub
    // items it stays UINT_MAX.
    _selectedIndex = UINT_MAX;
    setSelectedIndex(0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    _subItems.pushBack(item);
}

MenuItem* MenuItemToggle::getSelectedItem() {
    return _subItems.at(_selectedIndex);
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    // The same index, or an empty list, returns without changes.
    if (index == _selectedIndex || _subItems.empty()) return;
    _selectedIndex = index;
    // The item leaving keeps its actions; it is only out of the tree.
    if (_selectedItem) _selectedItem->removeFromParentAndCleanup(false);
    _selectedItem = _subItems.at(_selectedIndex);
    addChild(_selectedItem);
    const Size size = _selectedItem->getContentSize();
    // The toggle takes the shown item's size and centres it. With an 80x30 item, the item goes to
    // (40,15), matching MenuItem's centred anchor.
    setContentSize(size);
    _selectedItem->setPosition(size.width / 2.0f, size.height / 2.0f);
}

void MenuItemToggle::activate() {
    if (_enabled && !_subItems.empty())
        setSelectedIndex((_selectedIndex + 1) % static_cast<unsigned int>(_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // The shown sub item follows the selection, so its own look changes.
    _subItems.at(_selectedIndex)->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    _subItems.at(_selectedIndex)->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    // Every sub item is set, so hidden ones match when they are shown.
    for (MenuItem* item : _subItems)
        item->setEnabled(enabled);
}

void MenuItemToggle::cleanup() {
    // Every sub item is cleaned up, including those outside the tree, since only the shown one is
    // a child.
    for (MenuItem* item : _subItems)
        item->cleanup();
    MenuItem::cleanup();
}

NS_CC_END
