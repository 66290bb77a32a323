#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "support/game_ending.h"
#include "support/picture_check.h"

// What the screen and dialog fixtures do alike: frames of a fixed step, touches through the view as
// the window delivers them, screenshots saved as <build>/test-output/<program>/<name>.png and
// compared with their goldens, and the end of a test. A fixture makes the view and gives the
// director a clock of stepSeconds.
class ScreenTest : public TempDirTest {
protected:
    void TearDown() override {
        endGameForNextTest();
        director = nullptr;
        TempDirTest::TearDown();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            director->mainLoop();
    }
    // The frames of at least that much game time.
    void runFor(double seconds) { step(static_cast<int>(std::ceil(seconds / stepSeconds))); }

    // A finger down, up, or both at a point of the design space.
    void touchDown(const cocos2d::Vec2& design) { touch(&cocos2d::GLView::handleTouchesBegin, design); }
    void touchUp(const cocos2d::Vec2& design) { touch(&cocos2d::GLView::handleTouchesEnd, design); }
    void tap(const cocos2d::Vec2& design) {
        touchDown(design);
        touchUp(design);
    }
    void tap(const cocos2d::Node* node) { tap(centreOf(node)); }

    // The back key let go, through the event dispatcher as the window delivers it.
    static void pressBack() {
        cocos2d::EventKeyboard released(cocos2d::EventKeyboard::KeyCode::KEY_BACK, false);
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&released);
    }
    // The first child of a node of that class, or null.
    template <class Child> static Child* childOf(const cocos2d::Node* node) {
        for (cocos2d::Node* child : node->getChildren()) {
            if (auto* found = dynamic_cast<Child*>(child)) return found;
        }
        return nullptr;
    }
    // The dialog open on a screen under its class's own tag, or null.
    template <class Dialog> static Dialog* dialogOn(const cocos2d::Node* screen) {
        return dynamic_cast<Dialog*>(screen->getChildByTag(Dialog::kTag));
    }

    // The middle of a node as it stands now, in design points.
    static cocos2d::Vec2 centreOf(const cocos2d::Node* node) {
        const cocos2d::Size size = node->getContentSize();
        return node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
    }

    // Draws the next frame, saves it and compares it with its golden; the view must draw.
    void screenshot(const std::string& name) {
        auto* drawing = dynamic_cast<cocos2d::GLViewImpl*>(view);
        ASSERT_NE(drawing, nullptr) << "the fixture draws no frames";
        const std::filesystem::path folder =
            std::filesystem::path(KELVOR_BINARY_DIR) / "test-output" / KELVOR_TEST_PROGRAM;
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        bool saved = false;
        drawing->captureNextFrame(path, [&saved](bool ok, const std::string&) { saved = ok; });
        drawing->setNeedsRedraw();
        step();
        ASSERT_TRUE(saved) << path;
        picture_check::expectMatchesGolden(path, KELVOR_TEST_PROGRAM, name);
    }

    float stepSeconds = 1.0f / 60.0f;
    cocos2d::Director* director = nullptr;
    cocos2d::GLView* view = nullptr;

private:
    void touch(void (cocos2d::GLView::*phase)(int, intptr_t[], float[], float[]),
               const cocos2d::Vec2& design) {
        const cocos2d::Rect& port = view->getViewPortRect();
        intptr_t id = 1;
        float x = design.x * view->getScaleX() + port.origin.x;
        float y = (view->getDesignResolutionSize().height - design.y) * view->getScaleY() + port.origin.y;
        (view->*phase)(1, &id, &x, &y);
    }
};
