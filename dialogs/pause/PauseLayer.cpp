/*
 * Builds the pause dialog as a layer centred on the window, holding a dimming mask and one menu
 * with a column of five items: the resume button, three toggles bound to the app settings and the
 * home button. show slides the four upper items in from the left edge while the mask fades in, and
 * enables the menu only when the entrance delay ends. dismiss slides them back out, fades the mask
 * and removes the layer after a fixed delay. A ModalFrame member gates each show and dismiss
 * phase, and a touch outside the buttons dismisses whenever the frame is not busy.
 */
#include "dialogs/pause/PauseLayer.h"

#include "game/actions/RunAfter.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/resolution/QVResNumber.h"
#include "services/bridge/NativeBridge.h"

USING_NS_CC;

namespace {

constexpr float kColumnXInArt = 64.0f;
constexpr float kMaskFade = 0.4f;
// Equals the slowest time in kSlideInTimes, so the menu is enabled only after every button has
// arrived.
constexpr float kEntrance = 0.75f;
constexpr float kSlideOut = 0.3f;
// Longer than kSlideOut, so the buttons finish leaving before the layer is removed.
constexpr float kExit = 0.4f;
constexpr float kMusicVolume = 0.1f;
// Entrance time of each sliding button, bottom first.
constexpr float kSlideInTimes[] = {0.3f, 0.45f, 0.6f, 0.75f};

// Heights of the column from the window's bottom, in art pixels: resume, effects, music, one-tap,
// home. The taller phones (class 8) stand them higher, clear of the home indicator.
constexpr float kColumnYInArt[] = {57, 183, 296, 409, 522};
constexpr float kTallPhoneRaiseInArt = 30;

// Fills a QVResNumber with the row's art height under keys 6, 7 and 8 and returns the value it
// resolves. Only key 8 gets the raise, and only when the platform code is 1: on that platform row
// 1 gives 183 for keys 6 and 7 and 213 for key 8.
float columnY(int row) {
    auto* y = quoveras::QVResNumber::create();
    y->setFloat(kColumnYInArt[row], 6);
    y->setFloat(kColumnYInArt[row], 7);
    const bool raised = NativeBridge::getPlatformCode() == 1;
    y->setFloat(kColumnYInArt[row] + (raised ? kTallPhoneRaiseInArt : 0), 8);
    return y->getFloat();
}

// The round plate of a switch with its icon; the one-tap icons sit a little off centre.
Sprite* switchImage(const char* icon, bool oneTapIcon) {
    // Both sprites are created before the check; a missing icon still yields a bare plate, but a
    // missing plate yields null.
    Sprite* plate = Sprite::createWithSpriteFrameName("BottomLayer/musicBg.png");
    Sprite* symbol = Sprite::createWithSpriteFrameName(icon);
    if (!plate) return nullptr;
    if (symbol) {
        const Size size = plate->getContentSize();
        const Vec2 at = oneTapIcon ? Vec2(0.49f, 0.53f) : Vec2(0.5f, 0.5f);
        symbol->setPosition(Vec2(size.width * at.x, size.height * at.y));
        plate->addChild(symbol);
    }
    return plate;
}

} // namespace

PauseLayer* PauseLayer::create() {
    // Loaded before init runs, since every button sprite in the column comes from this sheet.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheets::kBottomBar.plist);
    return createAutoreleased<PauseLayer>(&PauseLayer::init);
}

bool PauseLayer::init() {
    if (!Layer::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // With the anchor honoured, the layer's position is its centre, which show sets to the window
    // centre.
    setIgnoreAnchorPointForPosition(false);

    _frame.addMask(this);
    _menu = Menu::create();
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, 1);

    _resumeButton =
        MenuItemNormalSprite::create(Sprite::createWithSpriteFrameName("BottomLayer/pauseSingle.png"), this,
                                     menu_selector(PauseLayer::onResume), 0);
    QVAppSetting* setting = appSetting();
    _effectsSwitch = createSwitch("BottomLayer/soundEffect.png", "BottomLayer/soundEffectClosed.png",
                                  setting->isEffectSoundOn(), false, &PauseLayer::effectsSwitched);
    _musicSwitch = createSwitch("BottomLayer/music.png", "BottomLayer/musicClose.png",
                                setting->isBackgroundSoundOn(), false, &PauseLayer::musicSwitched);
    _oneTapSwitch = createSwitch("BottomLayer/tapOne.png", "BottomLayer/tapTwo.png", setting->isOneClicked(),
                                 true, &PauseLayer::oneTapSwitched);
    _homeButton = MenuItemNormalSprite::create(Sprite::createWithSpriteFrameName("BottomLayer/home.png"),
                                               this, menu_selector(PauseLayer::onHome), 0);
    // Any missing item aborts init, so the later methods use the five items without null checks.
    if (!_resumeButton || !_effectsSwitch || !_musicSwitch || !_oneTapSwitch || !_homeButton) {
        CCLOGERROR("pause dialog: the bottom bar's sheet lacks its buttons");
        return false;
    }
    MenuItem* column[] = {_resumeButton, _effectsSwitch, _musicSwitch, _oneTapSwitch, _homeButton};
    // Rows 0 to 4 index kColumnYInArt directly, so the order of column must match that table.
    for (int row = 0; row < 5; ++row) {
        MenuItem* item = column[row];
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(Vec2(phoneValue(kColumnXInArt), columnY(row)));
        _menu->addChild(item);
    }

    ModalFrame::swallowTouches(this);
    return true;
}

// Item 0 is "on", item 1 "off"; the toggle has moved to its new item when the callback runs.
MenuItemToggle* PauseLayer::createSwitch(const char* onIcon, const char* offIcon, bool on, bool oneTapIcons,
                                         void (PauseLayer::*onChange)(bool)) {
    Sprite* onImage = switchImage(onIcon, oneTapIcons);
    Sprite* offImage = switchImage(offIcon, oneTapIcons);
    if (!onImage || !offImage) return nullptr;
    // The lambda reads the index after the toggle has moved, so index 0 means the new state is on;
    // the member pointer lets one lambda serve all three switches.
    auto* toggle = MenuItemToggle::createWithCallback(
        [this, onChange](Ref* sender) {
            (this->*onChange)(static_cast<MenuItemToggle*>(sender)->getSelectedIndex() == 0);
        },
        MenuItemNormalSprite::create(onImage, 0), MenuItemNormalSprite::create(offImage, 0), nullptr);
    // Sets the starting state from the saved setting without running the callback.
    toggle->setSelectedIndex(on ? 0 : 1);
    return toggle;
}

// The resume button is left out because it stays in place through show and dismiss.
std::vector<MenuItem*> PauseLayer::slidingButtons() const {
    return {_effectsSwitch, _musicSwitch, _oneTapSwitch, _homeButton};
}

// Any tap outside the buttons resumes, once the column has settled.
bool PauseLayer::onTouchBegan(Touch*, Event*) {
    // Returning true claims every touch, so nothing beneath the dialog receives it; while the
    // frame is busy the tap is swallowed and ignored.
    if (!_frame.isBusy()) dismiss();
    return true;
}

void PauseLayer::show(Node* parent, int zOrder) {
    if (!parent || !_frame.beginShow()) return;
    // The menu stays disabled until didShow, so no switch can flip mid-slide.
    _menu->setEnabled(false);
    const Size window = Director::getInstance()->getWinSize();
    setPosition(Vec2(window.width / 2, window.height / 2));
    parent->addChild(this, zOrder);

    const std::vector<MenuItem*> buttons = slidingButtons();
    // Each button starts one width left of the layer's origin at its own row height and eases back
    // to the column x; lower ones arrive first, 0.3 s for effects up to 0.75 s for home.
    for (size_t i = 0; i < buttons.size(); ++i) {
        MenuItem* button = buttons[i];
        const float restY = button->getPositionY();
        button->setPosition(Vec2(-button->getContentSize().width, restY));
        button->runAction(
            EaseBackOut::create(MoveTo::create(kSlideInTimes[i], Vec2(phoneValue(kColumnXInArt), restY))));
    }
    // Fades the mask up to kMaskOpacity over 0.4 s and calls didShow after the 0.75 s delay.
    _frame.runEntrance(kMaskOpacity, kMaskFade, this, DelayTime::create(kEntrance), [this] { didShow(); });
}

void PauseLayer::didShow() {
    _menu->setEnabled(true);
}

void PauseLayer::dismiss() {
    // When beginDismiss refuses, nothing further is scheduled.
    if (!_frame.beginDismiss()) return;
    _menu->setEnabled(false);
    _frame.fadeMask(0, kMaskFade);
    for (MenuItem* button : slidingButtons()) {
        button->runAction(EaseBackIn::create(
            MoveTo::create(kSlideOut, Vec2(-button->getContentSize().width, button->getPositionY()))));
    }
    // Removal waits kExit so the 0.3 s slide-out can finish first.
    runAfter(this, kExit, [this] { removeSelf(); });
}

BackKeyAnswer PauseLayer::answerBackKey() {
    dismiss();
    // Reports the dialog as closed even when dismiss returned early.
    return BackKeyAnswer::kClosed;
}

void PauseLayer::removeSelf() {
    // The frame is told the dismiss is over before the layer leaves its parent, which may free it.
    _frame.endDismiss();
    _delegate = nullptr;
    removeFromParentAndCleanup(true);
}

void PauseLayer::onResume(Ref*) {
    playButtonClick();
    dismiss();
}

void PauseLayer::onHome(Ref*) {
    playButtonClick();
    // The dialog does not dismiss itself here; what leaving for home does is up to the delegate.
    if (_delegate) _delegate->pauseLayerHomeAction();
}

void PauseLayer::effectsSwitched(bool on) {
    appSetting()->setEffectSoundOn(on);
    if (on) playButtonClick();
    // Advertisements stay silent while the player has switched sound effects off.
    NativeBridge::setAppMuted(!on);
}

void PauseLayer::musicSwitched(bool on) {
    playButtonClick();
    appSetting()->setBackgroundSoundOn(on);
    // Switching on starts the game track at kMusicVolume; switching off stops whatever music is
    // playing.
    if (on) {
        GameSound::getInstance()->playBackgroundMusic(GameSound::kMusicGame, kMusicVolume);
    } else {
        GameSound::getInstance()->stopBackgroundMusic();
    }
}

void PauseLayer::oneTapSwitched(bool on) {
    playButtonClick();
    appSetting()->setOneClicked(on);
}
