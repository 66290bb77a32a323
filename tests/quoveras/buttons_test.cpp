/*
 * Checks menu buttons: which of a QVMenuItemSprite's normal, pressed and disabled images is shown,
 * how the images sit as tagged children, the press bounce, the idle animations of both
 * QVMenuItemSprite and MenuItemNormalSprite, touches through a Menu, delegate calls, and use
 * inside a MenuItemToggle. The Buttons fixture runs a scene whose clock returns a fixed 0.01 s a
 * frame and places each item at (240, 400). start and elapse step whole frames and touch feeds
 * window touches, so every timing in these tests is a count of frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine/engine_fixture.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/buttons/QVMenuItemSprite.h"

USING_NS_CC;

namespace {

using Log = std::vector<std::string>;

class RecordingDelegate : public QVMenuItemSpriteDelegte {
public:
    // The log keeps the order of calls, so a test can tell a press from a release.
    void menuItemSpriteSelected() override { log.push_back("selected"); }
    void menuItemSpriteUnselected() override { log.push_back("unselected"); }
    Log log;
};

// A target for menu selectors that counts its calls.
class Tapped : public Ref {
public:
    // The Ref* parameter matches what menu_selector needs, so a menu item can call it.
    void onTap(Ref*) { ++taps; }
    int taps = 0;
};

// Buttons on a running scene, stepped 1/100 s a frame. The window is 480 x 800 like the design,
// so a world point (x, y) is the window pixel (x, 800 - y).
class Buttons : public EngineTest {
protected:
    static constexpr float kFrame = 0.01f;

    void SetUp() override {
        EngineTest::SetUp();
        // Each frame advances exactly one kFrame, so elapse can turn seconds into a count of
        // frames.
        director->setClock([] { return kFrame; });
        scene = runScene();
    }

    // Every image has a content size of 100 x 60; the scale given here is what the item reads from
    // the image, such as 0.93 for a pressed image.
    static Node* image(float scale = 1.0f) {
        auto* node = Node::create();
        node->setContentSize(Size(100, 60));
        node->setScale(scale);
        return node;
    }
    // A template, so both button classes come back with their own type after being placed.
    template <class Item> Item* onStage(Item* item) {
        item->setPosition(240, 400);
        scene->addChild(item);
        return item;
    }
    // Actions run in the frame after they start, first with no time passed: start() runs that
    // frame, elapse() the time after it.
    void start() { runFrames(1); }
    // Adding 0.5 before truncation rounds to the nearest frame, so 0.6 s gives 60 frames even if
    // 0.6 / 0.01 comes out just under 60 in float.
    void elapse(float seconds) { runFrames(static_cast<int>(seconds / kFrame + 0.5f)); }
    static ssize_t actionsOn(Node* node) { return node->getNumberOfRunningActions(); }

    // phase is one of GLView's touch handlers; the y axis is flipped for the window, so world (10,
    // 10) becomes window (10, 790), and the touch always has id 1.
    void touch(void (GLView::*phase)(int, intptr_t[], float[], float[]), const Vec2& world) {
        intptr_t id = 1;
        float x = world.x, y = 800.0f - world.y;
        (view->*phase)(1, &id, &x, &y);
    }

    Scene* scene = nullptr;
};

} // namespace

TEST_F(Buttons, ImagesShowByState) {
    enum State { kNormal, kPressed, kDisabled };
    struct Case {
        bool withSelected, withDisabled;
        State state;
        bool normal, selected, disabled;
    } cases[] = {
        {true, true, kNormal, true, false, false},    {true, true, kPressed, false, true, false},
        {true, true, kDisabled, false, false, true},  {false, true, kPressed, true, false, false},
        {false, true, kDisabled, false, false, true}, {true, false, kDisabled, true, false, false},
        {false, false, kPressed, true, false, false}, {false, false, kDisabled, true, false, false},
    };
    // Each case gives which optional images exist, the state to put the item in, and which images
    // should then show; with the pressed or disabled image missing, the normal image stays shown
    // in that state.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withSelected << c.withDisabled << c.state);
        Node* normal = image();
        Node* selected = c.withSelected ? image(0.93f) : nullptr;
        Node* disabled = c.withDisabled ? image() : nullptr;
        // No target or selector, and no press effect, so only image visibility changes.
        auto* item = QVMenuItemSprite::create(normal, selected, disabled, nullptr, nullptr, false);
        if (c.state == kPressed) item->selected();
        if (c.state == kDisabled) item->setEnabled(false);
        // An absent image counts as hidden.
        auto shown = [](Node* image) { return image && image->isVisible(); };
        EXPECT_EQ(shown(normal), c.normal);
        EXPECT_EQ(shown(selected), c.selected);
        EXPECT_EQ(shown(disabled), c.disabled);
        // Going back to enabled and released must always leave only the normal image shown,
        // whatever the state was.
        item->setEnabled(true);
        item->unselected();
        EXPECT_TRUE(shown(normal));
        EXPECT_FALSE(shown(selected));
        EXPECT_FALSE(shown(disabled));
    }
}

TEST_F(Buttons, ImagesAreTaggedChildrenAnchoredByTheirScale) {
    Node* normal = image();
    Node* pressed = image(0.93f);
    Node* disabled = image(0.5f);
    auto* item = QVMenuItemSprite::create(normal, pressed, disabled, nullptr, nullptr, false);
    EXPECT_EQ(item->getChildByTag(QVMenuItemSprite::kNormalImageTag), normal);
    EXPECT_EQ(item->getChildByTag(QVMenuItemSprite::kSelectedImageTag), pressed);
    EXPECT_EQ(item->getChildByTag(QVMenuItemSprite::kDisabledImageTag), disabled);
    // The item's size is the normal image's content size; no image's scale enters it.
    EXPECT_EQ(item->getContentSize(), Size(100, 60));
    EXPECT_EQ(normal->getAnchorPoint(), Vec2::ZERO);
    // The test expects the pressed image, scaled 0.93, to be anchored at (0.93 - 1) / 2 = -0.035
    // on each axis, while the disabled image at 0.5 keeps the zero anchor.
    EXPECT_NEAR(pressed->getAnchorPoint().x, -0.035f, 1e-6f);
    EXPECT_NEAR(pressed->getAnchorPoint().y, -0.035f, 1e-6f);
    EXPECT_EQ(disabled->getAnchorPoint(), Vec2::ZERO);

    // Replacing an image removes the old one; the normal image also gives the size.
    Node* larger = image();
    larger->setContentSize(Size(140, 70));
    item->setNormalImage(larger);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->getNormalImage(), larger);
    EXPECT_EQ(item->getContentSize(), Size(140, 70));

    // The normal image, or the image already in the role, is not taken again.
    item->setSelectedImage(larger);
    item->setDisabledImage(disabled);
    EXPECT_EQ(item->getSelectedImage(), pressed);
    EXPECT_EQ(disabled->getParent(), item);
    // nullptr removes the disabled image, leaving the normal and pressed images as the item's two
    // children.
    item->setDisabledImage(nullptr);
    EXPECT_EQ(disabled->getParent(), nullptr);
    EXPECT_EQ(item->getChildrenCount(), 2);
}

TEST_F(Buttons, PressBounceRunsOnceAndEndsAtTheNormalScale) {
    // The effect flag is on and a pressed image exists, the two things the press bounce needs.
    auto* item = onStage(QVMenuItemSprite::create(image(), image(0.93f), nullptr, nullptr, true));
    item->selected();
    // The bounce is created as soon as the item is pressed, before any frame has run.
    ASSERT_NE(item->getActionByTag(QVMenuItemSprite::kPressBounceTag), nullptr);
    start();
    elapse(0.05f);
    // After 5 frames the test expects 0.93 times 0.92, a scale taken relative to the pressed
    // image's 0.93.
    EXPECT_NEAR(item->getScale(), 0.93f * 0.92f, 0.002f);

    // Pressed again while it runs: still one bounce.
    item->unselected();
    item->selected();
    // A release and a new press while the bounce runs do not add a second action.
    EXPECT_EQ(actionsOn(item), 1);
    elapse(0.05f);
    EXPECT_NEAR(item->getScale(), 0.93f * 1.04f, 0.002f) << "the first bounce goes on";

    // By now 0.7 s have passed since the first press; the bounce has ended and the item is back at
    // scale 1 exactly.
    elapse(0.6f);
    EXPECT_EQ(actionsOn(item), 0);
    EXPECT_EQ(item->getScale(), 1.0f);
}

TEST_F(Buttons, NoPressBounceWithoutPressedImageOrEffect) {
    auto* plain = onStage(QVMenuItemSprite::create(image(), nullptr, nullptr, nullptr, true));
    auto* quiet = onStage(QVMenuItemSprite::create(image(), image(0.93f), nullptr, nullptr, false));
    // plain has no pressed image and quiet has the effect off; either one alone is enough to stop
    // the bounce.
    for (QVMenuItemSprite* item : {plain, quiet}) {
        item->selected();
        EXPECT_EQ(actionsOn(item), 0);
    }
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

// Bounce (style 1): a pause of 0.15 s + 0.05 s per order after the first, then 0.6 s of squash and
// stretch, again and again. Breathe (any other style): down to 0.9 and back in 0.8 s, no pause.
TEST_F(Buttons, IdleAnimationsStartAfterTheirPauseAndRepeat) {
    // pause is 0.15 s plus 0.05 s for each order after the first, so order 3 gives 0.25 s, and
    // cycle is the pause plus 0.6 s, so 0.85 s.
    struct Case {
        const char* name;
        std::function<MenuItem*()> make;
        float pause, cycle;
    } cases[] = {
        {"bounce order 1",
         [] { return QVMenuItemSprite::create(image(), nullptr, nullptr, nullptr, false, 1, 1); }, 0.15f,
         0.75f},
        {"bounce order 3",
         [] { return QVMenuItemSprite::create(image(), nullptr, nullptr, nullptr, false, 1, 3); }, 0.25f,
         0.85f},
        {"normal order 1", [] { return MenuItemNormalSprite::create(image(), 1); }, 0.15f, 0.75f},
        {"normal order 3", [] { return MenuItemNormalSprite::create(image(), 3); }, 0.25f, 0.85f},
        {"breathe", [] { return QVMenuItemSprite::create(image(), nullptr, nullptr, nullptr, false, 2, 2); },
         0.0f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuItem* item = onStage(c.make());
        // The idle action begins in this frame with no time passed; elapse counts from here.
        start();
        if (c.pause > 0.0f) {
            // 0.02 s before the pause ends the item must still be at scale 1, and 0.03 s after it
            // has to be above 1.
            elapse(c.pause - 0.02f);
            EXPECT_EQ(item->getScaleX(), 1.0f);
            elapse(0.05f);
            EXPECT_GT(item->getScaleX(), 1.0f);
            // The next cycle starts with the pause again.
            elapse(c.cycle - c.pause + 0.02f);
            EXPECT_NEAR(item->getScaleX(), 1.0f, 1e-6f);
        } else {
            // Breathe starts at once: 0.9 at 0.4 s, back to 1.0 at 0.8 s, and halfway down again,
            // 0.95, at 1.0 s.
            elapse(0.4f);
            EXPECT_NEAR(item->getScaleX(), 0.9f, 1e-4f);
            elapse(0.4f);
            EXPECT_NEAR(item->getScaleX(), 1.0f, 1e-4f);
            elapse(0.2f);
            EXPECT_NEAR(item->getScaleX(), 0.95f, 1e-4f);
        }
        item->removeFromParent();
    }
    // The first argument of createCycle is the style: 1 is the bounce, and 0 takes the breathe's
    // 0.8 s whatever the order.
    EXPECT_FLOAT_EQ(ButtonIdleAnimation::createCycle(1, 1)->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(ButtonIdleAnimation::createCycle(1, 3)->getDuration(), 0.85f);
    EXPECT_FLOAT_EQ(ButtonIdleAnimation::createCycle(0, 3)->getDuration(), 0.8f);
}

TEST_F(Buttons, NoIdleAnimationForOrderZeroOrLess) {
    // Neither class starts an idle action for an order of 0 or below, not at creation, not after a
    // press and release, and not when asked directly.
    for (float order : {0.0f, -1.0f}) {
        EXPECT_EQ(
            actionsOn(onStage(QVMenuItemSprite::create(image(), nullptr, nullptr, nullptr, false, 1, order))),
            0);
        auto* normal = onStage(MenuItemNormalSprite::create(image(), order));
        EXPECT_EQ(actionsOn(normal), 0);
        normal->selected();
        normal->unselected();
        normal->startIdleAnimation(order);
        EXPECT_EQ(actionsOn(normal), 0);
    }
}

// Pressing stops the idle animation and releasing restarts it; a QVMenuItemSprite bounces on after
// its callback, the lighter button stays still after a tap.
TEST_F(Buttons, PressAndTapStopTheIdleAnimation) {
    Tapped target;
    auto* item = onStage(
        QVMenuItemSprite::create(image(), image(0.93f), &target, menu_selector(Tapped::onTap), false, 1, 1));
    // A press stops the idle action; activate after the release restarts it and calls the target.
    item->selected();
    EXPECT_EQ(actionsOn(item), 0);
    item->unselected();
    item->activate();
    EXPECT_EQ(actionsOn(item), 1);
    EXPECT_EQ(target.taps, 1);

    // The button is moved into a Menu so that touches reach it through the menu; the retain keeps
    // it alive while it has no parent.
    auto* normal = onStage(MenuItemNormalSprite::create(image(), &target, menu_selector(Tapped::onTap), 1));
    auto* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    normal->retain();
    normal->removeFromParent();
    menu->addChild(normal);
    normal->release();
    scene->addChild(menu);
    // A normal scale of 1.2 shows whether a press sets the fixed 0.93 or scales relative to it,
    // and what the release restores.
    normal->setNormalScale(1.2f);

    // (240, 400) is the button's position, so this press hits it.
    touch(&GLView::handleTouchesBegin, Vec2(240, 400));
    EXPECT_EQ(normal->getScale(), 0.93f);
    EXPECT_EQ(normal->getIdleAction(), nullptr);
    // Moving to (10, 10) leaves the button, which releases it without a tap.
    touch(&GLView::handleTouchesMove, Vec2(10, 10));
    EXPECT_EQ(normal->getScale(), 1.2f);
    EXPECT_NE(normal->getIdleAction(), nullptr) << "a press that leaves restarts it";

    // The end outside taps nothing; the full tap inside that follows is the second tap, after
    // which the button keeps its normal scale and runs no action.
    touch(&GLView::handleTouchesEnd, Vec2(10, 10));
    touch(&GLView::handleTouchesBegin, Vec2(240, 400));
    touch(&GLView::handleTouchesEnd, Vec2(240, 400));
    EXPECT_EQ(target.taps, 2);
    EXPECT_EQ(normal->getScale(), 1.2f);
    EXPECT_EQ(actionsOn(normal), 0);

    // A direct start ignores the tap rule, runs the idle action and records the order.
    normal->startIdleAnimation(15);
    EXPECT_EQ(actionsOn(normal), 1);
    EXPECT_EQ(normal->getIdleOrder(), 15.0f);
    menu->removeFromParent();
    item->removeFromParent();
}

TEST_F(Buttons, DelegateHearsPressAndRelease) {
    RecordingDelegate delegate;
    auto* item = QVMenuItemSprite::create(image(), image(0.93f), nullptr, nullptr, false);
    item->setDelegate(&delegate);
    EXPECT_EQ(item->getDelegate(), &delegate);
    item->selected();
    item->unselected();
    EXPECT_EQ(delegate.log, (Log{"selected", "unselected"}));

    // Without images there is nothing to press.
    auto* empty = QVMenuItemSprite::create(nullptr, nullptr, false);
    empty->setDelegate(&delegate);
    empty->selected();
    empty->unselected();
    EXPECT_EQ(delegate.log.size(), 2u);
}

// A QVMenuItemSprite state inside a toggle: the toggle's callback serves.
TEST_F(Buttons, TogglesSwitchBetweenStates) {
    Tapped target;
    // The two states have no target of their own; only the toggle's target counts the tap.
    auto* on = QVMenuItemSprite::create(image(), image(0.93f), false);
    auto* off = QVMenuItemSprite::create(image(), image(0.93f), false);
    auto* toggle = MenuItemToggle::createWithTarget(&target, menu_selector(Tapped::onTap), on, off, nullptr);
    // The toggle passes the press on to its current state, which shows its pressed image.
    toggle->selected();
    EXPECT_TRUE(on->getSelectedImage()->isVisible());
    toggle->unselected();
    // activate switches to the next state and calls the toggle's target once.
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(target.taps, 1);
}
