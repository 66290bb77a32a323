/*
 * Builds the more-games overlay: a white page, a title bar with a back button, and the page
 * address in link colour; it then hands that address to the browser. The back button and the back
 * key both close the overlay.
 */
#include "shell/MoreAppViewController.h"

#include "shell/AppController.h"
#include "shell/ShellTexts.h"

USING_NS_CC;

namespace {

constexpr float kBarHeight = 44.0f;
constexpr float kBackWidth = 72.0f;
constexpr float kBackHeight = 30.0f;
constexpr float kMargin = 8.0f;
constexpr float kTitleSize = 20.0f;
constexpr float kAddressSize = 15.0f;
const Color4B kPage(255, 255, 255, 255);
const Color4B kBar(247, 247, 247, 255);
const Color4B kBarLine(200, 200, 204, 255);
const Color4B kInk(30, 30, 40, 255);
const Color4B kLink(0, 122, 255, 255);

// Centred text standing on its middle.
Label* pageLabel(const std::string& text, float size, float width, const Color4B& colour) {
    Label* label = PlatformOverlay::textLabel(text, size, width, colour);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    return label;
}

} // namespace

// Init runs before autorelease, and the page is built only after both succeed; on failure the
// object is deleted, which does nothing when allocation returned null.
MoreAppViewController* MoreAppViewController::create() {
    auto* page = new (std::nothrow) MoreAppViewController();
    if (page && page->init()) {
        page->autorelease();
        page->viewDidLoad();
        return page;
    }
    delete page;
    return nullptr;
}

std::string MoreAppViewController::pageUrl() {
    return std::string(AppController::kPagesHost) + kPagePath;
}

void MoreAppViewController::viewDidLoad() {
    const Size window = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(kPage, window.width, window.height));
    addNavigationBar(window);
    addAddress(window);
    Application* application = Application::getInstance();
    // False when there is no application object or the browser did not take the address; the page
    // is shown either way.
    _loaded = application && application->openURL(pageUrl());
}

void MoreAppViewController::addNavigationBar(const Size& window) {
    const float barBottom = window.height - kBarHeight;
    LayerColor* bar = LayerColor::create(kBar, window.width, kBarHeight);
    bar->setPosition(Vec2(0.0f, barBottom));
    addChild(bar);
    // A one-point line along the bar's bottom edge, added after the bar so that it draws over it.
    LayerColor* line = LayerColor::create(kBarLine, window.width, 1.0f);
    line->setPosition(Vec2(0.0f, barBottom));
    addChild(line);
    _title = ShellTexts::text("更多游戏", "More Apps");
    // The width leaves room for a back button on each side, so the title stays centred: a 320-wide
    // window gives 320 − 2 × (72 + 8) = 160.
    Label* title = pageLabel(_title, kTitleSize, window.width - 2.0f * (kBackWidth + kMargin), kInk);
    title->setPosition(Vec2(window.width / 2.0f, barBottom + kBarHeight / 2.0f));
    addChild(title);
    // The button sits 8 in from the left and (44 − 30) / 2 = 7 above the bar's bottom, which
    // centres it vertically in the bar.
    addButton(
        ShellTexts::text("返回", "Back"),
        Rect(kMargin, barBottom + (kBarHeight - kBackHeight) / 2.0f, kBackWidth, kBackHeight),
        [this] { backAction(); }, kLink);
    setBackKeyAction([this] { backAction(); });
}

void MoreAppViewController::addAddress(const Size& window) {
    Label* address = pageLabel(pageUrl(), kAddressSize, window.width - 4.0f * kMargin, kLink);
    address->setPosition(Vec2(window.width / 2.0f, (window.height - kBarHeight) / 2.0f));
    addChild(address);
}

void MoreAppViewController::backAction() {
    close();
}
