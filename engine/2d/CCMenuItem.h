#pragma once

#include <cstdarg>
#include <functional>

#include "2d/CCNode.h"
#include "base/CCVector.h"

NS_CC_BEGIN

using ccMenuCallback = std::function<void(Ref*)>;

// Something a Menu can press. The Menu calls selected on touch-down over the item, unselected when
// the touch leaves it or ends, and activate (the callback, with the item as sender) when a touch
// that went down on it ends on it. A disabled item is not touched and does not call back.
// Anchor (0.5, 0.5); the touch area is the content size.
class MenuItem : public Node {
public:
    static MenuItem* create();
    // The selector bound to the target (not retained).
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    static MenuItem* create(const ccMenuCallback& callback);

    // The item's rectangle in its parent's space.
    Rect rect() const;
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool value);
    virtual bool isSelected() const { return _selected; }
    void setCallback(const ccMenuCallback& callback) { _callback = callback; }
    void setTarget(Ref* target, SEL_MenuHandler selector);

    bool initWithCallback(const ccMenuCallback& callback);
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);

protected:
    static ccMenuCallback bindSelector(Ref* target, SEL_MenuHandler selector);

    bool _selected = false;
    bool _enabled = false;
    ccMenuCallback _callback;
};

// An item showing a label (any node); pressed it grows to 1.2 times its scale in 0.1 s and shrinks
// back when released; disabled it takes the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback);
    static MenuItemLabel* create(Node* label, Ref* target, SEL_MenuHandler selector);
    static MenuItemLabel* create(Node* label);

    const Color3B& getDisabledColor() const { return _disabledColor; }
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    Node* getLabel() const { return _label; }
    void setLabel(Node* label);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    bool initWithLabel(Node* label, const ccMenuCallback& callback);

protected:
    Color3B _colorBackup = Color3B::WHITE;
    float _originalScale = 1.0f;
    Color3B _disabledColor{126, 126, 126};
    Node* _label = nullptr;
};

// An item made of images (any nodes): the normal image, shown while pressed the selected image
// when there is one, shown while disabled the disabled image when there is one. The images are
// children with the tags 1 (normal), 2 (selected) and 3 (disabled), anchored at (0, 0); the item
// takes the normal image's size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const ccMenuCallback& callback);

    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }
    // An image equal to the normal image is ignored; the one it replaces is removed with cleanup.
    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const ccMenuCallback& callback);

protected:
    virtual void updateImagesVisibility();

    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;

private:
    void replaceImage(Node*& slot, Node* image, int tag);
};

// An item that switches between sub-items, one shown at a time. Each activation first moves to the
// next sub-item (wrapping round), then calls back: the callback sees the new selected index.
// Press and release go to the shown sub-item.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback,
                                              const Vector<MenuItem*>& menuItems);
    // The list ends with nullptr.
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, MenuItem* item,
                                              ...) CC_REQUIRES_NULL_TERMINATION;
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector,
                                            const Vector<MenuItem*>& menuItems);
    // The list ends with nullptr.
    static MenuItemToggle* createWithTarget(Ref* target, SEL_MenuHandler selector, MenuItem* item,
                                            ...) CC_REQUIRES_NULL_TERMINATION;
    static MenuItemToggle* create();
    static MenuItemToggle* create(MenuItem* item);

    void addSubItem(MenuItem* item);
    MenuItem* getSelectedItem();
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(unsigned int index);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    Vector<MenuItem*>& getSubItems() { return _subItems; }
    void setSubItems(const Vector<MenuItem*>& items) { _subItems = items; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // The sub-items not shown are not children; they are cleaned up too.
    void cleanup() override;

    bool initWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& menuItems);

protected:
    unsigned int _selectedIndex = 0;
    MenuItem* _selectedItem = nullptr;
    Vector<MenuItem*> _subItems;
};

NS_CC_END
