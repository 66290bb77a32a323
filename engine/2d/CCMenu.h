#pragma once

#include <cstdarg>

#include "2d/CCLayer.h"
#include "base/CCVector.h"

NS_CC_BEGIN

class EventListenerTouchOneByOne;
class MenuItem;

// A layer of MenuItems that tracks one touch at a time. Touch-down on an enabled, visible item
// (the front-most one under the finger) selects it and claims the touch, which then reaches no
// listener behind the menu; moving off the item unselects it (moving onto another selects that
// one); lifting the finger unselects the item under it and activates it. A touch that lands on no
// such item, or on a disabled or hidden menu, is not claimed and passes on.
// Placed by its bottom-left corner, window-sized, at the window's centre unless moved.
class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    // The list ends with nullptr.
    static Menu* create(MenuItem* item, ...) CC_REQUIRES_NULL_TERMINATION;
    static Menu* createWithArray(const Vector<MenuItem*>& arrayOfItems);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithItems(MenuItem* firstItem, va_list args);

    // The items in a column (or row) centred on the menu's origin, in the order they were added,
    // each padding apart (5 by default); sizes count with the items' scales.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    virtual bool isEnabled() const { return _enabled; }
    // A disabled menu takes no new touch; one already tracked still ends normally.
    virtual void setEnabled(bool value) { _enabled = value; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

    ~Menu() override;
    bool init() override;
    bool initWithArray(const Vector<MenuItem*>& arrayOfItems);

protected:
    // The front-most enabled, visible item under the touch, or null.
    MenuItem* getItemForTouch(Touch* touch);
    // The tracked item is held, so it survives being removed mid-touch.
    void setSelectedItem(MenuItem* item);

    bool _enabled = false;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;
};

NS_CC_END
