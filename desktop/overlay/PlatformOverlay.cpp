/*
 * Draws platform-like windows over the game. PlatformOverlay is the director's notification node,
 * created on the first getInstance, and each shown OverlayWindow is one of its children, with
 * later children on top. Touches and keys come through platform event listeners: a touch goes to
 * the topmost window that claims the point and acts on release through tapAt, while the back key
 * goes to the top modal window. OverlayDialog draws a dimmed screen with a panel holding a title,
 * a message and stacked buttons, each of which closes the dialog before running its choice.
 */
#include "desktop/overlay/PlatformOverlay.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr float kPanelMargin = 24.0f;
constexpr float kPadding = 18.0f;
constexpr float kTitleSize = 22.0f;
constexpr float kMessageSize = 16.0f;
constexpr float kButtonHeight = 44.0f;
constexpr float kButtonGap = 10.0f;
const Color4B kDim(0, 0, 0, 150);
const Color4B kPanel(250, 250, 252, 255);
const Color4B kButtonBlue(0, 122, 255, 255);

} // namespace

// ---- windows ----

OverlayWindow::OverlayWindow(bool modal) : _modal(modal) {
    // Windows schedule and run actions on the director's platform scheduler and action manager
    // instead of the ones Node sets.
    setScheduler(_director->getPlatformScheduler());
    setActionManager(_director->getPlatformActionManager());
}

// A point on a button is claimed even by a non-modal window; a modal window claims every point, so
// no touch passes below it.
bool OverlayWindow::containsWorldPoint(const Vec2& point) const {
    for (const Button& button : _buttons)
        if (button.rect.containsPoint(convertToNodeSpace(point))) return true;
    return _modal;
}

// Only the first button containing the point acts; a tap outside every button returns false and
// does nothing.
bool OverlayWindow::tapAt(const Vec2& worldPoint) {
    const Vec2 local = convertToNodeSpace(worldPoint);
    for (const Button& button : _buttons) {
        if (!button.rect.containsPoint(local)) continue;
        runButtonAction(button.action);
        return true;
    }
    return false;
}

// rect is in this window's node space, and the label is centred on the coloured back. Titles need
// not be unique; pressButton takes the first match.
Node* OverlayWindow::addButton(const std::string& text, const Rect& rect, Callback action,
                               const Color4B& colour) {
    LayerColor* back = LayerColor::create(colour, rect.size.width, rect.size.height);
    back->setPosition(rect.origin);
    addChild(back);
    Label* label = PlatformOverlay::textLabel(text, kMessageSize, rect.size.width, Color4B::WHITE);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(rect.size.width / 2.0f, rect.size.height / 2.0f));
    back->addChild(label);
    _buttons.push_back(Button{text, rect, std::move(action)});
    return back;
}

std::vector<std::string> OverlayWindow::getButtonTitles() const {
    std::vector<std::string> titles;
    for (const Button& button : _buttons)
        titles.push_back(button.title);
    return titles;
}

bool OverlayWindow::pressButton(const std::string& title) {
    for (const Button& button : _buttons) {
        if (button.title != title) continue;
        runButtonAction(button.action);
        return true;
    }
    return false;
}

void OverlayWindow::runButtonAction(const Callback& buttonAction) {
    // The action may close this window: keep it alive until the action returns.
    Callback action = buttonAction;
    retain();
    if (action) action();
    release();
}

// A window with no back-key action ignores the key, though a modal one still swallows it.
void OverlayWindow::pressBackKey() {
    if (_backKeyAction) runButtonAction(_backKeyAction);
}

// Cleanup stops the window's schedules and actions, which is what stops an ad window's countdown
// when it closes.
void OverlayWindow::close() {
    removeFromParentAndCleanup(true);
}

// Returns null if init fails. cancelChoice is the index of the choice the back key runs; any other
// value leaves the back key without an action.
OverlayDialog* OverlayDialog::create(const std::string& title, const std::string& message,
                                     std::vector<Choice> choices, int cancelChoice) {
    auto* dialog = new (std::nothrow) OverlayDialog();
    if (dialog && dialog->initWith(title, message, std::move(choices), cancelChoice)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

// Layout example: in a window 480 points wide, the panel is 432 wide and the text 396. The height
// is four paddings plus the title, the message (0 when empty) and 54 points per choice, so two
// choices add 108. The panel is centred, and its content is placed from the top down.
bool OverlayDialog::initWith(const std::string& title, const std::string& message,
                             std::vector<Choice> choices, int cancelChoice) {
    if (!Node::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(kDim, window.width, window.height));
    const float width = window.width - 2.0f * kPanelMargin;
    const float textWidth = width - 2.0f * kPadding;
    Label* titleLabel = PlatformOverlay::textLabel(title, kTitleSize, textWidth, PlatformOverlay::kInk);
    Label* messageLabel = PlatformOverlay::textLabel(message, kMessageSize, textWidth, PlatformOverlay::kInk);
    const float titleHeight = titleLabel->getContentSize().height;
    const float messageHeight = message.empty() ? 0.0f : messageLabel->getContentSize().height;
    const float buttons = static_cast<float>(choices.size()) * (kButtonHeight + kButtonGap);
    const float height = kPadding + titleHeight + kPadding + messageHeight + kPadding + buttons + kPadding;
    const Vec2 origin((window.width - width) / 2.0f, (window.height - height) / 2.0f);
    LayerColor* panel = LayerColor::create(kPanel, width, height);
    panel->setPosition(origin);
    addChild(panel);
    float top = origin.y + height - kPadding;
    // textLabel anchors at the top centre, so top is the upper edge of each label.
    titleLabel->setPosition(Vec2(window.width / 2.0f, top));
    addChild(titleLabel);
    top -= titleHeight + kPadding;
    if (!message.empty()) {
        messageLabel->setPosition(Vec2(window.width / 2.0f, top));
        addChild(messageLabel);
        top -= messageHeight + kPadding;
    }
    // Buttons stacked, the first on top, as the phone lays out long choices.
    for (size_t index = 0; index < choices.size(); ++index) {
        top -= kButtonHeight;
        // A choice closes the dialog, then acts.
        Callback action = [this, act = std::move(choices[index].action)] {
            close();
            if (act) act();
        };
        if (static_cast<int>(index) == cancelChoice) setBackKeyAction(action);
        addButton(choices[index].title, Rect(origin.x + kPadding, top, textWidth, kButtonHeight),
                  std::move(action), kButtonBlue);
        top -= kButtonGap;
    }
    return true;
}

// ---- the overlay ----

Label* PlatformOverlay::textLabel(const std::string& text, float size, float width, const Color4B& colour) {
    // The fixed width sets where lines wrap, and a height of 0 lets the label grow with its lines.
    Label* label = Label::createWithSystemFont(text, kFont, size, Size(width, 0.0f), TextHAlignment::CENTER);
    label->setTextColor(colour);
    label->setAnchorPoint(Vec2(0.5f, 1.0f));
    return label;
}

// Reuses an overlay already installed as the notification node. Otherwise, after release, the
// director's retain from setNotificationNode is the only one left.
PlatformOverlay* PlatformOverlay::getInstance() {
    Director* director = Director::getInstance();
    if (auto* installed = dynamic_cast<PlatformOverlay*>(director->getNotificationNode())) return installed;
    auto* overlay = new PlatformOverlay();
    overlay->init();
    director->setNotificationNode(overlay);
    overlay->release();
    return overlay;
}

// The window is chosen when the touch begins and gets the tap only if it is still shown when the
// touch ends, so a window closed in between gets nothing. A touch on no window is not claimed and
// therefore not swallowed.
void PlatformOverlay::onEnter() {
    Node::onEnter();
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) {
        _touched = windowForTouch(touch->getLocation());
        return _touched != nullptr;
    };
    _listener->onTouchEnded = [this](Touch* touch, Event*) {
        OverlayWindow* window = _touched;
        _touched = nullptr;
        const auto windows = getWindows();
        if (window && std::find(windows.begin(), windows.end(), window) != windows.end())
            window->tapAt(touch->getLocation());
    };
    _listener->onTouchCancelled = [this](Touch*, Event*) { _touched = nullptr; };
    _eventDispatcher->addPlatformEventListener(_listener, kTouchPriority);
    listenToKeys();
}

// A key press is stopped only while a modal window is up. A back press then is remembered, so its
// release is stopped too, even if the window has closed in between.
void PlatformOverlay::listenToKeys() {
    _keyListener = EventListenerKeyboard::create();
    _keyListener->onKeyPressed = [this](EventKeyboard::KeyCode keyCode, Event* event) {
        if (!getTopModal()) return;
        if (keyCode == EventKeyboard::KeyCode::KEY_BACK) _backKeyTaken = true;
        event->stopPropagation();
    };
    _keyListener->onKeyReleased = [this](EventKeyboard::KeyCode keyCode, Event* event) {
        onKeyReleased(keyCode, event);
    };
    _eventDispatcher->addPlatformEventListener(_keyListener, kTouchPriority);
}

// The window acts on the release, as the game's screens do, so that no half of a key press is
// left for the game once the window has closed.
void PlatformOverlay::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) {
    // For example, if back is pressed over an ad that closes before the release, window is null
    // but pressedOverAWindow is true, so the release is swallowed and the game sees neither half
    // of the press.
    OverlayWindow* window = getTopModal();
    const bool isBack = keyCode == EventKeyboard::KeyCode::KEY_BACK;
    const bool pressedOverAWindow = isBack && _backKeyTaken;
    if (isBack) _backKeyTaken = false;
    if (!window && !pressedOverAWindow) return;
    event->stopPropagation();
    if (window && isBack) window->pressBackKey();
}

// Removes both listeners so nothing reaches the overlay after it leaves; onEnter creates new ones.
void PlatformOverlay::onExit() {
    _eventDispatcher->removeEventListener(_listener);
    _eventDispatcher->removeEventListener(_keyListener);
    _listener = nullptr;
    _keyListener = nullptr;
    Node::onExit();
}

// The newest window is last among the children, so touch and key searches find it first.
void PlatformOverlay::show(OverlayWindow* window) {
    addChild(window);
}

std::vector<OverlayWindow*> PlatformOverlay::getWindows() const {
    std::vector<OverlayWindow*> windows;
    for (Node* child : getChildren())
        if (auto* window = dynamic_cast<OverlayWindow*>(child)) windows.push_back(window);
    return windows;
}

// Non-modal windows, such as the banner strip, never take keys.
OverlayWindow* PlatformOverlay::getTopModal() const {
    const auto windows = getWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->isModal()) return *it;
    return nullptr;
}

// Searched topmost first, so the newest window that claims the point wins.
OverlayWindow* PlatformOverlay::windowForTouch(const Vec2& point) const {
    const auto windows = getWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->containsWorldPoint(point)) return *it;
    return nullptr;
}

// Size::ZERO before a GL view exists.
Size PlatformOverlay::windowSizeInPoints() {
    GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize() : Size::ZERO;
}

Vec2 PlatformOverlay::pointToDesign(const Vec2& windowPoint) {
    GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->convertToDesign(windowPoint.x, windowPoint.y) : windowPoint;
}

// Window y runs down and design y runs up, so the window rect's (min x, max y) corner becomes the
// design origin. For example, with a design size equal to a 568-point-high frame, a 50-point
// banner at the top gets design y 518.
Rect PlatformOverlay::rectToDesign(const Rect& windowRect) {
    const Vec2 bottomLeft = pointToDesign(Vec2(windowRect.getMinX(), windowRect.getMaxY()));
    const Vec2 topRight = pointToDesign(Vec2(windowRect.getMaxX(), windowRect.getMinY()));
    return Rect(bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y);
}
