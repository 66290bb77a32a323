/*
 * Runs the store dialog: a panel that pops in over a mask, a gold counter placed over the opener's
 * gold bar, a close button, and a free-gold section whose video button changes with the daily
 * video allowance. initWithSource loads the sprite sheets and builds every part, and removeSelf
 * unloads them. refreshVideoButton is the single place that picks among the countdown, loading and
 * ready looks. It runs at build time, after each tick, countdown end or ad cache, and after a
 * reward. Finishing a video grants gold, flies coins to the counter and locks the menu and dismiss
 * until the flight ends.
 */
#include "dialogs/store/StoreAlertLayer.h"

#include <cstdio>

#include "dialogs/widgets/GoldDisplay.h"
#include "dialogs/widgets/MenuWidgets.h"
#include "game/actions/RunAfter.h"
#include "game/events/GameNotifications.h"
#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/ScreenGoldBars.h"
#include "game/records/DailyVideos.h"
#include "game/records/DataSource.h"
#include "game/records/GoldSources.h"
#include "game/records/QVGameUser.h"
#include "game/records/Wallet.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "services/analytics/EventLog.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

constexpr const char* kStoreSheet = "MainMenu/Store/Store.plist";
constexpr const char* kStoreTexture = "MainMenu/Store/Store.pvr.ccz";
// This prefix is used with the store texture for the countdown label's digits.
constexpr const char* kCountdownDigits = "Store/Number/T";

constexpr GLubyte kStoreMaskOpacity = 210;
constexpr float kShowSeconds = 0.5f;
constexpr float kDismissSeconds = 0.3f;
constexpr int kFlyingCoins = 10;
constexpr float kCoinInterval = 0.08f;
// 0.08 × 10 + 0.8 gives 1.6 seconds, which is how long playGoldFly waits before it finishes the
// reward.
constexpr float kGoldFlySeconds = kCoinInterval * kFlyingCoins + 0.8f;
const Color3B kGreyButton(100, 100, 100);

// The store's words, one sheet per language; German and any unknown code read English.
const char* textSheetFor(int languageCode) {
    switch (languageCode) {
    case quoveras::kLanguageRu:
        return "MainMenu/Store/StoreText_Ru.plist";
    case quoveras::kLanguageVi:
        return "MainMenu/Store/StoreText_Vi.plist";
    case quoveras::kLanguageTh:
        return "MainMenu/Store/StoreText_Th.plist";
    case quoveras::kLanguagePt:
        return "MainMenu/Store/StoreText_Pt.plist";
    case quoveras::kLanguageId:
        return "MainMenu/Store/StoreText_Id.plist";
    // Both Chinese language codes share one sheet.
    case quoveras::kLanguageZh:
    case quoveras::kLanguageZht:
        return "MainMenu/Store/StoreText_Zh.plist";
    default:
        return "MainMenu/Store/StoreText_En.plist";
    }
}

// The string must end in ".plist". For example, "MainMenu/Store/StoreText_Ru.plist" becomes
// "MainMenu/Store/StoreText_Ru.pvr.ccz".
std::string textureOfSheet(const std::string& plist) {
    return plist.substr(0, plist.size() - std::string(".plist").size()) + ".pvr.ccz";
}

// When a banner shows, the panel rests lower by phonePair(41, 41). Otherwise it sits at the window
// centre.
float bannerDrop() {
    return NativeBridge::isBannerDisplayed() ? phonePair(41, 41) : 0.0f;
}

// Returns null if the frame is missing, with no scale applied.
Sprite* scaledFrame(const char* frame, float scale) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (sprite) sprite->setScale(scale);
    return sprite;
}

} // namespace

StoreAlertLayer* StoreAlertLayer::create(__String* source) {
    return createAutoreleased<StoreAlertLayer>(&StoreAlertLayer::initWithSource, source);
}

bool StoreAlertLayer::initWithSource(__String* source) {
    // The sheets must be in the frame cache before any part is built from frame names.
    loadSheets();
    if (!Layer::init()) return false;
    _frame.addMask(this);
    // _source must be set before createGoldBar, because goldBarPosition reads it.
    _source = source;
    // Every later create step adds to _panel, so the build stops here if the background could not
    // be made.
    createPanel();
    if (!_panel) return false;
    createGoldBar();
    createCloseButton();
    createFreeGoldSection();
    startTick();
    ModalFrame::swallowTouches(this);
    return true;
}

void StoreAlertLayer::loadSheets() {
    // The chosen sheet is remembered so that unloadSheets releases the same sheet that was loaded.
    _textSheet = textSheetFor(quoveras::getCurrentLanguageCode());
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kStoreSheet);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_textSheet);
}

void StoreAlertLayer::unloadSheets() {
    MenuParts::unloadSheet(kStoreSheet, kStoreTexture);
    MenuParts::unloadSheet(_textSheet.c_str(), textureOfSheet(_textSheet).c_str());
}

void StoreAlertLayer::createPanel() {
    Sprite* background =
        quoveras::QVResourcesManager::getInstance()->createSprite("MainMenu/Store/StoreAlertBG.pvr.ccz");
    if (!background) return;
    background->setScale(phoneArtScale());
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    Node* panel = Node::create();
    panel->setCascadeOpacityEnabled(true);
    panel->addChild(background, 0);
    // The panel's size is the background's scaled size, so every child is positioned in scaled
    // panel coordinates.
    panel->setContentSize(background->getContentSize() * background->getScale());
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(restingPanelCentre());
    addChild(panel);
    _panel = panel;

    const Size size = _panel->getContentSize();
    if (Sprite* title = Sprite::createWithSpriteFrameName("StoreText/Title.png")) {
        title->setAnchorPoint(Vec2(0.5f, 0.45f));
        // The title is lowered by phoneValue(5), except for Chinese, where it sits at the panel's
        // top edge.
        title->setPosition(
            Vec2(size.width / 2, size.height - (MenuParts::isChinese() ? 0.0f : phoneValue(5))));
        _panel->addChild(title, 3);
    }
    // With the menu at the origin, menu item positions are plain panel coordinates.
    _menu = Menu::create();
    _menu->setPosition(Vec2::ZERO);
    _panel->addChild(_menu, 3);
}

void StoreAlertLayer::createGoldBar() {
    // Any earlier bar is removed first, so calling this again does not stack bars. The label comes
    // back through the out-parameter.
    if (_goldBar) _goldBar->removeFromParent();
    QVLabelSpriteFrame* label = nullptr;
    Node* bar = GoldDisplay::createGoldBar(gameUser()->getGold(), phoneValue(4), &label);
    _goldBar = bar;
    _goldLabel = label;
    if (!_goldBar) return;
    _goldBar->setPosition(goldBarPosition());
    _panel->addChild(_goldBar, 1);
}

Vec2 StoreAlertLayer::restingPanelCentre() const {
    const Size window = Director::getInstance()->getWinSize();
    return Vec2(window.width / 2, window.height / 2 - bannerDrop());
}

// Exactly over the gold bar of the screen that opened the store: one bar shows, not two.
Vec2 StoreAlertLayer::goldBarPosition() const {
    // A null source or any unknown source counts as the main menu.
    const std::string source = _source ? _source->getCString() : "";
    const GoldScreen opener = source == kSourcePlay        ? GoldScreen::Play
                              : source == kSourceMyRecords ? GoldScreen::MyRecords
                                                           : GoldScreen::MainMenu;
    const Size size = _panel->getContentSize();
    // Converts the screen position into panel space. It subtracts the resting panel centre and
    // adds half the panel size, because the panel is centre-anchored. For example, a bar at (100,
    // 900) with centre (360, 640) and a 600×800 panel lands at (40, 660).
    return screenGoldBarCentre(opener) - restingPanelCentre() + Vec2(size.width / 2, size.height / 2);
}

void StoreAlertLayer::createCloseButton() {
    Sprite* normal = Sprite::createWithSpriteFrameName("Store/Close.png");
    if (!normal) return;
    // The pressed image is a second sprite scaled to 0.93, because one sprite cannot be both
    // states.
    auto* close = QVMenuItemSprite::create(normal, scaledFrame("Store/Close.png", 0.93f), this,
                                           menu_selector(StoreAlertLayer::onCloseButton), false);
    const Size size = _panel->getContentSize();
    close->setPosition(Vec2(size.width - phoneValue(40), size.height - phoneValue(30)));
    _menu->addChild(close);
}

void StoreAlertLayer::createFreeGoldSection() {
    // Rebuilding replaces any earlier section instead of adding a second one.
    if (_freeGoldNode) _freeGoldNode->removeFromParent();
    Sprite* background = Sprite::createWithSpriteFrameName("Store/watchingVideoBG.png");
    if (!background) return;
    Node* section = Node::create();
    section->setCascadeOpacityEnabled(true);
    section->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size sectionSize = background->getContentSize();
    section->setContentSize(sectionSize);
    background->setPosition(Vec2(sectionSize.width / 2, sectionSize.height / 2));
    section->addChild(background, 0);
    const float middle = sectionSize.height / 2 + phoneValue(5);
    if (Sprite* coin = Sprite::createWithSpriteFrameName("CommonResource/gold.png")) {
        coin->setPosition(Vec2(phoneValue(93), middle));
        section->addChild(coin, 1);
    }
    if (Sprite* text = Sprite::createWithSpriteFrameName("StoreText/freeCoin.png")) {
        text->setAnchorPoint(Vec2(0, 0.5f));
        text->setPosition(Vec2(phoneValue(131), middle));
        section->addChild(text, 1);
    }
    _freeGoldNode = section;
    // The video views are added straight to _panel, not to this section, so they can be rebuilt on
    // their own. They sit at the same spot whatever state they show.
    refreshVideoButton();
    const Size size = _panel->getContentSize();
    _freeGoldNode->setPosition(Vec2(size.width / 2, size.height - phoneValue(821)));
    _panel->addChild(_freeGoldNode, 1);
}

Sprite* StoreAlertLayer::createVideoButtonImage(bool grey) {
    Sprite* background = Sprite::createWithSpriteFrameName("Store/videoBtnBg.png");
    Sprite* icon = Sprite::createWithSpriteFrameName("Store/videoIcon.png");
    Sprite* text = Sprite::createWithSpriteFrameName("StoreText/watch.png");
    // If any of the three frames is missing, the plain background comes back, and that background
    // may itself be null.
    if (!background || !icon || !text) return background;
    // Thai text gets a wider gap of phoneValue(20) between the icon and the text, instead of
    // phoneValue(5).
    const float gap = phoneValue(quoveras::getCurrentLanguageCode() == quoveras::kLanguageTh ? 20 : 5);
    const Size iconSize = icon->getContentSize();
    const Size textSize = text->getContentSize();
    Node* content = Node::create();
    content->setCascadeOpacityEnabled(true);
    content->setAnchorPoint(Vec2(0.5f, 0.5f));
    content->setContentSize(
        Size(iconSize.width + gap + textSize.width, std::max(iconSize.height, textSize.height)));
    const float middle = content->getContentSize().height / 2;
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setPosition(Vec2(0, middle));
    content->addChild(icon, 1);
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(Vec2(iconSize.width + gap, middle));
    content->addChild(text, 1);
    const Size size = background->getContentSize();
    content->setPosition(Vec2(size.width / 2, size.height / 2 + phoneValue(4)));
    background->setCascadeOpacityEnabled(true);
    background->addChild(content, 1);
    if (grey) {
        // Greying tints each part separately, because a colour set on a parent is not passed to
        // its children here.
        for (Sprite* part : {background, icon, text})
            part->setColor(kGreyButton);
    }
    return background;
}

void StoreAlertLayer::refreshVideoButton() {
    const DailyVideos::State allowance = _allowance.state();
    // The loading look appears only when a video is allowed but no ad is ready yet, and it also
    // asks for an ad. A used-up allowance falls to the plain button, so that a press can show the
    // limit tip.
    if (allowance == DailyVideos::State::kCoolingDown) {
        showVideoCountdownLook();
    } else if (allowance == DailyVideos::State::kReady && !NativeBridge::isVideoAdAvailable()) {
        showVideoLoading();
        NativeBridge::prepareVideoAd();
    } else {
        showVideoButton();
    }
}

void StoreAlertLayer::showVideoCountdownLook() {
    // Each call builds a fresh grey image and label in place of the old ones. It then hides
    // whichever other look was showing.
    if (_countdownImage) _countdownImage->removeFromParent();
    if (_countdownLabel) _countdownLabel->removeFromParent();
    const Size size = _panel->getContentSize();
    _countdownImage = createVideoButtonImage(true);
    if (_countdownImage) {
        _countdownImage->setPosition(Vec2(phoneValue(530), size.height - phoneValue(819)));
        _panel->addChild(_countdownImage, 3);
    }
    // "0.0.0" shows until the first countdown report reaches showCoolDownLeft.
    _countdownLabel = QVLabelSpriteFrame::create("0.0.0", kCountdownDigits, kStoreTexture);
    _countdownLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    _countdownLabel->setPosition(Vec2(phoneValue(530), size.height - phoneValue(814)));
    _panel->addChild(_countdownLabel, 4);
    if (_videoButton) _videoButton->setVisible(false);
    if (_loadingNode) _loadingNode->setVisible(false);
    startVideoCountdown();
}

void StoreAlertLayer::showVideoButton() {
    if (_videoButton) _videoButton->removeFromParent();
    // Two separate images are built, because the normal and pressed sprites each need their own
    // parent.
    Sprite* pressed = createVideoButtonImage(false);
    if (pressed) pressed->setScale(0.93f);
    _videoButton = QVMenuItemSprite::create(createVideoButtonImage(false), pressed, this,
                                            menu_selector(StoreAlertLayer::onVideoButton), false);
    _videoButton->setPosition(Vec2(phoneValue(530), _panel->getContentSize().height - phoneValue(819)));
    _menu->addChild(_videoButton, 1);
    // The display event is logged at most once for each opening of the store.
    if (!_videoDisplayLogged) {
        _videoDisplayLogged = true;
        logShopEvent("Display_Video");
    }
    if (_countdownImage) _countdownImage->setVisible(false);
    if (_countdownLabel) _countdownLabel->setVisible(false);
    if (_loadingNode) _loadingNode->setVisible(false);
}

void StoreAlertLayer::showVideoLoading() {
    if (_loadingNode) _loadingNode->removeFromParent();
    Sprite* greyImage = createVideoButtonImage(true);
    _loadingNode = Node::create();
    _loadingNode->setCascadeOpacityEnabled(true);
    _loadingNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    // A missing grey image leaves a zero-size node, and the loading row is then centred on its
    // origin.
    const Size size = greyImage ? greyImage->getContentSize() : Size::ZERO;
    _loadingNode->setContentSize(size);
    if (greyImage) {
        greyImage->setPosition(Vec2(size.width / 2, size.height / 2));
        _loadingNode->addChild(greyImage, 0);
    }
    Sprite* circle = MenuWidgets::createLoadingCircle();
    Sprite* text = Sprite::createWithSpriteFrameName(MenuWidgets::loadingTextFrame());
    if (circle && text) {
        Node* row = Node::create();
        row->setCascadeOpacityEnabled(true);
        row->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size circleSize = circle->getContentSize();
        const Size textSize = text->getContentSize();
        const float gap = phoneValue(5);
        row->setContentSize(
            Size(circleSize.width + gap + textSize.width, std::max(circleSize.height, textSize.height)));
        const float middle = row->getContentSize().height / 2;
        circle->setPosition(Vec2(circleSize.width / 2, middle));
        row->addChild(circle, 1);
        text->setAnchorPoint(Vec2(0, 0.5f));
        text->setPosition(Vec2(circleSize.width + gap, middle));
        row->addChild(text, 1);
        row->setPosition(Vec2(size.width / 2, size.height / 2 + phoneValue(6)));
        _loadingNode->addChild(row, 1);
    }
    _loadingNode->setPosition(Vec2(phoneValue(530), _panel->getContentSize().height - phoneValue(819)));
    _panel->addChild(_loadingNode, 3);
    if (_videoButton) _videoButton->setVisible(false);
    if (_countdownImage) _countdownImage->setVisible(false);
    if (_countdownLabel) _countdownLabel->setVisible(false);
}

void StoreAlertLayer::startVideoCountdown() {
    // Countdown reports go to showCoolDownLeft, and the second callback hands control back to
    // refreshVideoButton to pick the next look.
    _clock.startCountdown([this](double seconds) { showCoolDownLeft(seconds); },
                          [this] { refreshVideoButton(); });
}

void StoreAlertLayer::showCoolDownLeft(double seconds) {
    if (!_countdownLabel) return;
    const long long whole = static_cast<long long>(seconds);
    char text[48];
    // Hours are not wrapped. For example, 3725.9 seconds becomes 3725, which prints as "01.02.05".
    std::snprintf(text, sizeof text, "%.2lld.%.2lld.%.2lld", whole / 3600, whole / 60 % 60, whole % 60);
    _countdownLabel->setString(text);
}

// A new day only changes the video button's look, which no reward is animating: the store starts
// it at any time, even under a video.
void StoreAlertLayer::startTick() {
    _clock.startTick([this] { refreshVideoButton(); });
}

void StoreAlertLayer::refreshGoldLabel() {
    GoldDisplay::showCounterBarCount(_goldLabel, gameUser()->getGold());
}

void StoreAlertLayer::onCloseButton(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton);
    dismiss();
}

void StoreAlertLayer::onVideoButton(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton);
    // A press with the allowance used up only shows the tip and never starts a video.
    if (_allowance.state() == DailyVideos::State::kUsedUp) {
        showVideoLimitTip();
        return;
    }
    // If the video does not start, nothing is logged and the button stays enabled. The first slot
    // is passed as null.
    if (!_video.show({nullptr, [this] { onVideoAdsCompleted(); }, [this] { onVideoAdsDidDismiss(); }}))
        return;
    logShopEvent("Press_Video");
    // Disabling the button stops a second press while the video is running.
    if (_videoButton) _videoButton->setEnabled(false);
}

void StoreAlertLayer::showVideoLimitTip() {
    // Pressing again removes the running tip first, so only one tip exists and its animation
    // restarts.
    removeVideoLimitTip();
    _limitTip = Sprite::createWithSpriteFrameName("StoreText/videoPlayLimit.png");
    if (!_limitTip) return;
    const Size size = _panel->getContentSize();
    _limitTip->setPosition(Vec2(size.width / 2, size.height - phoneValue(750)));
    _limitTip->setOpacity(100);
    _limitTip->setScale(0.8f);
    _panel->addChild(_limitTip, 4);
    // The tip rises by half of phoneValue(50) over 0.2 seconds while fading in and growing to full
    // size. It then rises the same amount again over 1 second, fades out over 0.5 seconds and
    // removes itself, about 1.7 seconds in all.
    const Vec2 rise(0, phoneValue(50) / 2);
    _limitTip->runAction(Sequence::create(
        EaseSineIn::create(Spawn::create(FadeTo::create(0.2f, 255), ScaleTo::create(0.2f, 1.0f),
                                         MoveBy::create(0.2f, rise), nullptr)),
        MoveBy::create(1.0f, rise), FadeTo::create(0.5f, 0),
        CallFunc::create([this] { removeVideoLimitTip(); }), nullptr));
}

void StoreAlertLayer::removeVideoLimitTip() {
    if (!_limitTip) return;
    _limitTip->stopAllActions();
    _limitTip->removeFromParent();
    // Clearing the pointer makes any later removal a no-op.
    _limitTip = nullptr;
}

void StoreAlertLayer::onGoldChanged(Ref*) {
    refreshGoldLabel();
}

void StoreAlertLayer::onVideoAdsCompleted() {
    Wallet::earnGold(kGoldFromStoreVideo, kGoldPerVideo);
    // The watch is counted before the coins fly, so the refresh at the end of the flight sees the
    // new allowance.
    _allowance.countWatched();
    playGoldFly();
    logShopEvent("VideoCompleted");
}

void StoreAlertLayer::onVideoAdsDidDismiss() {
    _menu->setEnabled(true);
    _isLocked = false;
    refreshVideoButton();
}

void StoreAlertLayer::onVideoAdsDidCache(Ref*) {
    // A cached ad swaps in the ready button only when no video is in progress and no countdown is
    // running. This way the countdown look is never replaced early.
    if (_video.state() == RewardedVideo::State::kIdle && !_clock.isCountdownScheduled()) refreshVideoButton();
}

void StoreAlertLayer::playGoldFly() {
    // Locking both the menu and _isLocked makes dismiss ignore the close button and the back key
    // until onGoldFlyFinished.
    _menu->setEnabled(false);
    _isLocked = true;
    const Vec2 target = GoldDisplay::counterBarTarget(_goldBar);
    const Vec2 start(phoneValue(80), _panel->getContentSize().height - phoneValue(816));
    // Each coin starts invisible at scale 0 and begins k × 0.08 seconds after the first, so coin 9
    // starts at 0.72 seconds. A missing coin frame stops the rest from being made.
    for (int k = 0; k < kFlyingCoins; ++k) {
        Sprite* coin = Sprite::createWithSpriteFrameName("CommonResource/gold.png");
        if (!coin) break;
        coin->setOpacity(5);
        coin->setScale(0);
        coin->setPosition(start);
        _panel->addChild(coin, 10);
        coin->runAction(
            Sequence::create(DelayTime::create(kCoinInterval * k),
                             Spawn::create(FadeTo::create(0.3f, 255), ScaleTo::create(0.3f, 0.5f), nullptr),
                             Spawn::create(BezierTo::create(1.2f, MenuWidgets::flightPath(start, target)),
                                           ScaleTo::create(1.2f, 1.0f), nullptr),
                             CallFunc::create([] { GameSound::getInstance()->playEffect(kSoundCoins); }),
                             DelayTime::create(0.05f), RemoveSelf::create(), nullptr));
    }
    runAfter(this, kGoldFlySeconds, [this] { onGoldFlyFinished(); });
}

void StoreAlertLayer::onGoldFlyFinished() {
    _menu->setEnabled(true);
    _isLocked = false;
    // The gold label is refreshed only now, so the count changes when the coins arrive rather than
    // when the gold was earned.
    refreshGoldLabel();
    refreshVideoButton();
    _video.rewardShown();
    Wallet::announceReward();
}

void StoreAlertLayer::show(Node* parent, int zOrder) {
    // Showing does nothing without a parent, or when the frame refuses to begin showing.
    if (!parent || !_frame.beginShow()) return;
    setPosition(Vec2::ZERO);
    parent->addChild(this, zOrder);
    // The panel grows from 0 to 1.1 and settles at 1 over 0.4 seconds in total.
    _panel->setScale(0);
    _panel->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.2f, 1.1f)),
                                       EaseSineIn::create(ScaleTo::create(0.2f, 1.0f)), nullptr));
    _frame.runEntrance(kStoreMaskOpacity, kShowSeconds, this, DelayTime::create(kShowSeconds), nullptr);
}

void StoreAlertLayer::dismiss() {
    // Dismiss is ignored while locked, so a dismiss that starts here also locks against being run
    // twice.
    if (_isLocked || !_frame.beginDismiss()) return;
    _menu->setEnabled(false);
    _isLocked = true;
    // The mask fade and the panel's 0.2 + 0.1 second shrink both take 0.3 seconds, and removeSelf
    // runs after the same time.
    _frame.fadeMask(0, kDismissSeconds);
    _panel->runAction(Sequence::create(
        ScaleTo::create(0.2f, 1.1f),
        Spawn::create(FadeTo::create(0.1f, 0), ScaleTo::create(0.1f, 0.8f), nullptr), nullptr));
    runAfter(this, kDismissSeconds, [this] { removeSelf(); });
}

BackKeyAnswer StoreAlertLayer::answerBackKey() {
    dismiss();
    // Reports closed even when dismiss was ignored because of a lock.
    return BackKeyAnswer::kClosed;
}

void StoreAlertLayer::removeSelf() {
    _frame.endDismiss();
    // Sheets are unloaded only here, after the exit animation has finished with their frames.
    unloadSheets();
    removeFromParentAndCleanup(true);
}

void StoreAlertLayer::bannerMoved() {
    // The gold bar's target is computed again, so the bar stays over the opener's bar after the
    // panel moves.
    _panel->runAction(MoveTo::create(0.3f, restingPanelCentre()));
    if (_goldBar) _goldBar->runAction(MoveTo::create(0.3f, goldBarPosition()));
}

void StoreAlertLayer::onEnter() {
    Layer::onEnter();
    auto* center = __NotificationCenter::getInstance();
    // The gold label refreshes on the magic-fish notification. Both observers are removed again in
    // onExit.
    center->addObserver(this, callfuncO_selector(StoreAlertLayer::onGoldChanged),
                        kNotificationDidGetMagicFish, nullptr);
    center->addObserver(this, callfuncO_selector(StoreAlertLayer::onVideoAdsDidCache),
                        NativeBridge::kNotificationVideoAdsDidCache, nullptr);
}

void StoreAlertLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    logShopEvent("Display");
}

void StoreAlertLayer::onExit() {
    __NotificationCenter::getInstance()->removeAllObservers(this);
    _video.stopListening();
    Layer::onExit();
}

bool StoreAlertLayer::onTouchBegan(Touch*, Event*) {
    // Claims every touch that begins on this layer.
    return true;
}

void StoreAlertLayer::logShopEvent(const char* value) {
    // Without a source, no event is logged. Otherwise the source is the key and the event name is
    // its value.
    if (!_source) return;
    auto* params = __Dictionary::create();
    params->setObject(__String::create(value), _source->getCString());
    EventLog::logEventParams("Shop", params);
}
