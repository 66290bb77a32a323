/*
 * Implements Menu. Construction adds the items as children in argument order with rising z, then
 * registers a swallowing one-by-one touch listener on the menu. A touch flows through
 * onTouchBegan, which picks the front-most item and enters TRACKING_TOUCH. It then passes through
 * onTouchMoved, which moves the selection, and ends in onTouchEnded or onTouchCancelled, which
 * return to WAITING. The tracked item is retained through setSelectedItem; removeChild and onExit
 * clear it. The align methods place all children centred on the origin.
 */
#include "2d/CCMenu.h"

#include "2d/ActionCreation.h"
#include "2d/CCMenuItem.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"

NS_CC_BEGIN

namespace {
// Gap in points between neighbouring items for the default alignments.
constexpr float kDefaultPadding = 5.0f;
} // namespace

Menu* Menu::create() {
    return createWithArray(Vector<MenuItem*>());
}

Menu* Menu::create(MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    Menu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

Menu* Menu::createWithItems(MenuItem* firstItem, va_list args) {
    Vector<MenuItem*> items;
    // Reading stops at the first null, so items after a null in the list are never added.
    for (MenuItem* item = firstItem; item; item = va_arg(args, MenuItem*))
        items.pushBack(item);
    return createWithArray(items);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& arrayOfItems) {
    return createAutoreleased<Menu>([&](Menu* menu) { return menu->initWithArray(arrayOfItems); });
}

Menu* Menu::createWithItem(MenuItem* item) {
    // The nullptr ends the list, so a null item gives an empty menu.
    return create(item, nullptr);
}

Menu::~Menu() {
    // Drops the hold that setSelectedItem took on a tracked item.
    CC_SAFE_RELEASE(_selectedItem);
}

bool Menu::init() {
    return initWithArray(Vector<MenuItem*>());
}

bool Menu::initWithArray(const Vector<MenuItem*>& arrayOfItems) {
    if (!Layer::init()) return false;
    // The field starts false; only a successful init enables the menu.
    _enabled = true;
    const Size winSize = _director->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(winSize.width / 2.0f, winSize.height / 2.0f);
    // Later items get higher z, so they are in front, and getItemForTouch prefers them.
    int z = 0;
    for (MenuItem* item : arrayOfItems)
        addChild(item, z++);
    setSelectedItem(nullptr);
    _state = State::WAITING;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    auto* listener = EventListenerTouchOneByOne::create();
    // A claimed touch is swallowed and reaches no listener behind the menu.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Menu::setSelectedItem(MenuItem* item) {
    // The new item is retained before the old one is released; passing the same item changes
    // nothing.
    if (item == _selectedItem) return;
    CC_SAFE_RETAIN(item);
    CC_SAFE_RELEASE(_selectedItem);
    _selectedItem = item;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Removing the tracked item drops the menu's hold before Layer removes it.
    if (child == _selectedItem) setSelectedItem(nullptr);
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // A menu leaving the scene mid-touch unselects its item and returns to WAITING, so it can take
    // touches again when it re-enters.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) _selectedItem->unselected();
        setSelectedItem(nullptr);
        _state = State::WAITING;
    }
    Layer::onExit();
}

MenuItem* Menu::getItemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    // From the last child back: the item drawn last is in front.
    for (ssize_t i = _children.size() - 1; i >= 0; --i) {
        // Children that are not MenuItems are skipped.
        auto* item = dynamic_cast<MenuItem*>(_children.at(i));
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The hit test runs in the item's own space, so its scale, rotation and position all
        // count.
        const Rect area(Vec2::ZERO, item->getContentSize());
        if (area.containsPoint(item->convertToNodeSpace(location))) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // Only one touch is tracked: a second finger during tracking is refused.
    if (_state != State::WAITING || !_visible || !_enabled) return false;
    // A hidden ancestor hides the menu on screen, so its touches are refused too.
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->getParent())
        if (!ancestor->isVisible()) return false;
    setSelectedItem(getItemForTouch(touch));
    // With no item under the finger, returning false leaves the touch unclaimed.
    if (!_selectedItem) return false;
    _state = State::TRACKING_TOUCH;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    // Only touches claimed in onTouchBegan should reach here.
    CCASSERT(_state == State::TRACKING_TOUCH, "a move of a touch the menu does not track");
    MenuItem* current = getItemForTouch(touch);
    // Staying on the same item, or staying off all items, changes nothing.
    if (current == _selectedItem) return;
    if (_selectedItem) _selectedItem->unselected();
    setSelectedItem(current);
    if (_selectedItem) _selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    CCASSERT(_state == State::TRACKING_TOUCH, "the end of a touch the menu does not track");
    // The callback may remove the menu or the item.
    retain();
    // WAITING is set before the callback, so a callback can start a new touch.
    _state = State::WAITING;
    if (MenuItem* item = _selectedItem) {
        // The item is held during its callback, and the selection is cleared first so the menu no
        // longer refers to it.
        item->retain();
        setSelectedItem(nullptr);
        item->unselected();
        item->activate();
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    // The menu stays alive while the item is unselected.
    retain();
    if (_selectedItem) _selectedItem->unselected();
    setSelectedItem(nullptr);
    _state = State::WAITING;
    release();
}

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding gives n items n-1 gaps. With heights 40 and 20 and padding 5, the total
    // is 65, so y starts at 32.5. The first centre is at 12.5 and the second at -22.5, which spans
    // 32.5 down to -32.5.
    float height = -padding;
    for (const Node* child : _children)
        height += child->getContentSize().height * child->getScaleY() + padding;
    // The first child goes at the top, and each next one below it.
    float y = height / 2.0f;
    for (Node* child : _children) {
        const float childHeight = child->getContentSize().height * child->getScaleY();
        child->setPosition(0.0f, y - childHeight / 2.0f);
        y -= childHeight + padding;
    }
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // As for the vertical case, but left to right, starting at -width/2.
    float width = -padding;
    for (const Node* child : _children)
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : _children) {
        const float childWidth = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + childWidth / 2.0f, 0.0f);
        x += childWidth + padding;
    }
}

NS_CC_END
