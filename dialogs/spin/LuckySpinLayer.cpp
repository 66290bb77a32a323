/*
 * Runs the daily lucky-spin wheel: the player watches a rewarded video, the layer draws a weighted
 * prize, pays it at once and turns the wheel to land on it. init builds the backdrop, menu, title,
 * wheel and items, then refreshSpinState picks the centre (spin button, loading or retry) and
 * bottom text from the daily allowance and ad availability. That refresh runs again from a
 * countdown, a day tick, server-time and ad-cache notifications, and after each spin. A spin goes
 * from onSpinButton through the video's completion callback to startSpin, which is then driven
 * each frame by updateSpin and spinAdvance, then to onSpinStopped, and after kFinishDelay to
 * finishSpin. show drops the content from above; dismiss is refused while a video is not idle.
 */
#include "dialogs/spin/LuckySpinLayer.h"

#include <cmath>

#include "dialogs/spin/RefreshTimesLayer.h"
#include "dialogs/spin/SpinItem.h"
#include "dialogs/widgets/GoldDisplay.h"
#include "dialogs/widgets/MenuWidgets.h"
#include "game/actions/RunAfter.h"
#include "game/events/GameNotifications.h"
#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "game/model/Random.h"
#include "game/records/DailyVideos.h"
#include "game/records/DataSource.h"
#include "game/records/GoldSources.h"
#include "game/records/QVGameUser.h"
#include "game/records/Wallet.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "services/analytics/EventLog.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"
#include "services/localization/QVLanguageFitString.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

constexpr const char* kSpinSheet = "MainMenu/LuckySpinLayer.plist";
constexpr const char* kSpinTexture = "MainMenu/LuckySpinLayer.pvr.ccz";
constexpr const char* kWheelImage = "MainMenu/LuckySpinBG.pvr.ccz";
constexpr const char* kGreyWheelImage = "MainMenu/LuckySpinGrayBG.pvr.ccz";

// The prop id passed to getPropCount and earnProps for the fish counter and fish prizes.
constexpr int kMagicFish = 1;
constexpr float kMoveSeconds = 0.45f;
// Out of 255, about half darkness behind the wheel.
constexpr GLubyte kSpinMaskOpacity = 127;
// Seconds between the wheel stopping and finishSpin re-enabling the menu.
constexpr float kFinishDelay = 1.48f;

// The turn: seven full turns, then the picked item half a degree off the pointer.
constexpr float kFullTurns = 2520;
constexpr float kDegreesPerItem = 45;
constexpr float kPointerOffset = 22;
// The profile's constants agree with one another: 700 deg/s² for 0.86 s reaches 602 deg/s, the
// maximum speed, covering 602 × 0.86 / 2 = 258.86 degrees. Braking at 190 deg/s² from 602 takes
// 602 / 190 ≈ 3.1684 s and covers 602 × 3.1684 / 2 ≈ 953.69 degrees.
constexpr float kAcceleration = 700;
constexpr float kAccelerationTime = 0.86f;
constexpr float kMaxSpeed = 602;
constexpr float kDeceleration = 190;
constexpr float kDecelerationTime = 3.1684210f;
constexpr float kAccelerationTurn = 258.86f;
constexpr float kDecelerationTurn = 953.6947f;
// After the profile the wheel creeps onto its whole degree.
constexpr float kCreepSpeed = 30;
// Equal to FLT_EPSILON; the phase tests below treat time differences this small as zero.
constexpr float kEpsilon = 1.1920929e-7f;

void logSpinEvent(const char* label) {
    EventLog::logEventLabel("LuckySpin", label);
}

} // namespace

LuckySpinLayer* LuckySpinLayer::create() {
    return createAutoreleased<LuckySpinLayer>(&LuckySpinLayer::init);
}

bool LuckySpinLayer::init() {
    // The sheet is loaded before anything asks for its frames.
    loadResources();
    if (!Layer::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    _items = __Array::create();
    createBackdrop();
    createBackButton();
    createTitle();
    createWheel();
    // Without the wheel image init fails, since the items, pointer and centres are all placed
    // relative to _wheel.
    if (!_wheel) return false;
    createGoldBar();
    createFishBar();
    createItems();
    // Besides setting the centre and bottom, this starts the day tick.
    refreshSpinState();
    ModalFrame::swallowTouches(this);
    logSpinEvent("Display");
    return true;
}

void LuckySpinLayer::loadResources() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSpinSheet);
}

void LuckySpinLayer::unloadResources() {
    MenuParts::unloadSheet(kSpinSheet, kSpinTexture);
    TextureCache* textures = Director::getInstance()->getTextureCache();
    textures->removeTextureForKey(kGreyWheelImage);
    textures->removeTextureForKey(kWheelImage);
}

void LuckySpinLayer::createBackdrop() {
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width / 2, window.height / 2);
    _background = Sprite::create("MainMenu/MainMenuBG.webp");
    if (_background) {
        _background->setScale(phoneArtScale());
        _background->setPosition(centre);
        addChild(_background, 0);
    }
    _house = Sprite::create("MainMenu/HouseBG.webp");
    if (_house) {
        _house->setScale(quoveras::QVResolutionHelper::getCurrentScale());
        _house->setAnchorPoint(Vec2(0.5f, 0));
        _house->setPosition(Vec2(window.width / 2, 0));
        addChild(_house, 0);
    }
    _frame.addMask(this);

    Node* content = Node::create();
    content->setAnchorPoint(Vec2(0.5f, 0.5f));
    // A phoneValue(693) wide, window-high column centred on screen; every later position is
    // measured inside it.
    content->setContentSize(Size(phoneValue(693), window.height));
    content->setPosition(centre);
    addChild(content, 1);
    _content = content;
    _contentSizeValue = content->getContentSize();

    _menu = Menu::create();
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    // At z 4 the menu draws over the wheel (2) and the ring and centre images (3), but under the
    // grey cover (5).
    _content->addChild(_menu, 4);
}

void LuckySpinLayer::createBackButton() {
    Sprite* image = Sprite::createWithSpriteFrameName("CommonResource/backHome.png");
    if (!image) return;
    auto* back = MenuItemNormalSprite::create(image, this, menu_selector(LuckySpinLayer::onBackButton), -1);
    // Top-left, phoneValue(65) below the top edge and below any top inset; the gold and fish bars
    // share this height.
    back->setPosition(
        Vec2(phoneValue(35), _contentSizeValue.height - phoneValue(65) - NativeBridge::getTopInset()));
    _menu->addChild(back);
}

void LuckySpinLayer::createTitle() {
    Sprite* title = MenuParts::languageSprite("LuckySpinLayer/dailySpine");
    if (!title) return;
    title->setPosition(Vec2(_contentSizeValue.width / 2,
                            _contentSizeValue.height - phonePair(178, 216) - NativeBridge::getTopInset()));
    _content->addChild(title, 1);
}

void LuckySpinLayer::createWheel() {
    Sprite* image = Sprite::create(kWheelImage);
    if (!image) return;
    image->setScale(phoneArtScale());
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(Vec2::ZERO);
    Node* wheel = Node::create();
    wheel->addChild(image, 0);
    // Sized to the scaled image and anchored at the middle, so setRotation turns the wheel about
    // its centre.
    wheel->setContentSize(image->getContentSize() * image->getScale());
    wheel->setAnchorPoint(Vec2(0.5f, 0.5f));
    // phoneValue(4) below the column's middle; showGreyCover places its cover at the same spot.
    wheel->setPosition(Vec2(_contentSizeValue.width / 2, _contentSizeValue.height / 2 - phoneValue(4)));
    _content->addChild(wheel, 2);
    _wheel = wheel;
    if (Sprite* ring = Sprite::createWithSpriteFrameName("LuckySpinLayer/spinYellowBG.png")) {
        ring->setPosition(centrePosition());
        _content->addChild(ring, 3);
    }
    if (Sprite* pointer = Sprite::createWithSpriteFrameName("LuckySpinLayer/spinCursor.png")) {
        // Anchored 64 percent up its height and set on the wheel's top edge, so the tip reaches
        // into the wheel.
        pointer->setAnchorPoint(Vec2(0.5f, 0.64f));
        pointer->setPosition(
            Vec2(_contentSizeValue.width / 2, _wheel->getPositionY() + _wheel->getContentSize().height / 2));
        _content->addChild(pointer, 6);
    }
}

void LuckySpinLayer::createGoldBar() {
    // A rebuild replaces the old bar instead of stacking a second one.
    if (_goldBar) _goldBar->removeFromParent();
    QVLabelSpriteFrame* label = nullptr;
    Node* bar = GoldDisplay::createGoldBar(gameUser()->getGold(), phoneValue(4), &label);
    _goldBar = bar;
    _goldLabel = label;
    if (!_goldBar) return;
    _goldBar->setPosition(Vec2(_contentSizeValue.width - phoneValue(62),
                               _contentSizeValue.height - phoneValue(65) - NativeBridge::getTopInset()));
    _content->addChild(_goldBar, 1);
}

void LuckySpinLayer::createFishBar() {
    if (_fishBar) _fishBar->removeFromParent();
    // Item 0's icon stands for the magic fish here and in showPrize.
    Sprite* fish = frameSprite(SpinItem::iconFrameName(0).c_str());
    fish->setScale(phoneValue(1.3f));
    QVLabelSpriteFrame* label = nullptr;
    Node* bar =
        GoldDisplay::createCounterBar("LuckySpinLayer/goldBG.png", fish, gameUser()->getPropCount(kMagicFish),
                                      phoneValue(8), phoneValue(4), &label);
    _fishBar = bar;
    _fishLabel = label;
    if (!_fishBar) return;
    _fishBar->setPosition(Vec2(_contentSizeValue.width - phoneValue(294),
                               _contentSizeValue.height - phoneValue(65) - NativeBridge::getTopInset()));
    _content->addChild(_fishBar, 1);
}

void LuckySpinLayer::createItems() {
    const Size wheel = _wheel->getContentSize();
    const float radius = phoneValue(235);
    for (int i = 0; i < SpinItem::kItemCount; ++i) {
        SpinItem* item = SpinItem::create(i);
        // Item i sits 22.5 + 45·i degrees clockwise from the top (sine for x, cosine for y) and is
        // rotated by the same angle to face outward. For i = 0 that is about (+90, +217) from the
        // wheel's centre at radius 235.
        const float degrees = 22.5f + kDegreesPerItem * i;
        const float radians = CC_DEGREES_TO_RADIANS(degrees);
        item->setRotation(degrees);
        item->setPosition(Vec2(wheel.width / 2 + radius * std::sin(radians),
                               wheel.height / 2 + radius * std::cos(radians)));
        _wheel->addChild(item, 2);
        _items->addObject(item);
    }
}

Vec2 LuckySpinLayer::centrePosition() const {
    // The centre pieces sit phoneValue(1) right of and above the wheel's anchor.
    return _wheel->getPosition() + Vec2(phoneValue(1), phoneValue(1));
}

void LuckySpinLayer::refreshSpinState() {
    // Nothing changes while the layer is leaving.
    if (_frame.isDismissing()) return;
    const DailyVideos::State allowance = _allowance.state();
    // Ready with a video cached shows the spin button; ready without one shows loading and asks
    // for a video. Any other state shows the spin button under the grey cover, which disables it,
    // with a countdown when cooling down or the limit text otherwise.
    if (allowance == DailyVideos::State::kReady) {
        if (NativeBridge::isVideoAdAvailable()) {
            showSpinButton();
        } else {
            showLoadingCentre();
            NativeBridge::prepareVideoAd();
        }
        showBottomText();
        if (_greyCover) _greyCover->setVisible(false);
    } else {
        if (allowance == DailyVideos::State::kCoolingDown) {
            showCooldownBottom();
        } else {
            showBottomText();
        }
        showSpinButton();
        showGreyCover();
    }
    // The day tick is restarted on every refresh.
    setTickScheduled(true);
}

// The glow's peak opacity: 180 for the spin button and 150 for the retry button.
Sprite* LuckySpinLayer::createSpinButtonImage(GLubyte glowOpacity) {
    Sprite* image = Sprite::createWithSpriteFrameName("LuckySpinLayer/spinItemBg.png");
    if (!image) return nullptr;
    image->setCascadeOpacityEnabled(true);
    const Size size = image->getContentSize();
    if (Sprite* glow = Sprite::createWithSpriteFrameName("LuckySpinLayer/spinItemWhiteBg.png")) {
        glow->setPosition(Vec2(size.width / 2, size.height / 2));
        glow->setOpacity(0);
        // A 1.2 s cycle: 0.3 s dark, 0.5 s fade up, 0.4 s fade out.
        glow->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(0.3f), FadeTo::create(0.5f, glowOpacity), FadeTo::create(0.4f, 0), nullptr)));
        image->addChild(glow, 1);
    }
    Sprite* text = MenuParts::languageSprite("LuckySpinLayer/getFree");
    Sprite* icon = Sprite::createWithSpriteFrameName("LuckySpinLayer/videoIcon.png");
    if (text && icon) {
        Node* label = Node::create();
        label->setCascadeOpacityEnabled(true);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size textSize = text->getContentSize();
        const Size iconSize = icon->getContentSize();
        // The label is the text over the video icon with phoneValue(10) between them; the text is
        // aligned to the top and the icon to the bottom.
        label->setContentSize(Size(textSize.width, textSize.height + iconSize.height + phoneValue(10)));
        const Size labelSize = label->getContentSize();
        text->setPosition(Vec2(labelSize.width / 2, labelSize.height - textSize.height / 2));
        label->addChild(text, 2);
        icon->setPosition(Vec2(labelSize.width / 2, iconSize.height / 2));
        label->addChild(icon, 2);
        label->setPosition(Vec2(size.width / 2, size.height / 2 - phoneValue(10)));
        image->addChild(label, 1);
    }
    return image;
}

void LuckySpinLayer::showSpinButton() {
    // Each call builds a new button; the old one is removed first.
    if (_spinButton) _spinButton->removeFromParent();
    _spinButton = static_cast<MenuItemSprite*>(MenuItemNormalSprite::create(
        createSpinButtonImage(180), this, menu_selector(LuckySpinLayer::onSpinButton), -1));
    _spinButton->setPosition(centrePosition());
    _menu->addChild(_spinButton, 2);
    fadeOutSpinningCentre();
    if (_retryButton && _retryButton->isVisible()) _retryButton->setVisible(false);
    if (_loadingCentre) _loadingCentre->setVisible(false);
    // Logged at most once for each layer.
    if (!_displayVideoLogged) {
        _displayVideoLogged = true;
        logSpinEvent("Display_Video");
    }
}

void LuckySpinLayer::showRetryButton() {
    if (_retryButton) _retryButton->removeFromParent();
    _retryButton = static_cast<MenuItemSprite*>(MenuItemNormalSprite::create(
        createSpinButtonImage(150), this, menu_selector(LuckySpinLayer::onRetryButton), -1));
    _retryButton->setPosition(centrePosition());
    _menu->addChild(_retryButton, 2);
    fadeOutSpinningCentre();
    // Retry takes the spin button's place, so the spin button is hidden and disabled.
    if (_spinButton) {
        _spinButton->setEnabled(false);
        _spinButton->setVisible(false);
    }
    if (_loadingCentre) _loadingCentre->setVisible(false);
    if (_greyCover) _greyCover->setVisible(false);
}

void LuckySpinLayer::showLoadingCentre() {
    if (_loadingCentre) _loadingCentre->removeFromParent();
    _loadingCentre = Sprite::createWithSpriteFrameName("LuckySpinLayer/spinItemGrayBg.png");
    if (_loadingCentre) {
        const Size size = _loadingCentre->getContentSize();
        if (Sprite* text = Sprite::createWithSpriteFrameName(MenuWidgets::loadingTextFrame())) {
            text->setAnchorPoint(Vec2(0.5f, 1));
            text->setPosition(Vec2(size.width / 2, size.height / 2 - phoneValue(10)));
            _loadingCentre->addChild(text, 1);
        }
        if (Sprite* circle = MenuWidgets::createLoadingCircle()) {
            circle->setPosition(Vec2(size.width / 2, size.height / 2 + circle->getContentSize().height / 2));
            _loadingCentre->addChild(circle, 1);
        }
        _loadingCentre->setPosition(centrePosition());
        _content->addChild(_loadingCentre, 3);
    }
    if (_spinButton) {
        _spinButton->setEnabled(false);
        _spinButton->setVisible(false);
    }
    if (_retryButton) _retryButton->setVisible(false);
    fadeOutSpinningCentre();
    if (_greyCover) _greyCover->setVisible(false);
}

void LuckySpinLayer::showGreyCover() {
    if (_greyCover) _greyCover->removeFromParent();
    // Cleared before the rebuild, so a missing grey image leaves no cover at all.
    _greyCover = nullptr;
    Sprite* image = Sprite::create(kGreyWheelImage);
    if (image) {
        image->setScale(quoveras::QVResolutionHelper::getCurrentScale());
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        _greyCover = Node::create();
        _greyCover->addChild(image);
        _greyCover->setContentSize(image->getContentSize() * image->getScale());
        _greyCover->setAnchorPoint(Vec2(0.5f, 0.5f));
        _greyCover->setPosition(
            Vec2(_contentSizeValue.width / 2, _contentSizeValue.height / 2 - phoneValue(4)));
        _content->addChild(_greyCover, 5);
    }
    // The spin button stays visible under the cover but cannot be tapped.
    if (_spinButton) _spinButton->setEnabled(false);
}

void LuckySpinLayer::showSpinningCentre() {
    if (_spinningCentre) _spinningCentre->removeFromParent();
    // A plain centre with no text stands in for the buttons while the wheel turns.
    _spinningCentre = Sprite::createWithSpriteFrameName("LuckySpinLayer/spinItemBg.png");
    if (_spinningCentre) {
        _spinningCentre->setPosition(centrePosition());
        _content->addChild(_spinningCentre, 3);
    }
    for (Node* centre : {static_cast<Node*>(_spinButton), static_cast<Node*>(_retryButton),
                         static_cast<Node*>(_loadingCentre)})
        if (centre) centre->setVisible(false);
}

void LuckySpinLayer::fadeOutSpinningCentre() {
    // Only faded out, not removed; the next showSpinningCentre removes it.
    if (_spinningCentre) _spinningCentre->runAction(FadeTo::create(0.3f, 0));
}

void LuckySpinLayer::replaceBottomBar() {
    if (_bottomBar) _bottomBar->removeFromParent();
    _bottomBar = nullptr;
    // The countdown belonged to the old bar, so the pointer is cleared with it.
    _countdown = nullptr;
    _bottomBar = Sprite::createWithSpriteFrameName("LuckySpinLayer/bottomBG.png");
    if (!_bottomBar) return;
    _bottomBar->setAnchorPoint(Vec2(0.5f, 0));
    _bottomBar->setPosition(Vec2(_contentSizeValue.width / 2, 0));
    _content->addChild(_bottomBar, 2);
}

void LuckySpinLayer::showBottomText() {
    replaceBottomBar();
    if (!_bottomBar) return;
    // Any state but kUsedUp shows the free-spin text; used up shows the limit text.
    const bool spinsLeft = _allowance.state() != DailyVideos::State::kUsedUp;
    if (Sprite* text =
            MenuParts::languageSprite(spinsLeft ? "LuckySpinLayer/freeSpin" : "LuckySpinLayer/upperLimit")) {
        text->setPosition(Vec2(_bottomBar->getContentSize().width / 2, phoneValue(88)));
        _bottomBar->addChild(text, 1);
    }
}

void LuckySpinLayer::showCooldownBottom() {
    replaceBottomBar();
    if (!_bottomBar) return;
    const float middle = _bottomBar->getContentSize().width / 2;
    if (Sprite* text = MenuParts::languageSprite("LuckySpinLayer/nextFree")) {
        // The line moves phoneValue(17) right in Chinese.
        text->setPosition(Vec2(middle + (MenuParts::isChinese() ? phoneValue(17) : 0.0f), phoneValue(126)));
        _bottomBar->addChild(text, 1);
    }
    _countdown = RefreshTimesLayer::create();
    if (_countdown) {
        // Shows zero until the first countdown callback arrives.
        _countdown->setTime(0);
        _countdown->setPosition(Vec2(middle, phoneValue(55)));
        _bottomBar->addChild(_countdown, 1);
    }
    setCountdownScheduled(true);
}

void LuckySpinLayer::setCountdownScheduled(bool scheduled) {
    if (scheduled)
        _clock.startCountdown(
            [this](double seconds) {
                if (_countdown) _countdown->setTime(seconds);
            },
            [this] { refreshSpinState(); });
    else
        _clock.stopCountdown();
}

// A new day refreshes the wheel's centre and bottom: it waits while a video or the spin it paid
// for is under way.
void LuckySpinLayer::setTickScheduled(bool scheduled) {
    if (scheduled)
        _clock.startTick([this] { refreshSpinState(); }, &_video);
    else
        _clock.stopTick();
}

// Ranges are rebuilt on every call from the current weights: weights 10, 30 and 60 give ranges
// 1–10, 11–40 and 41–100, and a draw of 37 picks index 1.
int LuckySpinLayer::pickSpinItem() {
    if (!_items || _items->count() == 0) return -1;
    int total = 0;
    for (ssize_t i = 0; i < _items->count(); ++i) {
        auto* item = static_cast<SpinItem*>(_items->getObjectAtIndex(i));
        item->setRangeLow(total + 1);
        total += item->getWeight();
        item->setRangeHigh(total);
    }
    const int draw = randomBetween(1, total);
    for (ssize_t i = 0; i < _items->count(); ++i) {
        auto* item = static_cast<SpinItem*>(_items->getObjectAtIndex(i));
        if (item->getRangeLow() <= draw && draw <= item->getRangeHigh()) return static_cast<int>(i);
    }
    // Reached only when the draw falls in no range.
    return -1;
}

void LuckySpinLayer::startSpin() {
    // Guards against a second start while the wheel is still turning.
    if (_spinning) return;
    _spinning = true;
    _pickedIndex = pickSpinItem();
    if (_pickedIndex < 0) {
        _spinning = false;
        return;
    }
    _menu->setEnabled(false);
    // The prize is paid before the wheel moves (see payPrize).
    if (SpinItem* item = pickedItem()) payPrize(item);
    // The target is absolute and the turn below subtracts the current rotation, so a given index
    // always ends on the same angle however far earlier spins left the wheel.
    _targetRotation = kFullTurns + kDegreesPerItem * (SpinItem::kItemCount - _pickedIndex) - kPointerOffset;
    const float turn = _targetRotation - _wheel->getRotation();
    _speed = 0;
    _elapsed = 0;
    _acceleration = kAcceleration;
    _accelerationTime = kAccelerationTime;
    _maxSpeed = kMaxSpeed;
    _deceleration = kDeceleration;
    _decelerationTime = kDecelerationTime;
    // The cruise fills the distance the two ramps leave. For a 2700-degree turn that is (2700 −
    // 258.86 − 953.69) / 602 ≈ 2.47 s.
    _cruiseTime = (turn - kAccelerationTurn - kDecelerationTurn) / kMaxSpeed;
    // Runs every frame until updateSpin unschedules itself.
    schedule(schedule_selector(LuckySpinLayer::updateSpin));
}

void LuckySpinLayer::updateSpin(float dt) {
    // Once the profile's total time has passed, the wheel creeps at 30 deg/s until its truncated
    // rotation equals the truncated target. spinAdvance adds nothing then, because the speed has
    // reached zero.
    if (_elapsed - _accelerationTime - _cruiseTime - _decelerationTime >= kEpsilon) {
        const int rotation = static_cast<int>(_wheel->getRotation());
        const int target = static_cast<int>(_targetRotation);
        if (rotation > target) {
            _wheel->setRotation(_wheel->getRotation() - kCreepSpeed * dt);
        } else if (rotation < target) {
            _wheel->setRotation(_wheel->getRotation() + kCreepSpeed * dt);
        } else {
            unschedule(schedule_selector(LuckySpinLayer::updateSpin));
            // Reduced modulo 360: it looks the same, and it keeps the next spin's turn near the
            // planned length.
            _wheel->setRotation(static_cast<float>(rotation % 360));
            onSpinStopped();
            return;
        }
    }
    _wheel->setRotation(_wheel->getRotation() + spinAdvance(dt));
}

// Degrees turned in this frame of the speed profile: accelerate, cruise, decelerate to rest.
float LuckySpinLayer::spinAdvance(float dt) {
    // Each branch integrates the speed exactly over this frame, splitting a frame that crosses a
    // phase boundary. For example, at the start with dt = 1/60 the speed rises from 0 to about
    // 11.67 and the wheel turns about 0.097 degrees.
    const float t1 = _accelerationTime;
    const float t2 = _cruiseTime;
    const float t3 = _decelerationTime;
    const float before = _elapsed;
    _elapsed += dt;
    const float v = _speed;
    // Still accelerating: trapezoid of the old and new speed.
    if (t1 - _elapsed >= kEpsilon) {
        _speed = v + _acceleration * dt;
        return dt * (v + _speed) / 2;
    }
    if (t1 + t2 - _elapsed >= kEpsilon) {
        _speed = _maxSpeed;
        // A frame that begins while accelerating and ends while cruising: the rest of the ramp
        // plus the cruise part.
        if (t1 - before >= kEpsilon) return (t1 - before) * (v + _maxSpeed) / 2 + (_elapsed - t1) * _maxSpeed;
        return dt * _maxSpeed;
    }
    const float u = _elapsed - t1 - t2;
    // A frame that begins while cruising and ends braking: cruise for dt − u, then brake for u.
    if (t1 + t2 - before > kEpsilon) {
        _speed = v - u * _deceleration;
        return v * (dt - u) + u * (v + _speed) / 2;
    }
    // Past the end of braking: only the distance to a stop over the part of the frame before the
    // end.
    if (u - t3 > kEpsilon) {
        _speed = 0;
        return (v / 2) * (dt - (u - t3));
    }
    // Plain braking within the frame.
    _speed = v - _deceleration * dt;
    return dt * (v + _speed) / 2;
}

SpinItem* LuckySpinLayer::pickedItem() const {
    // Null when no item is picked or the index is out of range.
    return _pickedIndex >= 0 && _pickedIndex < _items->count()
               ? static_cast<SpinItem*>(_items->getObjectAtIndex(_pickedIndex))
               : nullptr;
}

// The spin and its prize are the player's the moment the video ends and the wheel starts: a run that
// ends while the wheel turns keeps them, and the wheel only shows the prize.
void LuckySpinLayer::payPrize(SpinItem* item) {
    // The allowance is spent with the prize, before the wheel turns.
    _allowance.countWatched();
    if (item->getRewardType() == SpinItem::kRewardMagicFish) {
        Wallet::earnProps(kMagicFish, item->getRewardCount());
    } else {
        Wallet::earnGold(kGoldFromLuckySpin, item->getRewardCount());
    }
}

void LuckySpinLayer::onSpinStopped() {
    SpinItem* item = pickedItem();
    // Without a prize there is nothing to show, so the spin finishes at once.
    if (!item) return finishSpin();
    auto* params = __Dictionary::create();
    // A missing prize name is logged as an empty string.
    params->setObject(__String::create(item->getPrizeName() ? item->getPrizeName()->getCString() : ""),
                      "RouletteBonus");
    EventLog::logEventParams("RouletteBonus", params);
    showPrize(item);
    runAfter(this, kFinishDelay, [this] { finishSpin(); });
}

void LuckySpinLayer::showPrize(SpinItem* item) {
    const int count = item->getRewardCount();
    const bool fish = item->getRewardType() == SpinItem::kRewardMagicFish;
    // A fish prize flies to the fish bar and anything else to the gold bar.
    const Vec2 target = GoldDisplay::counterBarTarget(fish ? _fishBar : _goldBar);
    const Vec2 start(_contentSizeValue.width / 2, _contentSizeValue.height / 2 + phoneValue(240));
    // Fish prizes use item 0's icon whatever item was picked.
    const std::string image = fish ? SpinItem::iconFrameName(0) : SpinItem::iconFrameName(item->getIndex());
    if (Sprite* prize = Sprite::createWithSpriteFrameName(image)) {
        prize->setScale(0);
        prize->setOpacity(5);
        prize->setPosition(start);
        _content->addChild(prize, 10);
        // Gold lands at half size and other prizes at 0.8.
        const float landingScale = item->getRewardType() == SpinItem::kRewardGold ? 0.5f : 0.8f;
        prize->runAction(
            Sequence::create(DelayTime::create(0),
                             Spawn::create(FadeTo::create(0.4f, 255), ScaleTo::create(0.4f, 1.0f), nullptr),
                             DelayTime::create(0.4f),
                             Spawn::create(BezierTo::create(0.8f, MenuWidgets::flightPath(start, target)),
                                           ScaleTo::create(0.8f, landingScale), nullptr),
                             RemoveSelf::create(), nullptr));
    }
    GameSound::getInstance()->playEffect(kSoundSpinBonus);
    if (Sprite* glow = Sprite::createWithSpriteFrameName("CommonResource/circleLight.png")) {
        glow->setPosition(start);
        glow->runAction(RepeatForever::create(RotateBy::create(4.0f, 360)));
        // Tagged so finishSpin can find the glow and spin it away.
        _content->addChild(glow, 9, kGlowTag);
    }
    auto* label = QVLabelSpriteFrame::create(__String::createWithFormat("A%d", count)->getCString(),
                                             "LuckySpinLayer/number/rwardNum", kSpinTexture);
    label->setOpacity(0);
    label->setScale(0);
    label->setSpacing(0, 0);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(_contentSizeValue.width / 2, _contentSizeValue.height / 2 + phoneValue(160)));
    _content->addChild(label, 11);
    label->runAction(
        Sequence::create(Spawn::create(FadeTo::create(0.4f, 255), ScaleTo::create(0.4f, 0.9f), nullptr),
                         DelayTime::create(1.0f),
                         Spawn::create(MoveBy::create(0.5f, Vec2(0, 80)), FadeTo::create(0.5f, 0), nullptr),
                         RemoveSelf::create(), nullptr));
}

void LuckySpinLayer::finishSpin() {
    // The prize is already paid, so the counters are read straight from the user record.
    _spinning = false;
    QVGameUser* user = gameUser();
    GoldDisplay::showCounterBarCount(_goldLabel, user->getGold());
    GoldDisplay::showCounterBarCount(_fishLabel, user->getPropCount(kMagicFish));
    _pickedIndex = -1;
    if (auto* glow = dynamic_cast<Sprite*>(_content->getChildByTag(kGlowTag))) {
        glow->runAction(Sequence::create(Spawn::create(RotateBy::create(0.5f, 45), ScaleTo::create(0.5f, 0),
                                                       FadeTo::create(0.5f, 0), nullptr),
                                         DelayTime::create(0.05f), RemoveSelf::create(), nullptr));
    }
    _menu->setEnabled(true);
    refreshSpinState();
    // Marks the paid spin as shown; the day tick was given _video to wait on.
    _video.rewardShown();
    Wallet::announceReward();
}

void LuckySpinLayer::onBackButton(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton);
    dismiss(true);
}

void LuckySpinLayer::onSpinButton(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton);
    // If the video cannot be shown, nothing else changes; completion starts the spin and dismissal
    // restores the menu.
    if (!_video.show({nullptr, [this] { onVideoAdsCompleted(); }, [this] { onVideoAdsDidDismiss(); }}))
        return;
    if (!_pressVideoLogged) {
        _pressVideoLogged = true;
        logSpinEvent("Press_Video");
    }
    // The loading centre stands in while the video runs, and the menu stays off until the
    // dismissal callback.
    showLoadingCentre();
    _menu->setEnabled(false);
}

void LuckySpinLayer::onRetryButton(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton);
    // Asks for a video again and shows loading; the ad-cache notification then refreshes the
    // wheel.
    NativeBridge::prepareVideoAd();
    showLoadingCentre();
}

void LuckySpinLayer::onServerTimeLoaded(Ref*) {
    // Acted on only when no video is under way and no countdown is running, so neither is
    // disturbed.
    if (_video.state() == RewardedVideo::State::kIdle && !isCountdownScheduled()) refreshSpinState();
}

void LuckySpinLayer::onServerTimeFailed(Ref*) {
    if (_video.state() == RewardedVideo::State::kIdle && !isCountdownScheduled()) showRetryButton();
}

void LuckySpinLayer::onVideoAdsCompleted() {
    // The spinning centre hides the button before the turn begins.
    showSpinningCentre();
    startSpin();
    EventLog::logEvent("LuckySpinVideo");
    logSpinEvent("VideoCompleted");
}

void LuckySpinLayer::onVideoAdsDidDismiss() {
    _menu->setEnabled(true);
    refreshSpinState();
}

void LuckySpinLayer::onVideoAdsDidCache(Ref*) {
    if (_video.state() == RewardedVideo::State::kIdle && !isCountdownScheduled()) refreshSpinState();
}

void LuckySpinLayer::show(Node* parent, int zOrder, bool animated) {
    // Does nothing without a parent or when the frame refuses to begin a show.
    if (!parent || !_frame.beginShow()) return;
    _menu->setEnabled(false);
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width / 2, window.height / 2);
    setPosition(parent->convertToNodeSpace(centre));
    parent->addChild(this, zOrder);
    if (!animated) return didShow();
    for (Node* backdrop : {static_cast<Node*>(_background), static_cast<Node*>(_house)}) {
        if (!backdrop) continue;
        backdrop->setOpacity(0);
        backdrop->runAction(FadeTo::create(kMoveSeconds, 255));
    }
    // The content starts half a window above the screen and eases down to the centre while the
    // backdrops fade in.
    _content->setPosition(Vec2(window.width / 2, 1.5f * window.height));
    _frame.runEntrance(kSpinMaskOpacity, kMoveSeconds, _content,
                       EaseExponentialOut::create(MoveTo::create(kMoveSeconds, centre)),
                       [this] { didShow(); });
}

void LuckySpinLayer::didShow() {
    _frame.endShow(kSpinMaskOpacity);
    _menu->setEnabled(true);
}

void LuckySpinLayer::dismiss(bool animated) {
    // Closing is refused while a video is not idle, so a reward callback never arrives after
    // removal.
    if (_video.state() != RewardedVideo::State::kIdle || !_frame.beginDismiss()) return;
    _menu->setEnabled(false);
    if (!animated) return removeSelf();
    for (Node* faded : {static_cast<Node*>(_background), static_cast<Node*>(_house)})
        if (faded) faded->runAction(FadeTo::create(kMoveSeconds, 0));
    const Size window = Director::getInstance()->getWinSize();
    _frame.runExit(
        kMoveSeconds, _content,
        EaseExponentialIn::create(MoveTo::create(kMoveSeconds, Vec2(window.width / 2, 1.5f * window.height))),
        [this] { removeSelf(); });
}

BackKeyAnswer LuckySpinLayer::answerBackKey() {
    dismiss(true);
    return BackKeyAnswer::kClosed;
}

void LuckySpinLayer::removeSelf() {
    _frame.mask()->setOpacity(0);
    // Scaled to zero so nothing is drawn between now and removal.
    _content->setScale(0);
    _frame.endDismiss();
    _menu->setEnabled(true);
    // The banner that onEnter hid is shown again on the way out.
    NativeBridge::showBannerAd(true, NativeBridge::getTopInset() * 0.79f);
    unloadResources();
    removeFromParentAndCleanup(true);
}

void LuckySpinLayer::onEnter() {
    Layer::onEnter();
    // The banner is hidden while the wheel is on screen.
    NativeBridge::dismissBannerAd();
    auto* center = __NotificationCenter::getInstance();
    center->addObserver(this, callfuncO_selector(LuckySpinLayer::onServerTimeLoaded),
                        kNotificationServerTimeLoaded, nullptr);
    center->addObserver(this, callfuncO_selector(LuckySpinLayer::onServerTimeFailed),
                        kNotificationServerTimeFailed, nullptr);
    center->addObserver(this, callfuncO_selector(LuckySpinLayer::onVideoAdsDidCache),
                        NativeBridge::kNotificationVideoAdsDidCache, nullptr);
}

void LuckySpinLayer::onExit() {
    // Removes every observer that onEnter added, so no notification reaches a layer that has left
    // the scene.
    __NotificationCenter::getInstance()->removeAllObservers(this);
    _video.stopListening();
    Layer::onExit();
}

bool LuckySpinLayer::onTouchBegan(Touch*, Event*) {
    // Every touch is swallowed, and a tap outside the content does not close the wheel.
    return true;
}
