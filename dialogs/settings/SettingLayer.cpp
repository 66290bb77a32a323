/*
 * Builds and runs the main menu's settings panel. init loads the sprite sheet, keeps the one-tap
 * setting as it stood at open, adds the dimming mask through the ModalFrame and builds the panel,
 * with its background art and cat. It then fills a single menu with the close button, switches,
 * wide buttons, links and version label. show slides the panel in from the left while the frame
 * darkens the mask, and didShow enables the menu once it lands. dismiss slides it back out, and
 * removeSelf releases the sheet and background textures. Each switch writes its new state to the
 * app setting at once, and bannerMoved re-places the close button and the cat.
 */
#include "dialogs/settings/SettingLayer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"
#include "services/localization/QVLanguageFitSprite.h"

USING_NS_CC;

namespace {

// Length of the slide-in and mask fade; the same value is the MoveTo's duration in show, so the
// panel and mask finish together.
constexpr float kShowSeconds = 0.45f;
constexpr float kDismissSeconds = 0.5f;
// Out of 255, so the screen behind the panel is dimmed to about 60 percent cover.
constexpr GLubyte kSettingMaskOpacity = 153;
// Every pressed look is the normal look built again at this scale, so a tapped button shrinks
// slightly.
constexpr float kPressedScale = 0.93f;
constexpr float kTitleTop = 857; // art pixels up from the panel's foot
// The cat's picture stands with its bottom-left corner here (art pixels from the panel's foot), before
// the cog of the background's art, whose pixels it shares.
constexpr float kCatLeft = 200;
constexpr float kCatBottom = 968;
constexpr float kCatGapUnderBanner = 16; // art pixels
// How long the close button and the cat take to glide to their new places when a banner appears or
// goes.
constexpr float kBannerMoveSeconds = 0.4f;

// The switches and buttons stand half a step left of the panel's middle line.
float halfStep() {
    return phoneValue(23) / 2;
}

// Zero without a banner, so the close button and cat go back to their places under the top inset.
float bannerHeight() {
    return NativeBridge::isBannerDisplayed() ? NativeBridge::getBannerHeight() : 0.0f;
}

// How far the text of a wide button sits below its middle, by language.
float wideTextDrop() {
    // The drop is subtracted from the row's middle, so Russian text sits phoneValue(2) lower and
    // Thai text phoneValue(2) higher than the icon's middle.
    switch (quoveras::getCurrentLanguageCode()) {
    case quoveras::kLanguageRu:
    case quoveras::kLanguageVi:
    case quoveras::kLanguagePt:
    case quoveras::kLanguageId:
        return phoneValue(2);
    case quoveras::kLanguageTh:
        return phoneValue(-2);
    default:
        return 0;
    }
}

// Returns the same sprite, so a look builder can end with one call.
Sprite* scaled(Sprite* sprite, float scale) {
    sprite->setScale(scale);
    return sprite;
}

// The small switch look: the button with its icon, crossed out when off.
Node* smallSwitchLook(const char* icon, bool off, float scale) {
    // The icon is lifted phoneValue(6) above the button's middle, and the cross line is centred on
    // the icon at a higher z so it draws over it.
    Sprite* button = MenuParts::frameSprite("SettingLayer/greenSMBtn.png");
    const Size size = button->getContentSize();
    Sprite* picture = MenuParts::frameSprite(icon);
    picture->setPosition(Vec2(size.width / 2, size.height / 2 + phoneValue(6)));
    button->addChild(picture, 1);
    if (off) {
        Sprite* line = MenuParts::frameSprite("SettingLayer/lineSprite.png");
        line->setPosition(picture->getPosition());
        button->addChild(line, 2);
    }
    return scaled(button, scale);
}

// The wide button look: the background with an icon on the left and the text right of it.
Node* wideLook(const char* background, Sprite* icon, const char* textBase, float scale) {
    Sprite* button = MenuParts::frameSprite(background);
    const Size size = button->getContentSize();
    // A fixed phoneValue(301) by phoneValue(49) row is centred on the button and lifted like the
    // small switch icon; the icon hugs its left edge and the text's centre sits at x =
    // phoneValue(200).
    auto* row = Node::create();
    row->setContentSize(Size(phoneValue(301), phoneValue(49)));
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPosition(Vec2(size.width / 2, size.height / 2 + phoneValue(6)));
    const float middle = row->getContentSize().height / 2;
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setPosition(Vec2(0, middle));
    row->addChild(icon);
    Sprite* text = QVLanguageFitSprite::create(textBase);
    // With no localized image, an empty sprite stands in so the layout code below still has a node
    // to place.
    if (!text) text = Sprite::create();
    text->setPosition(Vec2(phoneValue(200), middle - wideTextDrop()));
    row->addChild(text);
    button->addChild(row);
    return scaled(button, scale);
}

Sprite* languageFlag() {
    Sprite* flag = QVLanguageFitSprite::create("SettingLayer/country");
    return flag ? flag : Sprite::create();
}

// The terms and privacy links' images: simplified or traditional Chinese with those languages, else
// English.
struct LinkImages {
    const char* chinese;
    const char* traditional;
    const char* other;

    // Traditional Chinese is tested first, so it gets its own image whatever isChinese returns for
    // it.
    const char* current() const {
        if (quoveras::getCurrentLanguageCode() == quoveras::kLanguageZht) return traditional;
        return MenuParts::isChinese() ? chinese : other;
    }
};

Node* linkLook(const LinkImages& images) {
    Sprite* image = MenuParts::frameSprite(images.current());
    auto* node = Node::create();
    // The node is as wide as the image but phoneValue(30) high, and the menu item takes its size
    // from this node, so the tappable strip is taller than a short image.
    node->setContentSize(Size(image->getContentSize().width, phoneValue(30)));
    image->setPosition(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    node->addChild(image);
    return node;
}

} // namespace

SettingLayer* SettingLayer::create() {
    return createAutoreleased<SettingLayer>(&SettingLayer::init);
}

bool SettingLayer::init() {
    // The sheet must be in the frame cache before any frameSprite call below; removeSelf removes
    // it again.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    if (!Layer::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // With the anchor honoured at the middle, show can place the layer by its centre at the
    // window's centre.
    ignoreAnchorPointForPosition(false);
    // Snapshot taken before any switch can change the setting; getOneClickedAtOpen reports it.
    _oneClickedAtOpen = appSetting()->isOneClicked();

    _frame.addMask(this);
    // buildPanel sets _panelSize and _panel, and every later add step positions against them, so
    // it must run first.
    buildPanel();

    _menu = Menu::create();
    _menu->setPosition(Vec2::ZERO);
    // At z 2 the menu draws above the background and cat (z 0) and the title plate (z 1).
    _panel->addChild(_menu, 2);
    addCloseButton();
    addTitle();
    addSwitches();
    addWideButtons();
    addLinks();

    ModalFrame::swallowTouches(this);
    return true;
}

void SettingLayer::buildPanel() {
    _panel = Node::create();
    _panel->setCascadeOpacityEnabled(true);
    Sprite* background = Sprite::create(kBackground);
    // A missing background still leaves a node, but its zero width then makes _panelSize zero
    // wide.
    if (!background) background = Sprite::create();
    const float scale = quoveras::QVResolutionHelper::getCurrentScale();
    background->setScale(scale);
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    _panel->addChild(background);
    const Size window = Director::getInstance()->getWinSize();
    // Width comes from the scaled art and height from the window, so every y in phone units is
    // measured up from the window's foot.
    _panelSize = Size(background->getContentSize().width * scale, window.height);
    _panel->setContentSize(_panelSize);
    _panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The panel's left edge ends phoneValue(2) left of the layer's; show's slide uses this same x
    // as its target.
    _panel->setPosition(Vec2(_panelSize.width / 2 - phoneValue(2), window.height / 2));
    addChild(_panel, 1);
    addCat();
}

void SettingLayer::addCat() {
    _cat = MenuParts::frameSprite("SettingLayer/cat.png");
    // Bottom-centre anchor: catPlace returns the centre x and the bottom y.
    _cat->setAnchorPoint(Vec2(0.5f, 0));
    const CatPlace place = catPlace();
    _cat->setPosition(place.position);
    _cat->setScale(place.scale);
    _panel->addChild(_cat);
}

// Where the background's art puts the cat, or lower, clear of a banner (and the top inset) that
// reaches into it; with less room than its height above the title, it shrinks onto the title.
SettingLayer::CatPlace SettingLayer::catPlace() const {
    // Worked case in panel units: height 1334, banner 100, inset 0, gap 16 gives ceiling 1218; a
    // 300-high cat fits fully (fit 1) with its bottom at min(968, 918) = 918. With a 250 banner
    // the ceiling is 1068, fit = (1068 − 857) / 300 ≈ 0.70 and the bottom is min(968, 857) = 857,
    // right on the title.
    const float artScale = quoveras::QVResolutionHelper::getCurrentScale();
    const Size size = _cat->getContentSize() * artScale;
    const float ceiling =
        _panelSize.height - bannerHeight() - NativeBridge::getTopInset() - phoneValue(kCatGapUnderBanner);
    const float titleTop = phoneValue(kTitleTop);
    // Clamped to 0..1, so the cat never grows past its art size; with no room above the title it
    // shrinks to nothing.
    const float fit = std::clamp((ceiling - titleTop) / size.height, 0.0f, 1.0f);
    const float bottom = std::min(phoneValue(kCatBottom), ceiling - size.height * fit);
    // The x uses the full-size width, so a shrunk cat stays centred where the full-size one would
    // stand.
    return {Vec2(phoneValue(kCatLeft) + size.width / 2, bottom), artScale * fit};
}

float SettingLayer::closeButtonY() const {
    // Measured down from the panel's top past the banner and the top inset, so bannerMoved can
    // recompute it after a banner change.
    return _panelSize.height - phoneValue(51) - bannerHeight() - NativeBridge::getTopInset();
}

void SettingLayer::addCloseButton() {
    _closeItem = MenuItemNormalSprite::create(
        MenuParts::paddedFrame("CommonResource/closeBtn.png", phoneValue(40), 1.0f), this,
        menu_selector(SettingLayer::onClose), -1);
    _closeItem->setAnchorPoint(Vec2(0.5f, 0.5f));
    // phoneValue(76) in from the panel's right edge; bannerMoved keeps this x and changes only y.
    _closeItem->setPosition(Vec2(_panelSize.width - phoneValue(76), closeButtonY()));
    _menu->addChild(_closeItem, 1);
}

void SettingLayer::addTitle() {
    Sprite* plate = MenuParts::frameSprite("SettingLayer/titleBg.png");
    plate->setAnchorPoint(Vec2(0.5f, 1));
    // The plate hangs from kTitleTop (anchor at its top), the same line catPlace lets the cat sit
    // on.
    plate->setPosition(Vec2(_panelSize.width / 2 - phoneValue(5), phoneValue(kTitleTop)));
    _panel->addChild(plate, 1);
    // Without a localized title image the plate stays empty.
    if (Sprite* title = QVLanguageFitSprite::create("SettingLayer/setting")) {
        title->setPosition(
            Vec2(plate->getContentSize().width / 2, plate->getContentSize().height - phoneValue(53)));
        plate->addChild(title);
    }
}

MenuItemToggle* SettingLayer::addSwitch(Node* onLook, Node* onPressed, Node* offLook, Node* offPressed,
                                        SEL_MenuHandler selector, const Vec2& position, bool on) {
    // Index 0 is the on look and index 1 the off look; every switch callback reads index 0 as on.
    MenuItemToggle* toggle =
        MenuItemToggle::createWithTarget(this, selector, QVMenuItemSprite::create(onLook, onPressed, false),
                                         QVMenuItemSprite::create(offLook, offPressed, false), nullptr);
    // Starts on the look that matches the stored setting.
    toggle->setSelectedIndex(on ? 0 : 1);
    toggle->setAnchorPoint(Vec2(0.5f, 0.5f));
    toggle->setPosition(position);
    _menu->addChild(toggle, 1);
    return toggle;
}

void SettingLayer::addSwitches() {
    const float w = _panelSize.width;
    const float d = halfStep();
    // The normal and pressed looks are two separate builds, because a node can have only one
    // parent.
    auto small = [](const char* icon, bool off) {
        return std::pair(smallSwitchLook(icon, off, 1.0f), smallSwitchLook(icon, off, kPressedScale));
    };
    auto [effectOn, effectOnPressed] = small("SettingLayer/soundIcon.png", false);
    auto [effectOff, effectOffPressed] = small("SettingLayer/soundIcon.png", true);
    _effectToggle = addSwitch(effectOn, effectOnPressed, effectOff, effectOffPressed,
                              menu_selector(SettingLayer::onEffectSwitch),
                              Vec2(phoneValue(173) - d, phoneValue(675)), appSetting()->isEffectSoundOn());
    auto [musicOn, musicOnPressed] = small("SettingLayer/effectIcon.png", false);
    auto [musicOff, musicOffPressed] = small("SettingLayer/effectIcon.png", true);
    _musicToggle = addSwitch(
        musicOn, musicOnPressed, musicOff, musicOffPressed, menu_selector(SettingLayer::onMusicSwitch),
        Vec2(w - phoneValue(173) - d, phoneValue(675)), appSetting()->isBackgroundSoundOn());
    auto wide = [](const char* icon, const char* text, float scale) {
        return wideLook("SettingLayer/greenBtn.png", MenuParts::frameSprite(icon), text, scale);
    };
    // On (index 0) shows the one-tap look and off shows the double-tap look.
    _oneClickToggle =
        addSwitch(wide("SettingLayer/oneClickIcon.png", "SettingLayer/oneClick", 1.0f),
                  wide("SettingLayer/oneClickIcon.png", "SettingLayer/oneClick", kPressedScale),
                  wide("SettingLayer/doubleClickIcon.png", "SettingLayer/doubleClick", 1.0f),
                  wide("SettingLayer/doubleClickIcon.png", "SettingLayer/doubleClick", kPressedScale),
                  menu_selector(SettingLayer::onOneClickSwitch), Vec2(w / 2 - d, phoneValue(550)),
                  appSetting()->isOneClicked());
}

void SettingLayer::addWideButtons() {
    struct Wide {
        const char* background;
        const char* icon;
        const char* text;
        float y;
        SEL_MenuHandler action;
    };
    // The y values are phone units up from the panel's foot; a null icon marks the language
    // button.
    const Wide buttons[] = {
        {"SettingLayer/greenBtn.png", nullptr, "SettingLayer/language", 425,
         menu_selector(SettingLayer::onLanguage)},
        {"SettingLayer/supportBtn.png", "SettingLayer/supportIcon.png", "SettingLayer/support", 300,
         menu_selector(SettingLayer::onSupport)},
        {"SettingLayer/rateBtn.png", "SettingLayer/rateIcon.png", "SettingLayer/rateUs", 175,
         menu_selector(SettingLayer::onRateUs)},
    };
    for (const Wide& button : buttons) {
        // The language button shows the flag of the language in use.
        auto icon = [&button] { return button.icon ? MenuParts::frameSprite(button.icon) : languageFlag(); };
        QVMenuItemSprite* item = QVMenuItemSprite::create(
            wideLook(button.background, icon(), button.text, 1.0f),
            wideLook(button.background, icon(), button.text, kPressedScale), this, button.action, false);
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(Vec2(_panelSize.width / 2 - halfStep(), phoneValue(button.y)));
        _menu->addChild(item, 1);
    }
}

void SettingLayer::addLinks() {
    struct Link {
        LinkImages images;
        Vec2 position;
        SEL_MenuHandler action;
    };
    const float w = _panelSize.width;
    std::vector<Link> links = {
        {{"SettingLayer/termsOfServices_Zh.png", "SettingLayer/termsOfServices_Zh_tr.png",
          "SettingLayer/termsOfServices_En.png"},
         Vec2(phoneValue(175), phoneValue(79)),
         menu_selector(SettingLayer::onTerms)},
        {{"SettingLayer/privacy_Zh.png", "SettingLayer/privacy_Zh_tr.png", "SettingLayer/privacy_En.png"},
         Vec2(w - phoneValue(175), phoneValue(79)),
         menu_selector(SettingLayer::onPrivacy)},
    };
    // The privacy-options link only exists when the bridge says it is required; it takes the
    // lower-left slot, and the version label moves right to make room.
    const bool privacyOptions = NativeBridge::isPrivacyOptionsRequired();
    if (privacyOptions)
        links.push_back({{"SettingLayer/privacySettings_Zh.png", "SettingLayer/privacySettings_Zh_tr.png",
                          "SettingLayer/privacySettings_En.png"},
                         Vec2(phoneValue(175), phoneValue(29)),
                         menu_selector(SettingLayer::onPrivacyOptions)});
    for (const Link& link : links) {
        auto* item = MenuItemSprite::create(linkLook(link.images), nullptr, this, link.action);
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(link.position);
        _menu->addChild(item, 1);
    }
    addVersion(privacyOptions);
}

void SettingLayer::addVersion(bool privacyOptionsShown) {
    __String* version = NativeBridge::getAppVersion();
    // A null version gives the bare "Ver:" label.
    const std::string text = std::string("Ver:") + (version ? version->getCString() : "");
    auto* label = LabelTTF::create(text, "Arial", 25);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setColor(Color3B(105, 78, 173));
    const float x =
        privacyOptionsShown ? _panelSize.width - phoneValue(175) : _panelSize.width / 2 - halfStep();
    label->setPosition(Vec2(x, phoneValue(29)));
    _panel->addChild(label, 2);
}

void SettingLayer::show(Node* parent, int zOrder, bool animated) {
    // Does nothing without a parent or when the frame refuses to begin a show.
    if (!parent || !_frame.beginShow()) return;
    // The menu stays off until didShow, so taps during the slide do nothing.
    disableMenu();
    const Size window = Director::getInstance()->getWinSize();
    // Converting the window centre into the parent's space centres the layer on screen whatever
    // the parent's own position.
    setPosition(parent->convertToNodeSpace(Vec2(window.width / 2, window.height / 2)));
    parent->addChild(this, zOrder);
    if (!animated) {
        didShow();
        return;
    }
    const float y = _panel->getPositionY();
    // The panel starts half a window left of the layer's origin, off screen, and moves to the
    // resting x that buildPanel chose.
    _panel->setPosition(Vec2(-window.width / 2, y));
    _frame.runEntrance(kSettingMaskOpacity, kShowSeconds, _panel,
                       EaseExponentialOut::create(
                           MoveTo::create(kShowSeconds, Vec2(_panelSize.width / 2 - phoneValue(2), y))),
                       [this] { didShow(); });
}

void SettingLayer::didShow() {
    _frame.endShow(kSettingMaskOpacity);
    enableMenu();
}

void SettingLayer::dismiss(bool animated) {
    // A second dismiss while one is under way is refused by the frame.
    if (!_frame.beginDismiss()) return;
    disableMenu();
    if (!animated) {
        removeSelf();
        return;
    }
    // The exit fade starts from the shown darkness even if the entrance fade had not finished.
    _frame.mask()->setOpacity(kSettingMaskOpacity);
    const float width = Director::getInstance()->getWinSize().width;
    _frame.runExit(
        kDismissSeconds, _panel,
        EaseExponentialOut::create(MoveTo::create(kDismissSeconds, Vec2(-width / 2, getPositionY()))),
        [this] { removeSelf(); });
}

BackKeyAnswer SettingLayer::answerBackKey() {
    dismiss(true);
    return BackKeyAnswer::kClosed;
}

void SettingLayer::disableMenu() {
    _menu->setEnabled(false);
}

void SettingLayer::enableMenu() {
    _menu->setEnabled(true);
}

void SettingLayer::removeSelf() {
    // Also reached directly by a non-animated dismiss, so the mask is cleared here and not only in
    // runExit.
    _frame.mask()->setOpacity(0);
    _frame.endDismiss();
    // After the sheet and textures are dropped, frameSprite can no longer build this panel's
    // parts, so the layer is not reused after removal.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    TextureCache* textures = Director::getInstance()->getTextureCache();
    textures->removeTextureForKey(kSheetTexture);
    textures->removeTextureForKey(kBackground);
    removeFromParentAndCleanup(true);
}

void SettingLayer::bannerMoved() {
    _closeItem->runAction(
        MoveTo::create(kBannerMoveSeconds, Vec2(_closeItem->getPositionX(), closeButtonY())));
    const CatPlace place = catPlace();
    // Stopping first keeps a second banner change from fighting a glide still in progress.
    _cat->stopAllActions();
    _cat->runAction(Spawn::createWithTwoActions(MoveTo::create(kBannerMoveSeconds, place.position),
                                                ScaleTo::create(kBannerMoveSeconds, place.scale)));
}

bool SettingLayer::onTouchBegan(Touch* touch, Event* event) {
    // While the panel is showing or leaving, touches are swallowed but ignored.
    if (_frame.isBusy()) return true;
    // A touch outside the panel closes it; a touch inside is swallowed with no effect.
    if (!_panel->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) dismiss(true);
    return true;
}

void SettingLayer::onClose(Ref* sender) {
    playButtonClick();
    dismiss(true);
}

void SettingLayer::onEffectSwitch(Ref* sender) {
    // The setting is stored first, and the click plays only when effects are turned on.
    const bool on = _effectToggle->getSelectedIndex() == 0;
    appSetting()->setEffectSoundOn(on);
    if (on) playButtonClick();
    // Advertisements play silently while the player keeps the game's effects off.
    NativeBridge::setAppMuted(!appSetting()->isEffectSoundOn());
}

void SettingLayer::onMusicSwitch(Ref* sender) {
    playButtonClick();
    // The click comes before the change, so it plays whichever way the music switch goes.
    const bool on = _musicToggle->getSelectedIndex() == 0;
    appSetting()->setBackgroundSoundOn(on);
    if (on) {
        // Turning music on always starts the game track at full volume.
        GameSound::getInstance()->playBackgroundMusic(GameSound::kMusicGame, 1.0f);
    } else {
        GameSound::getInstance()->stopBackgroundMusic();
    }
}

void SettingLayer::onOneClickSwitch(Ref* sender) {
    playButtonClick();
    appSetting()->setOneClicked(_oneClickToggle->getSelectedIndex() == 0);
}

void SettingLayer::onLanguage(Ref* sender) {
    playButtonClick();
    // With no delegate the tap only plays the click.
    if (_delegate) _delegate->settingLayerLanguageAction();
}

void SettingLayer::onSupport(Ref* sender) {
    playButtonClick();
    NativeBridge::showGameSupport();
}

void SettingLayer::onRateUs(Ref* sender) {
    playButtonClick();
    if (_delegate) _delegate->settingLayerRateUsAction();
}

// The three links play no click sound; each hands straight over to the native side.
void SettingLayer::onTerms(Ref* sender) {
    NativeBridge::openTermsOfServiceUrl();
}

void SettingLayer::onPrivacy(Ref* sender) {
    NativeBridge::openPrivacyPolicyUrl();
}

void SettingLayer::onPrivacyOptions(Ref* sender) {
    NativeBridge::showPrivacyOptionsForm();
}
