/*
 * Builds and runs the game-over dialog for a missed target. The panel holds a title, the gold bar,
 * a score plate, a close button and a play-on button priced in gold or marked free. When a
 * rewarded video is on offer it also holds a video button, or a loading plate standing in for it.
 * create runs initWithGameData, which sizes the panel from its background and calls buildPanel.
 * onEnter listens for the video-cached notification and runs the entrance, enabling the menu only
 * when it ends. Buttons report to _delegate; dismiss ends in removeSelf, which unloads the alert
 * sheet. The busy and dismissing state of _frame and the state of _video decide when the video
 * area may be rebuilt.
 */
#include "dialogs/alert/AlertLayer.h"

#include "dialogs/widgets/GoldDisplay.h"
#include "game/actions/RunAfter.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/ScreenGoldBars.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/PlayOn.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "services/analytics/EventLog.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

// Durations in seconds for the panel's entrance and exit, the video-area refresh delay, the gold
// bar's move after a banner change, and one turn of the loading wheel.
constexpr float kEntrance = 0.4f;
constexpr float kExitFade = 0.25f;
constexpr float kExitShrink = 0.3f;
// The panel starts its entrance from this scale and shrinks back to it on exit.
constexpr float kHiddenScale = 0.01f;
constexpr float kVideoStepDelay = 0.5f;
constexpr float kBannerMove = 0.4f;
constexpr float kLoadingTurn = 3.5f;
constexpr int kDefaultPlayOnPrice = 20;
const Color3B kTargetTint(239, 34, 48);

// Layout in art pixels, from the panel's top (H) or its sides (W).
constexpr float kCloseMarginInArt = 25;
constexpr float kCloseFromRightInArt = 50;
constexpr float kCloseFromTopInArt = 16;
// With a video on offer, the play-on button and score plate move up (221 instead of 298, 113
// instead of 150 art pixels from the top) to make room for the video button at 330.
constexpr float kPlayOnFromTopWithVideo = 221;
constexpr float kPlayOnFromTop = 298;
constexpr float kScoreFromTopWithVideo = 113;
constexpr float kScoreFromTop = 150;
constexpr float kVideoFromTop = 330;
constexpr float kScoreTextDropInArt = 3;
constexpr float kLoadingGapInArt = 8;

// Takes fractions of the node's content size in its own space; for example, (0.5, 0.5) on a 100 by
// 40 node gives (50, 20).
Vec2 pointOf(const Node* node, float x, float y) {
    const Size size = node->getContentSize();
    return Vec2(size.width * x, size.height * y);
}

// The title sits a little left in the languages whose words run wider.
float titleShift() {
    switch (quoveras::getCurrentLanguageCode()) {
    case quoveras::kLanguageRu:
        return phoneValue(15);
    case quoveras::kLanguagePt:
        return phoneValue(13);
    default:
        return 0.0f;
    }
}

// The x of the "continue" text on the free play-on button, chosen by language and passed through
// phoneValue like every art-pixel figure here.
float continueTextX() {
    switch (quoveras::getCurrentLanguageCode()) {
    case quoveras::kLanguageZh:
    case quoveras::kLanguageZht:
        return phoneValue(197);
    case quoveras::kLanguageRu:
        return phoneValue(160);
    case quoveras::kLanguageVi:
        return phoneValue(167);
    default:
        return phoneValue(175);
    }
}

// Digit labels are drawn from alert-sheet frames whose names start with prefix. letterSpacing goes
// to setSpacing as its first argument.
QVLabelSpriteFrame* alertDigits(const std::string& text, const char* prefix, float letterSpacing) {
    QVLabelSpriteFrame* label = QVLabelSpriteFrame::create(text.c_str(), prefix, sheets::kAlert.texture);
    label->setSpacing(letterSpacing, 1.0f);
    return label;
}

} // namespace

AlertLayer* AlertLayer::create(QVGameData* game) {
    return createAutoreleased<AlertLayer>(&AlertLayer::initWithGameData, game);
}

// Sheets load here, before init, because buildPanel's frameSprite and languageSprite calls need
// their frames. The common sheet is added only when one of its frames is missing, and
// unloadResources never removes it.
AlertLayer::AlertLayer() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(sheets::kAlert.plist);
    // The screens keep the common sheet loaded; the gold bar needs it even if one did not.
    if (!frames->getSpriteFrameByName("CommonResource/goldBG.png"))
        frames->addSpriteFramesWithFile(sheets::kCommon.plist);
}

void AlertLayer::setGame(QVGameData* game) {
    _game = game;
}

void AlertLayer::setGoldBar(Node* goldBar) {
    _goldBar = goldBar;
}

void AlertLayer::setGoldLabel(QVLabelSpriteFrame* goldLabel) {
    _goldLabel = goldLabel;
}

bool AlertLayer::initWithGameData(QVGameData* game) {
    if (!Layer::init()) return false;
    setGame(game);
    _stage = game ? game->getStage() : 0;
    // Fixed once per dialog: the game must exist, its video play-on must not be used yet, and an
    // ad must be ready now. The layout positions below depend on it.
    _videoOffered = game && !game->getDidUseVideoPlayOn() && NativeBridge::isVideoAdAvailable();

    const Size window = Director::getInstance()->getWinSize();
    _frame.addMask(this);

    _content = Node::create();
    _background = quoveras::QVResourcesManager::getInstance()->createSprite("Game/AlertLayerBG.pvr.ccz");
    // Without its picture, the dialog still builds on an empty sprite, so the panel's size is
    // zero.
    if (!_background) {
        CCLOGERROR("game-over dialog: no background picture");
        _background = Sprite::create();
    }
    _background->setScale(phoneArtScale());
    _background->setAnchorPoint(Vec2::ZERO);
    _background->setPosition(Vec2::ZERO);
    _content->addChild(_background);
    // The panel's size in window units is the background's size times its scale. All layout below
    // measures from this size.
    _contentSizeValue = Size(_background->getContentSize().width * _background->getScaleX(),
                             _background->getContentSize().height * _background->getScaleY());
    _content->setContentSize(_contentSizeValue);
    // Centring the anchor at the window's centre makes the entrance and exit scale about the
    // panel's middle.
    _content->setAnchorPoint(Vec2(0.5f, 0.5f));
    _content->setPosition(Vec2(window.width / 2, window.height / 2));
    // With cascading opacity, the exit fade on _content also fades every child of the panel.
    _content->setCascadeOpacityEnabled(true);
    addChild(_content, 0);

    buildPanel();
    EventLog::logEventLabel(PlayOn::kEvent, "Display");

    ModalFrame::swallowTouches(this);
    return true;
}

void AlertLayer::buildPanel() {
    const float w = _contentSizeValue.width;
    const float h = _contentSizeValue.height;

    Sprite* title = languageSprite("AlertLayer/tryAgain");
    // An anchor of 0.65 up the title, placed at the panel's top edge, lets part of the title stand
    // above the panel.
    title->setAnchorPoint(Vec2(0.5f, 0.65f));
    title->setPosition(Vec2(w / 2 - titleShift(), h));
    _content->addChild(title, 1);

    createGoldBar();

    _menu = Menu::create();
    _menu->setPosition(Vec2::ZERO);
    _content->addChild(_menu, 1);

    Sprite* close = frameSprite("AlertLayer/Close.png");
    // The close image sits centred in a larger invisible node, so its tap area is wider and taller
    // by margin (25 art pixels) than the image itself.
    const float margin = phoneValue(kCloseMarginInArt);
    Node* closeArea = Node::create();
    closeArea->setContentSize(
        Size(close->getContentSize().width + margin, close->getContentSize().height + margin));
    closeArea->setCascadeOpacityEnabled(true);
    close->setPosition(pointOf(closeArea, 0.5f, 0.5f));
    closeArea->addChild(close);
    _closeButton = MenuItemNormalSprite::create(closeArea, this, menu_selector(AlertLayer::onCloseAction), 0);
    _closeButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    _closeButton->setPosition(Vec2(w - phoneValue(kCloseFromRightInArt), h - phoneValue(kCloseFromTopInArt)));
    _menu->addChild(_closeButton);

    _playOnButton = MenuItemNormalSprite::create(createPlayOnButtonImage(), this,
                                                 menu_selector(AlertLayer::onPlayOnAction), 20);
    _playOnButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    _playOnButton->setPosition(
        Vec2(w / 2, h - phoneValue(_videoOffered ? kPlayOnFromTopWithVideo : kPlayOnFromTop)));
    _menu->addChild(_playOnButton);

    addScorePlate(h - phoneValue(_videoOffered ? kScoreFromTopWithVideo : kScoreFromTop));

    // Availability is checked again: a ready ad gets the button, otherwise loading is requested
    // and the loading plate stands in until onVideoDidCache refreshes it.
    if (_videoOffered) {
        if (NativeBridge::isVideoAdAvailable()) {
            showVideoButton();
        } else {
            NativeBridge::prepareVideoAd();
            showVideoLoading();
        }
    }
}

// The score reached, an "x", and the target it missed, in red.
void AlertLayer::addScorePlate(float y) {
    _scorePlate = frameSprite("AlertLayer/scoreBG.png");
    _scorePlate->setPosition(Vec2(_contentSizeValue.width / 2, y));
    _content->addChild(_scorePlate, 2);

    const int score = _game ? _game->getScore() : 0;
    const int target = _game ? _game->getCurrentTargetScore() : 0;
    QVLabelSpriteFrame* reached =
        alertDigits(std::string(QVLabelSpriteFrame::formatWithCommas(score)) + "x", "AlertLayer/number/S", 0);
    QVLabelSpriteFrame* missed =
        alertDigits(QVLabelSpriteFrame::formatWithCommas(target), "AlertLayer/number/S", 0);
    missed->setColor(kTargetTint);
    const float total = reached->getContentSize().width + missed->getContentSize().width;
    const Vec2 middle = pointOf(_scorePlate, 0.5f, 0.5f) - Vec2(0, phoneValue(kScoreTextDropInArt));
    reached->setAnchorPoint(Vec2(0.0f, 0.5f));
    reached->setPosition(middle - Vec2(total / 2, 0));
    missed->setAnchorPoint(Vec2(0.0f, 0.5f));
    missed->setPosition(reached->getPosition() + Vec2(reached->getContentSize().width, 0));
    _scorePlate->addChild(reached);
    _scorePlate->addChild(missed);
}

// Any earlier bar is removed and both pointers cleared before the new bar is made. The label
// returned through the out parameter is the one goldChanged later updates.
Node* AlertLayer::createGoldBar() {
    if (_goldBar) _goldBar->removeFromParent();
    setGoldBar(nullptr);
    setGoldLabel(nullptr);

    QVLabelSpriteFrame* label = nullptr;
    Node* bar = GoldDisplay::createGoldBar(gameUser()->getGold(), phoneValue(3), &label);
    setGoldBar(bar);
    setGoldLabel(label);
    bar->setPosition(goldBarPosition());
    _content->addChild(bar, 1);
    return bar;
}

// Exactly over the play screen's gold bar, in the panel's space: one bar shows, not two.
Vec2 AlertLayer::goldBarPosition() const {
    // The panel rests unscaled at the window's centre, so its space is the window's shifted.
    const Vec2 origin = _content->getPosition() - pointOf(_content, 0.5f, 0.5f);
    return screenGoldBarCentre(GoldScreen::Play) - origin;
}

Node* AlertLayer::createPlayOnButtonImage() {
    Sprite* button = frameSprite("AlertLayer/continueBtn.png");
    // Once gameUser reports a play-on already used, the button shows the gold price; before that
    // it shows the free badge.
    if (gameUser()->getDidPlayOnGame()) {
        addGoldLook(button);
    } else {
        addFreeLook(button);
    }
    const int bonus = _game ? _game->getPlayOnBonusScore() : 0;
    QVLabelSpriteFrame* label = alertDigits(std::string("A") + QVLabelSpriteFrame::formatWithCommas(bonus),
                                            "AlertLayer/number/E", -2);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(pointOf(button, 0.5f, 1.0f));
    button->addChild(label);
    return button;
}

void AlertLayer::addGoldLook(Sprite* button) {
    Sprite* text = languageSprite("AlertLayer/goldContinue");
    text->setPosition(pointOf(button, 0.5f, 0.62f));
    button->addChild(text);
    // Without game data the price shown is kDefaultPlayOnPrice (20).
    const int price = _game ? _game->getPlayOnPrice() : kDefaultPlayOnPrice;
    QVLabelSpriteFrame* label = alertDigits(std::to_string(price), "AlertLayer/number/G", -1.3f);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(phoneValue(25), 0));
    text->addChild(label);
}

void AlertLayer::addFreeLook(Sprite* button) {
    Sprite* badge = frameSprite("AlertLayer/freeBg.png");
    badge->setAnchorPoint(Vec2(0.5f, 0.45f));
    // The badge's right edge meets the button's right edge, and it is centred on the button's
    // height.
    badge->setPosition(Vec2(button->getContentSize().width - badge->getContentSize().width / 2,
                            button->getContentSize().height / 2));
    button->addChild(badge);
    Sprite* free = languageSprite("AlertLayer/free");
    free->setAnchorPoint(Vec2(0.38f, 0.5f));
    free->setPosition(pointOf(badge, 0.5f, 0.5f));
    badge->addChild(free);
    Sprite* text = languageSprite("AlertLayer/continue");
    text->setPosition(Vec2(continueTextX(), button->getContentSize().height / 2 + phoneValue(3)));
    button->addChild(text);
}

// Replaces any earlier video button at the loading plate's spot, then removes the plate. The
// display event is logged once per dialog, however often the button is rebuilt.
void AlertLayer::showVideoButton() {
    if (_videoButton) _videoButton->removeFromParent();
    Sprite* image = frameSprite("AlertLayer/videoBtn.png");
    Sprite* text = languageSprite("AlertLayer/videoFree");
    text->setPosition(pointOf(image, 0.5f, 0.55f));
    image->addChild(text);
    _videoButton = MenuItemNormalSprite::create(image, this, menu_selector(AlertLayer::onVideoAction), 25);
    _videoButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    _videoButton->setPosition(
        Vec2(_contentSizeValue.width / 2, _contentSizeValue.height - phoneValue(kVideoFromTop)));
    _menu->addChild(_videoButton);
    if (!_videoDisplayLogged) {
        _videoDisplayLogged = true;
        EventLog::logEventLabel(PlayOn::kEvent, "Video_Display");
    }
    if (_videoLoading) {
        _videoLoading->removeFromParent();
        _videoLoading = nullptr;
    }
}

// The video button's place while no video is loaded: the same plate with a turning wheel.
void AlertLayer::showVideoLoading() {
    if (_videoLoading) _videoLoading->removeFromParent();
    _videoLoading = frameSprite("AlertLayer/videoBtn.png");
    _videoLoading->setPosition(
        Vec2(_contentSizeValue.width / 2, _contentSizeValue.height - phoneValue(kVideoFromTop)));
    _content->addChild(_videoLoading, 1);

    Sprite* icon = frameSprite("AlertLayer/loadingIcon.png");
    Sprite* text = languageSprite("AlertLayer/loading");
    const float gap = phoneValue(kLoadingGapInArt);
    const Size iconSize = icon->getContentSize();
    const Size textSize = text->getContentSize();
    Node* row = Node::create();
    row->setContentSize(
        Size(iconSize.width + gap + textSize.width, std::max(iconSize.height, textSize.height)));
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPosition(pointOf(_videoLoading, 0.5f, 0.54f));
    icon->setPosition(Vec2(iconSize.width / 2, row->getContentSize().height / 2));
    text->setAnchorPoint(Vec2(0.0f, 0.5f));
    text->setPosition(Vec2(iconSize.width + gap, row->getContentSize().height / 2));
    row->addChild(icon);
    row->addChild(text);
    _videoLoading->addChild(row);
    // RotateTo 0 after each full turn resets the rotation, so the angle does not keep growing.
    icon->runAction(RepeatForever::create(
        Sequence::create(RotateBy::create(kLoadingTurn, 360), RotateTo::create(0, 0), nullptr)));

    // The video button is disabled and hidden rather than removed, so showVideoButton can replace
    // it later.
    if (_videoButton) {
        _videoButton->setEnabled(false);
        _videoButton->setVisible(false);
    }
}

void AlertLayer::refreshVideoButton() {
    // Nothing changes during the entrance or exit, or while a video is being shown or its answer
    // is pending.
    if (_frame.isBusy() || _video.state() != RewardedVideo::State::kIdle) return;
    if (NativeBridge::isVideoAdAvailable()) {
        showVideoButton();
        return;
    }
    NativeBridge::prepareVideoAd();
    // The plate is rebuilt when there is none or it is already visible; a hidden plate is only
    // shown again.
    if (!_videoLoading || _videoLoading->isVisible()) {
        showVideoLoading();
    } else {
        _videoLoading->setVisible(true);
    }
}

void AlertLayer::goldChanged() {
    GoldDisplay::showCounterBarCount(_goldLabel, gameUser()->getGold());
}

// Moves the bar to its freshly computed position over kBannerMove, following the play screen's bar
// after a banner change.
void AlertLayer::bannerMoved() {
    if (!_goldBar) return;
    _goldBar->runAction(MoveTo::create(kBannerMove, goldBarPosition()));
}

// Claiming every touch that reaches this layer keeps it from the game below.
bool AlertLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void AlertLayer::onEnter() {
    Layer::onEnter();
    auto* center = __NotificationCenter::getInstance();
    // Registered on every enter and removed in onExit, so the observer is never left on a dialog
    // that has left the scene.
    center->addObserver(this, callfuncO_selector(AlertLayer::onVideoDidCache),
                        NativeBridge::kNotificationVideoAdsDidCache, nullptr);
    // The buttons wait for the entrance: the play screen cannot close a dialog still coming in.
    if (!_frame.beginShow()) return;
    // When _frame refuses the show, the return above leaves the menu and panel as they are.
    _menu->setEnabled(false);
    if (_goldBar) {
        _goldBar->setOpacity(0);
        _goldBar->runAction(FadeTo::create(kEntrance, 255));
    }
    _content->setScale(kHiddenScale);
    _frame.runEntrance(kMaskOpacity, kEntrance, _content,
                       EaseBackOut::create(ScaleTo::create(kEntrance, 1.0f)), [this] { didShow(); });
}

void AlertLayer::onExit() {
    __NotificationCenter::getInstance()->removeAllObservers(this);
    // Video callbacks stop before the layer leaves, so none reaches a dialog that is gone.
    _video.stopListening();
    Layer::onExit();
}

void AlertLayer::didShow() {
    _menu->setEnabled(true);
}

void AlertLayer::dismiss(bool animated) {
    // beginDismiss turns away a second dismiss. The menu is disabled before any animation, so no
    // button fires during the exit.
    if (!_frame.beginDismiss()) return;
    _menu->setEnabled(false);
    if (!animated) {
        removeSelf();
        return;
    }
    if (_goldBar) _goldBar->runAction(FadeTo::create(kExitFade, 0));
    _frame.runExit(kExitFade, _content,
                   Spawn::create(EaseBackIn::create(ScaleTo::create(kExitShrink, kHiddenScale)),
                                 FadeTo::create(kExitShrink, 0), nullptr),
                   [this] { removeSelf(); });
}

void AlertLayer::removeSelf() {
    _content->setOpacity(0);
    // Clearing the delegate makes any later close or play-on press return early.
    _delegate = nullptr;
    _frame.endDismiss();
    unloadResources();
    // Held to the end of the frame: a button's callback may still be running on the dialog.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

void AlertLayer::unloadResources() {
    // Only the alert sheet's frames and texture go; the common sheet stays loaded for the screens.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheets::kAlert.plist);
    Director::getInstance()->getTextureCache()->removeTextureForKey(sheets::kAlert.texture);
}

void AlertLayer::onCloseAction(Ref*) {
    if (!_delegate) return;
    GameSound::getInstance()->playEffect(kSoundButton);
    endGame();
}

// Otherwise the back key does what the close button does, without its sound.
BackKeyAnswer AlertLayer::answerBackKey() {
    // A play-on earned by a video is on its way.
    if (_videoPlayOnGranted || _frame.isBusy()) return BackKeyAnswer::kKept;
    endGame();
    return BackKeyAnswer::kClosed;
}

void AlertLayer::endGame() {
    // The screen may take the dialog off itself while it ends the game.
    retain();
    // The delegate acts first and the dismiss comes after it, while the retain keeps this object
    // alive across both.
    if (_delegate) _delegate->alertLayerGameOverAction();
    dismiss(true);
    release();
}

void AlertLayer::onPlayOnAction(Ref*) {
    if (!_delegate) return;
    EventLog::logEventLabel(PlayOn::kEvent, "Gold_Press");
    GameSound::getInstance()->playEffect(kSoundButton);
    // Passes the play-on button's centre in world space, since the menu sits at the panel's
    // origin. The dialog itself stays up; the delegate decides what follows.
    _delegate->alertLayerPlayOnWithGoldAction(_menu->convertToWorldSpace(_playOnButton->getPosition()));
}

void AlertLayer::onVideoAction(Ref*) {
    // Either way the loading plate replaces the button: on failure to show, and while the video
    // plays. The press is logged once, and only when a video started.
    if (!_video.show({nullptr, [this] { onVideoCompleted(); }, [this] { onVideoDidDismiss(); }})) {
        showVideoLoading();
        return;
    }
    showVideoLoading();
    if (!_videoPressLogged) {
        _videoPressLogged = true;
        EventLog::logEventLabel(PlayOn::kEvent, "Video_Press");
    }
}

// Only the video this dialog started plays on; one the store above it started pays the store. The
// play-on is the player's at once, so that a run ending now keeps it; the screen leaves the dialog
// up for its moment before it shows the stage played again.
void AlertLayer::onVideoCompleted() {
    // A reward arriving during the entrance or exit is ignored. Otherwise the menu is disabled so
    // no other choice can follow the video's.
    if (_frame.isBusy()) return;
    _menu->setEnabled(false);
    _videoPlayOnGranted = true;
    if (_game) PlayOn::withVideo(*_game);
    if (_delegate) _delegate->alertLayerPlayOnWithVideoAction();
}

// A video closed before its reward.
void AlertLayer::onVideoDidDismiss() {
    // Only in a dialog that offered a video: the menu returns, and after 0.5 seconds the video
    // area is rebuilt for the next try.
    if (!_videoOffered) return;
    _menu->setEnabled(true);
    runAfter(this, kVideoStepDelay, [this] { refreshVideoButton(); });
}

void AlertLayer::onVideoDidCache(Ref*) {
    // A cached ad refreshes the video area only while the dialog is not leaving, a video was
    // offered and none is in progress.
    if (!_frame.isDismissing() && _videoOffered && _video.state() == RewardedVideo::State::kIdle)
        refreshVideoButton();
}
