#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"

// What the phone draws over the game: system alerts and prompts, the consent form, banners and
// full-screen ads. On the desktop they are nodes drawn over every scene (the director's
// notification node) that take touches before the game does, and the keys too while a modal one
// is up: on the phone those are screens above the game, and a key meant for them never reaches it.
// A fade between scenes, which holds the game's input, leaves them theirs.
class OverlayWindow : public cocos2d::Node {
public:
    using Callback = std::function<void()>;

    // A modal window takes every touch; any other only the touches inside its content.
    bool isModal() const { return _modal; }
    virtual bool containsWorldPoint(const cocos2d::Vec2& point) const;
    // A tap: the button under the point, if any, acts.
    bool tapAt(const cocos2d::Vec2& worldPoint);
    // A tappable button; rect in this window's space.
    cocos2d::Node* addButton(const std::string& text, const cocos2d::Rect& rect, Callback action,
                             const cocos2d::Color4B& colour);
    // The titles of the buttons, in order (tests and scripts find them by name).
    std::vector<std::string> getButtonTitles() const;
    bool pressButton(const std::string& title);
    // The back key while this window is the front-most modal one: what the window's own button
    // does (closing an ad, cancelling an alert), or nothing for a window that has no such button.
    void pressBackKey();
    void close();

protected:
    // On the platform's own run loop: windows live and move while the game is paused or stopped.
    explicit OverlayWindow(bool modal);

    struct Button {
        std::string title;
        cocos2d::Rect rect;
        Callback action;
    };

    void runButtonAction(const Callback& buttonAction);
    void setBackKeyAction(Callback action) { _backKeyAction = std::move(action); }

    bool _modal;
    std::vector<Button> _buttons;
    Callback _backKeyAction;
};

// A modal panel over a dimmed window: a title, a message and its choices, one under another. A
// choice closes the panel, then acts. The back key presses the cancel choice, if there is one.
class OverlayDialog : public OverlayWindow {
public:
    static constexpr int kNoCancel = -1;

    struct Choice {
        std::string title;
        Callback action;
    };
    static OverlayDialog* create(const std::string& title, const std::string& message,
                                 std::vector<Choice> choices, int cancelChoice = kNoCancel);

private:
    OverlayDialog() : OverlayWindow(true) {}
    bool initWith(const std::string& title, const std::string& message, std::vector<Choice> choices,
                  int cancelChoice);
};

class PlatformOverlay : public cocos2d::Node {
public:
    static constexpr int kTouchPriority = -1000;
    static constexpr const char* kFont = "Arial";
    // Dark text on the platform's light panels.
    static inline const cocos2d::Color4B kInk{30, 30, 40, 255};

    // The director's notification node, installed on first use (and again for a new director).
    static PlatformOverlay* getInstance();

    void show(OverlayWindow* window);
    // The front-most modal window, or null.
    OverlayWindow* getTopModal() const;
    std::vector<OverlayWindow*> getWindows() const;

    // Centred text wrapped to a width, hanging from its top middle.
    static cocos2d::Label* textLabel(const std::string& text, float size, float width,
                                     const cocos2d::Color4B& colour);
    // Window points (pixels from the top-left corner) to design units and back.
    static cocos2d::Vec2 pointToDesign(const cocos2d::Vec2& windowPoint);
    static cocos2d::Rect rectToDesign(const cocos2d::Rect& windowRect);
    static cocos2d::Size windowSizeInPoints();

    void onEnter() override;
    void onExit() override;

private:
    PlatformOverlay() = default;
    OverlayWindow* windowForTouch(const cocos2d::Vec2& point) const;
    void listenToKeys();
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event);

    cocos2d::EventListenerTouchOneByOne* _listener = nullptr;
    cocos2d::EventListenerKeyboard* _keyListener = nullptr;
    OverlayWindow* _touched = nullptr;
    // The back key went down over a modal window: its release is the window's too.
    bool _backKeyTaken = false;
};
