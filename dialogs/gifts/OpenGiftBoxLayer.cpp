/*
 * Shows an opened gift box worth a given amount of gold, which the player takes either by claiming
 * it or by watching a video ad for more. Init loads the sheet and armature, then builds the title,
 * gold bar, box armature, hidden reward label, progress bar, a row of VideoGiftBox markers filled
 * from the saved video count, and the buttons. After the entry transition the box opens and the
 * menu unlocks. Claiming, or completing a video, sets _rewarded and _busy, greys both buttons,
 * pays through Wallet, flies coins to the gold bar and then dismisses. The video path also fills
 * the progress bar frame by frame and lights the newly earned box.
 */
#include "dialogs/gifts/OpenGiftBoxLayer.h"

#include "cocostudio/CocoStudio.h"
#include "dialogs/gifts/GiftButtonImages.h"
#include "dialogs/gifts/VideoGiftBox.h"
#include "dialogs/widgets/GoldDisplay.h"
#include "game/actions/RunAfter.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/ScreenGoldBars.h"
#include "game/layout/SharedSheets.h"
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
using namespace quoveras;

namespace {

// Loaded in init and unloaded again in removeSelf.
const char* const kArmatureFile = "Game/Particle/OpenGiftBox/OpenGiftBox.ExportJson";
// Seconds between the start of the "Open" animation and the reward label fading in.
constexpr float kRewardShownAfter = 0.66f;
// Progress bar speed. For example, a 20-point step takes 0.5 seconds.
constexpr float kPercentPerSecond = 40.0f;
constexpr int kCoinCount = 8;

// Where the number of boxes still missing falls into the gap of the sentence, by language.
struct MoreBoxLayout {
    float textShift;
    Vec2 digits;
};

// textShift moves the sentence right of centre. digits is the count's position, measured from the
// content's left and top, both passed through phoneValue. Unlisted languages use the default row.
MoreBoxLayout moreBoxLayout(int language) {
    switch (language) {
    case kLanguageZh:
    case kLanguageZht:
        return {5, {202, 596}};
    case kLanguageRu:
        return {5, {203, 576}};
    case kLanguageVi:
        return {10, {115, 596}};
    case kLanguageTh:
        return {5, {205, 596}};
    case kLanguagePt:
        return {3, {151, 596}};
    case kLanguageId:
        return {7, {145, 577}};
    default:
        return {5, {150, 596}};
    }
}

// Messages and button looks are created only when first needed, so any of them may still be null.
void setVisibleIfAny(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

} // namespace

OpenGiftBoxLayer* OpenGiftBoxLayer::create(int boxIndex, int amount) {
    return createAutoreleased<OpenGiftBoxLayer>(&OpenGiftBoxLayer::initWithBox, boxIndex, amount);
}

bool OpenGiftBoxLayer::initWithBox(int boxIndex, int amount) {
    if (!CCLayerAlertBase::init()) return false;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheets::kVideoGift.plist);
    cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatureFile);
    _boxIndex = boxIndex;
    _amount = amount;
    // Read here for the first refresh; buildProgress reads it again after correcting an
    // out-of-range count.
    _shownVideoCount = savedVideoCount();
    setAnimationStyle(kAlertAnimationTop);
    _boxes = __Array::create();

    const Size size = getContentSizeValue();
    addText("VideoGiftLayer/title", Vec2(size.width / 2, size.height - phoneValue(71)));
    buildGoldDisplay();
    buildOpeningBox();
    buildRewardNode();
    // Must run before buildRow, because it clamps the saved count that buildRow reads to mark
    // earned boxes.
    buildProgress();
    buildRow();
    _watchVideoText =
        addText("VideoGiftLayer/watchVideo", Vec2(size.width / 2, size.height - phoneValue(596)));
    // Needs _shownVideoCount and _amount, both already set, to price the video button.
    refreshButtons();
    return true;
}

int OpenGiftBoxLayer::savedVideoCount() const {
    return gameUser()->getVideoCountOfGiftBox();
}

Sprite* OpenGiftBoxLayer::createBackground() {
    return QVResourcesManager::getInstance()->createSprite("Game/VideoGiftLayerBG.webp");
}

Vec2 OpenGiftBoxLayer::getShowPosition() {
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2 - phoneValue(65));
}

Sprite* OpenGiftBoxLayer::addText(const char* baseName, const Vec2& at) {
    Sprite* text = languageSprite(baseName);
    text->setPosition(at);
    getContent()->addChild(text, 1);
    return text;
}

void OpenGiftBoxLayer::buildGoldDisplay() {
    _goldNode = GoldDisplay::createGoldBar(gameUser()->getGold(), phoneValue(4), &_goldLabel);
    _goldNode->setPosition(goldDisplayPosition());
    getContent()->addChild(_goldNode, 1);
}

// Exactly over the play screen's gold bar: one bar shows, not two.
Vec2 OpenGiftBoxLayer::goldDisplayPosition() {
    return restingContentPoint(screenGoldBarCentre(GoldScreen::Play));
}

void OpenGiftBoxLayer::buildOpeningBox() {
    // Guards against adding a second box armature under the same tag.
    if (getContent()->getChildByTag(kBoxTag)) return;
    auto* box = cocostudio::Armature::create("OpenGiftBox");
    if (!box) return;
    const Size size = getContentSizeValue();
    box->setCascadeOpacityEnabled(true);
    box->setScale(phoneValue(2.3f));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(size.width / 2, size.height - phoneValue(295));
    getContent()->addChild(box, 2, kBoxTag);
}

void OpenGiftBoxLayer::buildRewardNode() {
    const Size size = getContentSizeValue();
    _rewardNode = Node::create();
    _rewardNode->setCascadeOpacityEnabled(true);
    Sprite* coin = frameSprite("VideoGiftLayer/gold_sm.png");
    auto* digits = QVLabelSpriteFrame::create(std::to_string(_amount).c_str(), "VideoGiftLayer/number/gold",
                                              sheets::kVideoGift.texture);
    const Size coinSize = coin->getContentSize();
    // If the digits cannot be built, the row is just the coin.
    const Size digitsSize = digits ? digits->getContentSize() : Size::ZERO;
    // For example, a 40×40 coin and 80×50 digits give a 120×50 row.
    const Size rowSize(coinSize.width + digitsSize.width, std::max(coinSize.height, digitsSize.height));
    _rewardNode->setContentSize(rowSize);
    coin->setAnchorPoint(Vec2(0.0f, 0.5f));
    coin->setPosition(0, rowSize.height / 2);
    _rewardNode->addChild(coin);
    if (digits) {
        digits->setSpacing(phoneValue(-5), 0);
        digits->setAnchorPoint(Vec2(0.0f, 0.6f));
        digits->setPosition(coinSize.width, rowSize.height / 2);
        _rewardNode->addChild(digits);
    }
    _rewardNode->setAnchorPoint(Vec2(0.5f, 0.0f));
    // Bottom-anchored 80 above the box's centre, so the label rises out of the box. It starts
    // transparent until showReward fades it in.
    _rewardNode->setPosition(size.width / 2 - phoneValue(5), size.height - phoneValue(295) + phoneValue(80));
    _rewardNode->setOpacity(0);
    getContent()->addChild(_rewardNode, 2);
}

void OpenGiftBoxLayer::buildProgress() {
    const Size size = getContentSizeValue();
    const Vec2 at(size.width / 2 - phoneValue(8), size.height - phoneValue(510));
    Sprite* track = frameSprite("VideoGiftLayer/progressBG.png");
    track->setPosition(at);
    getContent()->addChild(track, 1);
    _progressBar = ProgressTimer::create(frameSprite("VideoGiftLayer/progress.png"));
    _progressBar->setType(ProgressTimer::Type::BAR);
    _progressBar->setMidpoint(Vec2::ZERO);
    // A zero midpoint with a change rate of (1, 0) fills the bar horizontally from the left.
    _progressBar->setBarChangeRate(Vec2(1, 0));
    _progressBar->setCascadeOpacityEnabled(true);
    _progressBar->setPosition(at);
    getContent()->addChild(_progressBar, 2);
    // A count above the row's length cannot come from the game; it is taken as one short of the prize.
    if (savedVideoCount() > kRowLength) gameUser()->setVideoCountOfGiftBox(kRowLength - 1);
    _shownVideoCount = savedVideoCount();
    // For example, with a row of 5, a count of 3 starts the bar at 60 percent.
    _targetPercent = static_cast<float>(_shownVideoCount) / kRowLength * 100.0f;
    _progressBar->setPercentage(_targetPercent);
}

void OpenGiftBoxLayer::buildRow() {
    const float top = getContentSizeValue().height;
    for (int i = 0; i < kRowLength; ++i) {
        // Boxes below the saved count show as already earned.
        const int state = i < savedVideoCount() ? VideoGiftBox::kStateEarned : VideoGiftBox::kStateNotEarned;
        VideoGiftBox* box = VideoGiftBox::create(i, state);
        if (!box) continue;
        box->setAnchorPoint(Vec2(0.5f, 0.0f));
        // Boxes stand 114 apart, starting 134 from the left.
        box->setPosition(phoneValue(134 + 114 * i), top - phoneValue(544));
        getContent()->addChild(box, 3);
        _boxes->addObject(box);
    }
}

void OpenGiftBoxLayer::onEnter() {
    CCLayerAlertBase::onEnter();
    EventLog::logEventLabel("GiftBox", "Display_OpenGiftBox");
    __NotificationCenter* centre = __NotificationCenter::getInstance();
    // Lets the dialog swap the loading look for the video button once an ad is cached. onExit
    // removes the observer.
    centre->addObserver(this, callfuncO_selector(OpenGiftBoxLayer::onVideoDidCache),
                        NativeBridge::kNotificationVideoAdsDidCache, nullptr);
}

void OpenGiftBoxLayer::onExit() {
    __NotificationCenter::getInstance()->removeAllObservers(this);
    // Stops video callbacks from reaching a dialog that has left the scene.
    _video.stopListening();
    CCLayerAlertBase::onExit();
}

void OpenGiftBoxLayer::onEnterTransitionDidFinish() {
    CCLayerAlertBase::onEnterTransitionDidFinish();
    // Taps stay blocked while the box opens; showReward unlocks the menu.
    disableMenu();
    auto* box = static_cast<cocostudio::Armature*>(getContent()->getChildByTag(kBoxTag));
    if (box) box->getAnimation()->play("Open", -1, 0);
    // Fades in the reward after 0.66 seconds, then one second later switches the box to the
    // looping "AlwaysOpening".
    runAction(Sequence::create(DelayTime::create(kRewardShownAfter),
                               CallFunc::create([this] { showReward(); }), DelayTime::create(1.0f),
                               CallFunc::create([box] {
                                   if (box) box->getAnimation()->play("AlwaysOpening", -1, 1);
                               }),
                               nullptr));
}

void OpenGiftBoxLayer::showReward() {
    _rewardNode->runAction(FadeTo::create(0.2f, 255));
    GameSound::getInstance()->playEffect(kSoundOpenGiftBox);
    // Gold claimed while the box was opening is already flying: the dialog stays busy until it
    // closes itself.
    if (_rewarded) return;
    // Clearing _busy here is also what lets the back key close the dialog.
    _busy = false;
    enableMenu();
}

Vec2 OpenGiftBoxLayer::buttonPosition(bool video) const {
    const Size size = getContentSizeValue();
    const float y = size.height - phoneValue(755);
    return video ? Vec2(size.width - phoneValue(197), y) : Vec2(phoneValue(159), y);
}

int OpenGiftBoxLayer::videoReward() const {
    // The video that would complete the row pays kBigBoxPrize; any other video pays double. For
    // example, an amount of 50 gives 100.
    return _shownVideoCount == kRowLength - 1 ? kBigBoxPrize : 2 * _amount;
}

void OpenGiftBoxLayer::refreshButtons() {
    if (NativeBridge::isVideoAdAvailable()) {
        // Once anything is paid, only the greyed video plate shows.
        if (_rewarded || _videoRewarded) {
            showVideoLook(videoButtonOff());
        } else {
            // Each look is built once and kept; later refreshes only change which one is visible.
            if (!_videoButton) {
                Node* normal = gift_button_images::videoButton(videoReward(), false);
                Node* pressed = gift_button_images::videoButton(videoReward(), false);
                pressed->setScale(0.93f);
                _videoButton = QVMenuItemSprite::create(
                    normal, pressed, this, menu_selector(OpenGiftBoxLayer::watchAction), false, 1, 20);
                _videoButton->setPosition(buttonPosition(true));
                getMenu()->addChild(_videoButton, 1);
            }
            showVideoLook(_videoButton);
            // Logged once per dialog, however often the buttons refresh.
            if (!_videoButtonLogged) {
                _videoButtonLogged = true;
                EventLog::logEventLabel("GiftBox", "Display_Video");
            }
        }
    } else {
        // With no ad ready, the loading look shows and an ad is requested. onVideoDidCache
        // refreshes the buttons when one arrives.
        if (!_videoLoading) {
            _videoLoading = gift_button_images::videoLoading();
            _videoLoading->setAnchorPoint(Vec2(0.5f, 0.5f));
            _videoLoading->setPosition(buttonPosition(true));
            getContent()->addChild(_videoLoading, 3);
        }
        showVideoLook(_videoLoading);
        NativeBridge::prepareVideoAd();
    }
    // After a reward the claim button is neither built nor shown again; greyButtons has already
    // put up its greyed plate.
    if (_videoRewarded || _rewarded) return;
    if (!_claimButton) {
        Node* normal = gift_button_images::claimButton(_amount, false);
        Node* pressed = gift_button_images::claimButton(_amount, false);
        pressed->setScale(0.93f);
        _claimButton = QVMenuItemSprite::create(normal, pressed, this,
                                                menu_selector(OpenGiftBoxLayer::claimAction), false);
        _claimButton->setPosition(buttonPosition(false));
        getMenu()->addChild(_claimButton, 1);
    }
    showClaimLook(_claimButton);
}

void OpenGiftBoxLayer::showVideoLook(Node* look) {
    // Exactly the given look is visible. Passing a node that is none of the three hides them all.
    for (Node* candidate : {static_cast<Node*>(_videoButton), _videoButtonOff.get(), _videoLoading})
        setVisibleIfAny(candidate, candidate == look);
}

void OpenGiftBoxLayer::showClaimLook(Node* look) {
    for (Node* candidate : {static_cast<Node*>(_claimButton), _claimButtonOff})
        setVisibleIfAny(candidate, candidate == look);
}

Node* OpenGiftBoxLayer::videoButtonOff() {
    if (!_videoButtonOff) {
        // Greyed plates are plain nodes on the content, not menu items, so tapping them does
        // nothing.
        _videoButtonOff = gift_button_images::videoButton(videoReward(), true);
        _videoButtonOff->setPosition(buttonPosition(true));
        getContent()->addChild(_videoButtonOff, 1);
    }
    return _videoButtonOff;
}

void OpenGiftBoxLayer::greyButtons() {
    showVideoLook(videoButtonOff());
    if (!_claimButtonOff) {
        _claimButtonOff = gift_button_images::claimButton(_amount, true);
        _claimButtonOff->setPosition(buttonPosition(false));
        getContent()->addChild(_claimButtonOff, 1);
    }
    showClaimLook(_claimButtonOff);
}

void OpenGiftBoxLayer::watchAction(Ref*) {
    playEffect(kSoundButton);
    // If the video cannot start, the buttons are rebuilt to match whether an ad is available now.
    if (_video.show({nullptr, [this] { onVideoCompleted(); }, [this] { onVideoDidDismiss(); }})) {
        EventLog::logEventLabel("GiftBox", "Press_Watch");
        // The menu stays locked while the video plays; onVideoDidDismiss unlocks it.
        disableMenu();
    } else {
        refreshButtons();
    }
}

void OpenGiftBoxLayer::claimAction(Ref*) {
    playEffect(kSoundButton);
    // A second tap on claim pays nothing.
    if (_rewarded) return;
    _rewarded = true;
    _busy = true;
    // The order matters: greyButtons shows the greyed plates before the coins start flying.
    // flyCoins ends by calling finishReward, which dismisses the dialog.
    gameUser()->addOpenGiftBoxCount(1);
    EventLog::logEventLabel("GiftBox", "Press_Claim");
    greyButtons();
    Wallet::earnGold(kGoldFromGiftBox, _amount);
    flyCoins(buttonPosition(false));
}

void OpenGiftBoxLayer::onVideoCompleted() {
    // A box pays once: a video that ends after the gold was claimed grants nothing.
    if (!_videoRewarded && !_rewarded) {
        // Both flags are set before paying, so a repeated completion callback pays nothing more.
        _rewarded = _videoRewarded = true;
        _busy = true;
        disableMenu();
        payVideoReward();
        startProgress();
        // The message, the greyed buttons and the coins follow 0.3 seconds after payment.
        runAfter(this, 0.3f, [this] { showVideoReward(); });
    }
    // These events are logged even when the video grants nothing.
    EventLog::logEvent("VideoGiftBox");
    EventLog::logEventLabel("GiftBox", "Video_Completed");
}

void OpenGiftBoxLayer::onVideoDidDismiss() {
    refreshButtons();
    enableMenu();
}

void OpenGiftBoxLayer::onVideoDidCache(Ref*) {
    // Refreshes only when no video is in progress, nothing has been paid and the bar is not
    // moving.
    if (_video.state() == RewardedVideo::State::kIdle && !_rewarded && !_progressAnimating) refreshButtons();
}

// The row as the dialog shows it: a watched video fills the box after those it found filled, also
// when that box was the fifth and the saved row has started again.
int OpenGiftBoxLayer::shownRowCount() const {
    // For example, a dialog that opened at 4 shows 5 after a video, even though the saved count
    // has just gone back to 0.
    return _shownVideoCount + (_videoRewarded ? 1 : 0);
}

void OpenGiftBoxLayer::startProgress() {
    _targetPercent = static_cast<float>(shownRowCount()) / kRowLength * 100.0f;
    // Does nothing if the bar is already at or past the target, or is already moving.
    if (_progressBar->getPercentage() >= _targetPercent || _progressAnimating) return;
    _progressAnimating = true;
    scheduleUpdate();
}

void OpenGiftBoxLayer::update(float dt) {
    if (!_progressAnimating) return;
    // For example, a frame of 0.016 seconds adds 0.64 percent.
    const float percent = _progressBar->getPercentage() + dt * kPercentPerSecond;
    if (percent < _targetPercent) {
        _progressBar->setPercentage(percent);
        return;
    }
    // The step that would reach or pass the target is replaced by an exact snap to it.
    finishProgress();
}

void OpenGiftBoxLayer::finishProgress() {
    unscheduleUpdate();
    _progressAnimating = false;
    _progressBar->setPercentage(_targetPercent);
    if (!_videoRewarded) return;
    for (int i = 0; i < static_cast<int>(_boxes->count()); ++i) {
        auto* box = static_cast<VideoGiftBox*>(_boxes->getObjectAtIndex(i));
        // The box at index _shownVideoCount is the one just earned. For example, opening at 2
        // lights box 2 after boxes 0 and 1.
        if (box->getIndex() == _shownVideoCount) box->lightUp(_amount);
    }
}

// The reward is the player's the moment the video ends, with the row's count: a run that ends while
// the dialog still shows it keeps it. A fifth video pays the big box and starts the row again.
void OpenGiftBoxLayer::payVideoReward() {
    QVGameUser* user = gameUser();
    user->addOpenGiftBoxCount(1);
    user->addVideoCountOfGiftBox(1);
    // A count that reaches the row length goes back to 0 and pays kBigBoxPrize. videoReward() is
    // not used on this branch, and _shownVideoCount stays unchanged.
    if (user->getVideoCountOfGiftBox() >= kRowLength) {
        user->setVideoCountOfGiftBox(0);
        Wallet::earnGold(kGoldFromGiftBox, kBigBoxPrize);
    } else {
        Wallet::earnGold(kGoldFromVideoGift, videoReward());
    }
}

void OpenGiftBoxLayer::showVideoReward() {
    // A full row shows the "amazing" text; otherwise the sentence with the number of boxes still
    // missing.
    if (shownRowCount() >= kRowLength) {
        if (!_amazingText) {
            const Size size = getContentSizeValue();
            _amazingText =
                addText("VideoGiftLayer/amazing", Vec2(size.width / 2, size.height - phoneValue(596)));
        }
        showMessage(_amazingText);
    } else {
        showMoreBoxMessage();
    }
    greyButtons();
    const Size size = getContentSizeValue();
    // The coins leave from beside the video button.
    flyCoins(Vec2(size.width - phoneValue(198), size.height - phoneValue(755)));
}

void OpenGiftBoxLayer::showMessage(Node* message) {
    // At most one message shows at a time.
    for (Node* candidate : {_watchVideoText, _moreBoxText, _amazingText, static_cast<Node*>(_moreBoxCount)})
        setVisibleIfAny(candidate, candidate == message);
}

void OpenGiftBoxLayer::showMoreBoxMessage() {
    const Size size = getContentSizeValue();
    const MoreBoxLayout layout = moreBoxLayout(getCurrentLanguageCode());
    if (!_moreBoxText) {
        _moreBoxText = addText("VideoGiftLayer/moreBox", Vec2(size.width / 2 + phoneValue(layout.textShift),
                                                              size.height - phoneValue(596)));
    }
    showMessage(_moreBoxText);
    // For example, a row of 5 with 3 shown gives "2".
    const std::string missing = std::to_string(kRowLength - shownRowCount());
    if (!_moreBoxCount) {
        _moreBoxCount = QVLabelSpriteFrame::create(missing.c_str(), "VideoGiftLayer/number/Box",
                                                   sheets::kVideoGift.texture);
        // If the count label cannot be built, only the sentence shows.
        if (!_moreBoxCount) return;
        _moreBoxCount->setAnchorPoint(Vec2(0.5f, 0.5f));
        _moreBoxCount->setPosition(phoneValue(layout.digits.x), size.height - phoneValue(layout.digits.y));
        getContent()->addChild(_moreBoxCount, 2);
    }
    _moreBoxCount->setString(missing.c_str());
    _moreBoxCount->setVisible(true);
}

void OpenGiftBoxLayer::flyCoins(const Vec2& from) {
    // Both control points sit at the target's height, a quarter and three quarters of the way
    // across. For example, flying from x 100 to x 500 puts them at x 200 and x 400.
    const Vec2 target = GoldDisplay::counterBarTarget(_goldNode);
    ccBezierConfig path;
    path.endPosition = target;
    path.controlPoint_1 = Vec2(from.x + (target.x - from.x) / 4, target.y);
    path.controlPoint_2 = Vec2(from.x + (target.x - from.x) * 3 / 4, target.y);
    for (int k = 0; k < kCoinCount; ++k) {
        Sprite* coin = frameSprite("CommonResource/gold.png");
        coin->setPosition(from);
        coin->setOpacity(5);
        coin->setScale(0);
        getContent()->addChild(coin, 4);
        // Each coin starts 0.07 seconds after the one before, grows and fades in over 0.3 seconds,
        // arcs for 0.8 seconds, plays the coin sound and removes itself. The last coin lands at
        // about 1.59 seconds.
        coin->runAction(Sequence::create(
            DelayTime::create(0.07f * static_cast<float>(k)),
            Spawn::create(FadeTo::create(0.3f, 255), ScaleTo::create(0.3f, 0.5f), nullptr),
            Spawn::create(BezierTo::create(0.8f, path), ScaleTo::create(0.8f, 1.0f), nullptr),
            CallFunc::create([] { GameSound::getInstance()->playEffect(kSoundCoins); }),
            DelayTime::create(0.05f), RemoveSelf::create(), nullptr));
    }
    // The counter shows the new gold at 1.56 seconds, and the dialog closes 0.6 seconds after
    // that.
    runAction(Sequence::create(
        DelayTime::create(0.56f + 1.0f),
        CallFunc::create([this] { GoldDisplay::showCounterBarCount(_goldLabel, gameUser()->getGold()); }),
        DelayTime::create(0.6f), CallFunc::create([this] { finishReward(); }), nullptr));
}

void OpenGiftBoxLayer::finishReward() {
    // The reward is announced before the dialog leaves.
    Wallet::announceReward();
    dismiss(true);
}

void OpenGiftBoxLayer::bannerMoved() {
    // Only the height changes, so the bar follows the screen's gold bar vertically.
    _goldNode->runAction(MoveTo::create(0.3f, Vec2(_goldNode->getPositionX(), goldDisplayPosition().y)));
}

BackKeyAnswer OpenGiftBoxLayer::answerBackKey() {
    // Kept open while gold is being paid out or the bar is filling.
    if (_busy || _progressAnimating) return BackKeyAnswer::kKept;
    dismiss(true);
    return BackKeyAnswer::kClosed;
}

void OpenGiftBoxLayer::removeSelf() {
    // The base takes the dialog off its parent, which may hold the last reference.
    retain();
    CCLayerAlertBase::removeSelf();
    // Once the dialog is off its parent, the sheet, armature data and textures loaded for it are
    // released.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheets::kVideoGift.plist);
    cocostudio::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kArmatureFile);
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (const char* texture :
         {sheets::kVideoGift.texture, "Game/Particle/OpenGiftBox/OpenGiftBox_Star.png",
          "Game/Particle/OpenGiftBox/OpenGiftBox_Star1.png", "Game/Particle/OpenGiftBox/OpenGiftBox0.png"})
        textures->removeTextureForKey(texture);
    // Balances the retain above; the dialog may be freed here.
    release();
}
