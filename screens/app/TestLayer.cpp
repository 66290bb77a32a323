/*
 * Builds the development start screen: a title, an optional language toggle, an optional
 * resolution toggle, an enter button and an optional level-edit button. Entering narrows the
 * supported resolutions to the one picked, reapplies the resolution setup and fades to the splash.
 * When there is nothing to choose, the screen skips the menu and goes to the splash as soon as it
 * enters the stage.
 */
#include "screens/app/TestLayer.h"

#include "quoveras/resolution/QVResNumber.h"
#include "quoveras/resolution/QVResolution.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "screens/app/AppDelegate.h"
#include "screens/app/SplashLayer.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"
#include "services/localization/QVLocalizedString.h"

USING_NS_CC;

namespace {

constexpr const char* kFont = "Arial";
constexpr float kTitleTop = 50.0f;
constexpr float kTitleMargin = 10.0f;
constexpr float kFade = 0.5f;
constexpr int kEnglish = 1;
constexpr int kChinese = 2;

// These are candidate sizes for the title and menu items, keyed by the second argument.
// QVResNumber decides which one getFloat returns.
float fontSize() {
    auto* size = quoveras::QVResNumber::create();
    size->setFloat(62.0f, 6);
    size->setFloat(68.0f, 7);
    size->setFloat(62.0f, 8);
    size->setFloat(120.0f, 10);
    return size->getFloat();
}

// The result may be null, and each caller checks for that before use.
__Array* supportedResolutions() {
    return quoveras::QVResolutionHelper::getInstance()->getSupportedResolutions();
}

} // namespace

Scene* TestLayer::scene(bool showLanguageChoice, bool showResolutionChoice, bool showLevelEdit) {
    Scene* scene = Scene::create();
    if (TestLayer* layer = create(showLanguageChoice, showResolutionChoice, showLevelEdit))
        scene->addChild(layer);
    return scene;
}

TestLayer* TestLayer::create(bool showLanguageChoice, bool showResolutionChoice, bool showLevelEdit) {
    return createAutoreleased<TestLayer>(&TestLayer::initWithChoices, showLanguageChoice,
                                         showResolutionChoice, showLevelEdit);
}

bool TestLayer::initWithChoices(bool showLanguageChoice, bool showResolutionChoice, bool showLevelEdit) {
    if (!Layer::init()) return false;
    _showLanguageChoice = showLanguageChoice;
    _showResolutionChoice = showResolutionChoice;
    _showLevelEdit = showLevelEdit;
    if (wantsMenu()) buildMenu();
    return true;
}

void TestLayer::onEnter() {
    Layer::onEnter();
    if (!wantsMenu()) startWithResolution(nullptr);
}

// Language choice alone shows the menu. Resolution choice alone shows it only when more than one
// resolution is supported, and neither shows none. Example: resolution choice with a single
// resolution gives no menu, so onEnter starts the game at once.
bool TestLayer::wantsMenu() const {
    if (!_showResolutionChoice) return _showLanguageChoice;
    const __Array* resolutions = supportedResolutions();
    return _showLanguageChoice || (resolutions && resolutions->count() > 1);
}

std::string TestLayer::text(const char* key) const {
    __String* found = quoveras::QVLocalizedString::getInstance()->getString(key, kTextTable);
    // A missing key is shown as the key itself rather than failing.
    return found ? found->getCString() : key;
}

MenuItemLabel* TestLayer::itemWithText(const std::string& label, const ccMenuCallback& callback) {
    return MenuItemLabel::create(Label::createWithSystemFont(label, kFont, fontSize()), callback);
}

void TestLayer::buildMenu() {
    const Size window = Director::getInstance()->getWinSize();
    _title = LabelTTF::create(text("ChooseTestLanguageAndResolution"), kFont, fontSize());
    _title->setAnchorPoint(Vec2(0.5f, 0.5f));
    _title->setPosition(Vec2(window.width / 2.0f, window.height - kTitleTop));
    // At the menu's font size a long title is wider than the window: it shrinks to fit.
    const float width = _title->getContentSize().width;
    const float room = window.width - 2 * kTitleMargin;
    // Example: a 640-wide window leaves 620 of room, so a 900-wide title is scaled by 620 / 900,
    // about 0.69.
    if (width > room) _title->setScale(room / width);
    addChild(_title);
    Menu* menu = Menu::create();
    addChild(menu);
    if (_showLanguageChoice) {
        Vector<MenuItem*> languages{itemWithText(text("ChooseEnglish")), itemWithText(text("ChooseChinese"))};
        menu->addChild(MenuItemToggle::createWithCallback(
            [](Ref* sender) {
                auto* toggle = static_cast<MenuItemToggle*>(sender);
                // Item 0 is English and item 1 is Chinese. The code changes only when the player
                // toggles, so an untouched toggle leaves the current language in place.
                quoveras::setCurrentLanguageCode(toggle->getSelectedIndex() == 0 ? kEnglish : kChinese);
            },
            languages));
    }
    if (_showResolutionChoice) {
        Vector<MenuItem*> choices;
        Ref* object = nullptr;
        // Items follow the array's order, so each toggle index equals an index into the supported
        // resolutions.
        CCARRAY_FOREACH(supportedResolutions(), object) {
            auto* resolution = static_cast<quoveras::QVResolution*>(object);
            const std::string name =
                quoveras::QVResolution::getNameForKind(resolution->getKind())->getCString();
            choices.pushBack(itemWithText(text("Resolution") + ":" + name));
        }
        choices.pushBack(itemWithText(text("ResolutionAuto")));
        // The callback does nothing, because the selection is read only when the player enters.
        _resolutionToggle = MenuItemToggle::createWithCallback([](Ref*) {}, choices);
        // Auto comes last and is selected at start, so its index equals the array's count.
        _resolutionToggle->setSelectedIndex(static_cast<unsigned int>(choices.size() - 1));
        menu->addChild(_resolutionToggle);
    }
    menu->addChild(itemWithText(text("EnterGame"), CC_CALLBACK_1(TestLayer::startWithResolution, this)));
    if (_showLevelEdit)
        menu->addChild(itemWithText(text("EditLevel"), CC_CALLBACK_1(TestLayer::onLevelEdit, this)));
    menu->alignItemsVertically();
}

void TestLayer::startWithResolution(Ref*) {
    __Array* resolutions = supportedResolutions();
    // Auto's index fails the bound check, and so does a missing toggle when onEnter calls this
    // without a menu. In both cases the detected resolution stays.
    if (_resolutionToggle && resolutions && _resolutionToggle->getSelectedIndex() < resolutions->count()) {
        Ref* chosen = resolutions->getObjectAtIndex(_resolutionToggle->getSelectedIndex());
        quoveras::QVResolutionHelper::getInstance()->setSupportedResolutions(
            __Array::createWithObject(chosen));
        AppDelegate::setupResolution();
    }
    enterSplash();
}

void TestLayer::onLevelEdit(Ref*) {
    // Only platform code 0 gets through; any other platform sees an alert and stays on this
    // screen.
    if (NativeBridge::getPlatformCode() != 0) {
        NativeBridge::showAlert("Warning!", "Level edit is only support iPad now!", "Ok");
        return;
    }
    enterSplash();
}

void TestLayer::enterSplash() {
    Director::getInstance()->replaceScene(TransitionFade::create(kFade, SplashLayer::scene()));
}
