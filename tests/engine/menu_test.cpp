/*
 * Drives menus with synthetic touches through the view and checks which items are selected,
 * unselected and activated, and in what order. LoggingItem writes each of these into the fixture's
 * log, so a test compares the whole sequence at once. The fixture places menus at the origin,
 * turns world points into window pixels for the view's touch handlers and can add a swallowing
 * listener that logs what it takes. Later tests cover the sprite, toggle and label items and the
 * menu's alignment.
 */
#include "action_fixture.h"

USING_NS_CC;

namespace {

// An item 100 x 100 that writes its presses into a log.
class LoggingItem : public MenuItem {
public:
    static LoggingItem* create(const std::string& name, std::vector<std::string>* log) {
        auto* item = new LoggingItem();
        // Name and log are captured by value; activation is logged by this callback, after
        // unselected in a normal tap.
        item->initWithCallback([log, name](Ref*) { log->push_back("activate " + name); });
        item->setContentSize(Size(100, 100));
        item->_name = name;
        item->_log = log;
        // Autoreleased like the engine's create functions, so the menu that adds it keeps it
        // alive.
        item->autorelease();
        return item;
    }
    void selected() override {
        // The entry is logged before the base runs its own selection.
        _log->push_back("selected " + _name);
        MenuItem::selected();
    }
    void unselected() override {
        _log->push_back("unselected " + _name);
        MenuItem::unselected();
    }

private:
    std::string _name;
    std::vector<std::string>* _log = nullptr;
};

using Log = std::vector<std::string>;

} // namespace

// Menus are placed at (0, 0) so their items' positions are world points. The window is 480 x 800,
// the same size as the design, so a world point (x, y) is the window pixel (x, 800 - y).
class MenuTest : public ActionTest {
protected:
    Menu* addMenu(Node* parent, int z, const std::vector<MenuItem*>& items) {
        auto* menu = Menu::create();
        menu->setPosition(Vec2::ZERO);
        for (MenuItem* item : items)
            menu->addChild(item);
        parent->addChild(menu, z);
        return menu;
    }

    void touch(void (GLView::*phase)(int, intptr_t[], float[], float[]), const Vec2& world) {
        // Every call uses id 1, so press, move and release belong to the same finger; phase picks
        // the view's begin, move or end handler.
        intptr_t id = 1;
        float x = world.x, y = 800.0f - world.y;
        (view->*phase)(1, &id, &x, &y);
    }
    void press(const Vec2& at) { touch(&GLView::handleTouchesBegin, at); }
    void moveTo(const Vec2& at) { touch(&GLView::handleTouchesMove, at); }
    void release(const Vec2& at) { touch(&GLView::handleTouchesEnd, at); }
    void tap(const Vec2& at) {
        press(at);
        release(at);
    }

    // A listener on `node` that logs and claims every touch it is offered.
    void addClaimingListener(Node* node, const std::string& name) {
        auto* listener = EventListenerTouchOneByOne::create();
        // Once this listener claims a touch, listeners below it don't get it.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back("began " + name);
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
};

TEST_F(MenuTest, PressAndReleaseInsideActivatesOnce) {
    auto* item = LoggingItem::create("play", &log);
    item->setPosition(100, 100);
    addMenu(scene, 0, {item});
    // The item's 100 x 100 box is centred on (100, 100), covering 50 to 150 on each axis, so both
    // points here are inside.
    press(Vec2(120, 130));
    EXPECT_TRUE(item->isSelected());
    moveTo(Vec2(110, 90));
    release(Vec2(110, 90));
    EXPECT_EQ(log, (Log{"selected play", "unselected play", "activate play"}));
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, LeavingTheItemCancelsThePress) {
    auto* item = LoggingItem::create("play", &log);
    item->setPosition(100, 100);
    addMenu(scene, 0, {item});
    press(Vec2(100, 100));
    // Leaving unselects at once; a release outside then activates nothing.
    moveTo(Vec2(300, 300));
    release(Vec2(300, 300));
    EXPECT_EQ(log, (Log{"selected play", "unselected play"}));

    // Coming back onto it before lifting the finger presses it again.
    log.clear();
    press(Vec2(100, 100));
    moveTo(Vec2(300, 300));
    // Moving back selects it again, so the release activates it.
    moveTo(Vec2(100, 100));
    release(Vec2(100, 100));
    EXPECT_EQ(log,
              (Log{"selected play", "unselected play", "selected play", "unselected play", "activate play"}));
}

TEST_F(MenuTest, ADisabledItemGetsNothingAndTheTouchPassesOn) {
    auto* behind = Layer::create();
    scene->addChild(behind, 0);
    addClaimingListener(behind, "behind");
    auto* item = LoggingItem::create("locked", &log);
    item->setPosition(100, 100);
    item->setEnabled(false);
    Menu* menu = addMenu(scene, 1, {item});
    // The disabled item isn't selected and the menu doesn't claim, so the listener behind gets the
    // touch.
    tap(Vec2(100, 100));
    EXPECT_EQ(log, (Log{"began behind"}));

    // The same for an enabled item in a disabled menu, or a touch beside the item.
    log.clear();
    item->setEnabled(true);
    menu->setEnabled(false);
    tap(Vec2(100, 100));
    menu->setEnabled(true);
    // (300, 100) is outside the item's 50 to 150 box.
    tap(Vec2(300, 100));
    EXPECT_EQ(log, (Log{"began behind", "began behind"}));
}

TEST_F(MenuTest, TheFrontMenuTakesTheTouch) {
    auto* backItem = LoggingItem::create("back", &log);
    backItem->setPosition(100, 100);
    auto* frontItem = LoggingItem::create("front", &log);
    frontItem->setPosition(120, 120);
    // Added first but drawn above: the z-order decides.
    addMenu(scene, 2, {frontItem});
    addMenu(scene, 1, {backItem});
    // (110, 110) is in both boxes, front covering 70 to 170 and back 50 to 150; (60, 60) is only
    // in the back one.
    tap(Vec2(110, 110));
    EXPECT_EQ(log, (Log{"selected front", "unselected front", "activate front"}));
    log.clear();
    tap(Vec2(60, 60));
    EXPECT_EQ(log, (Log{"selected back", "unselected back", "activate back"}));
}

TEST_F(MenuTest, ADialogsOwnMenuGetsTheTouchBeforeTheDialogsSwallowingListener) {
    // Beneath the dialog, a menu of the screen.
    auto* screenItem = LoggingItem::create("screen", &log);
    screenItem->setPosition(300, 300);
    addMenu(scene, 0, {screenItem});
    // The dialog: a layer that swallows every touch, its menu a child drawn above it.
    auto* dialog = Layer::create();
    scene->addChild(dialog, 100);
    addClaimingListener(dialog, "dialog");
    auto* okItem = LoggingItem::create("ok", &log);
    okItem->setPosition(100, 100);
    // The menu is a child of the dialog, drawn above it, so with scene graph priority it is
    // offered the touch before the dialog's listener.
    addMenu(dialog, 2, {okItem});

    tap(Vec2(100, 100));
    EXPECT_EQ(log, (Log{"selected ok", "unselected ok", "activate ok"}));
    log.clear();
    // The screen's item is beneath the dialog, whose listener swallows the touch.
    tap(Vec2(300, 300));
    EXPECT_EQ(log, (Log{"began dialog"}));
}

TEST_F(MenuTest, OneTouchAtATime) {
    auto* a = LoggingItem::create("a", &log);
    a->setPosition(100, 100);
    auto* b = LoggingItem::create("b", &log);
    b->setPosition(300, 100);
    addMenu(scene, 0, {a, b});
    press(Vec2(100, 100));
    // A second finger, id 2, lands at window (300, 700), which is world (300, 100) on b, while a
    // is still held; the menu ignores it.
    intptr_t second = 2;
    float x = 300, y = 700;
    view->handleTouchesBegin(1, &second, &x, &y);
    view->handleTouchesEnd(1, &second, &x, &y);
    release(Vec2(100, 100));
    EXPECT_EQ(log, (Log{"selected a", "unselected a", "activate a"}));
}

TEST_F(MenuTest, AnItemMayRemoveItselfOrItsMenuInItsCallback) {
    Menu* menu = addMenu(scene, 0, {});
    // The sender is the item itself, so it leaves its own menu from inside its callback.
    auto* item = MenuItem::create([](Ref* sender) { static_cast<Node*>(sender)->removeFromParent(); });
    item->setContentSize(Size(100, 100));
    item->setPosition(100, 100);
    menu->addChild(item);
    auto* closer = MenuItem::create([menu](Ref*) { menu->removeFromParent(); });
    closer->setContentSize(Size(100, 100));
    closer->setPosition(300, 100);
    menu->addChild(closer);
    tap(Vec2(100, 100));
    // Only the closer is left.
    EXPECT_EQ(menu->getChildrenCount(), 1);
    tap(Vec2(300, 100));
    // The menu was the scene's only child.
    EXPECT_EQ(scene->getChildrenCount(), 0);
    // Runs a frame after both removals.
    step(1);
}

TEST_F(MenuTest, MenuItemSpriteShowsTheImageOfItsState) {
    auto image = [] {
        auto* node = Node::create();
        node->setContentSize(Size(80, 40));
        return node;
    };
    Node* normal = image();
    Node* pressed = image();
    Node* disabled = image();
    std::vector<std::string> calls;
    auto* item = MenuItemSprite::create(normal, pressed, disabled, [&](Ref*) { calls.push_back("tap"); });
    item->setPosition(100, 100);
    addMenu(scene, 0, {item});
    // The item takes the normal image's size.
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    // The item tags its images 1, 2 and 3 by state.
    EXPECT_EQ(normal->getTag(), 1);
    EXPECT_EQ(pressed->getTag(), 2);
    EXPECT_EQ(disabled->getTag(), 3);

    auto shown = [&] {
        return std::vector<bool>{normal->isVisible(), pressed->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    press(Vec2(100, 100));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    release(Vec2(100, 100));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(calls, std::vector<std::string>{"tap"});
    item->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // Without a disabled image a disabled item looks normal.
    item->setDisabledImage(nullptr);
    // Dropping the disabled image detaches it from the item.
    EXPECT_EQ(disabled->getParent(), nullptr);
    EXPECT_EQ(std::vector<bool>({normal->isVisible(), pressed->isVisible()}),
              (std::vector<bool>{true, false}));
}

TEST_F(MenuTest, MenuItemToggleHasMovedOnWhenItsCallbackRuns) {
    auto* on = LoggingItem::create("on", &log);
    auto* off = LoggingItem::create("off", &log);
    std::vector<unsigned int> seen;
    MenuItemToggle* toggle = nullptr;
    // toggle is captured by reference since it is only set once createWithCallback returns.
    toggle = MenuItemToggle::createWithCallback([&](Ref*) { seen.push_back(toggle->getSelectedIndex()); }, on,
                                                off, nullptr);
    toggle->setPosition(100, 100);
    addMenu(scene, 0, {toggle});
    EXPECT_EQ(toggle->getSelectedItem(), on);
    // Only the shown subitem is a child; once the second tap switches back, off is no longer one.
    EXPECT_EQ(on->getParent(), toggle);
    tap(Vec2(100, 100));
    tap(Vec2(100, 100));
    // The callback sees the index already moved on: 1 after the first tap, 0 after the second.
    EXPECT_EQ(seen, (std::vector<unsigned int>{1, 0}));
    // Selection goes to the subitem shown when the press began.
    EXPECT_EQ(log, (Log{"selected on", "unselected on", "selected off", "unselected off"}));
    EXPECT_EQ(off->getParent(), nullptr);
    toggle->setEnabled(false);
    // Disabling the toggle disables its subitems too, even off, which is no longer a child.
    EXPECT_FALSE(off->isEnabled());
}

TEST_F(MenuTest, AlignItemsCentresThemOnTheMenu) {
    auto* a = LoggingItem::create("a", &log);
    auto* b = LoggingItem::create("b", &log);
    b->setScale(0.5f);
    auto* menu = addMenu(scene, 0, {a, b});
    menu->alignItemsVertically();
    // Heights 100 and 50 with 5 between: 155 in all, from 77.5 down.
    EXPECT_EQ(a->getPosition(), Vec2(0, 27.5f));
    EXPECT_EQ(b->getPosition(), Vec2(0, -52.5f));
    // Widths 100 and 50 with padding 10 make 160, starting at -80: a's centre is -80 + 50 = -30,
    // and b's is -80 + 110 + 25 = 55.
    menu->alignItemsHorizontallyWithPadding(10);
    EXPECT_EQ(a->getPosition(), Vec2(-30, 0));
    EXPECT_EQ(b->getPosition(), Vec2(55, 0));
}

TEST_F(MenuTest, MenuItemLabelZoomsWhilePressed) {
    auto* label = Node::create();
    label->setContentSize(Size(60, 20));
    std::vector<std::string> calls;
    auto* item = MenuItemLabel::create(label, [&](Ref*) { calls.push_back("tap"); });
    item->setPosition(100, 100);
    addMenu(scene, 0, {item});
    press(Vec2(100, 100));
    step(2);
    // The zoom runs over time; after two steps it has reached 1.2.
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    release(Vec2(100, 100));
    // Release puts the scale back to 1 at once, with no step run.
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"tap"});
    item->setEnabled(false);
    // A disabled label item turns grey (126, 126, 126), and enabling it again turns it white.
    EXPECT_EQ(item->getColor(), Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(item->getColor(), Color3B::WHITE);
}
