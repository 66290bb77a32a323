/*
 * Builds the play screen and runs its life from first entry to the return to the main menu. init
 * loads the screen's sprite sheets, takes the player's current game, and adds the background, the
 * top bar, the board inside a clipping node and the bottom bar; every touch then goes to the
 * board, and unused textures are purged on a timer. onEnter subscribes to the reward, purchase,
 * unlock and mystery-box notifications each time the layer enters, and onExit drops them; the
 * music, the bar entrances and the stage start run on the first entry only. Leaving takes three
 * timed steps run on the layer: leaveToMenu clears the board, slideOutHud moves the bars away and
 * may show an interstitial, and backToMainMenu unloads the sheets and replaces the scene.
 */
#include "screens/play/GameLayer.h"

#include <algorithm>
#include <string>

#include "dialogs/alert/AlertLayer.h"
#include "dialogs/buy/BuyToolsLayer.h"
#include "dialogs/gifts/OpenGiftBoxLayer.h"
#include "dialogs/gifts/PickGiftBoxLayer.h"
#include "dialogs/guide/GuideLayer.h"
#include "dialogs/guide/GuideToolsLayer.h"
#include "dialogs/mystery/MysteryBoxLayer.h"
#include "dialogs/mystery/MysteryBoxLockLayer.h"
#include "dialogs/pause/PauseLayer.h"
#include "dialogs/store/StoreAlertLayer.h"
#include "dialogs/success/GameSuccessLayer.h"
#include "dialogs/unlock/PropUnlockLayer.h"
#include "game/actions/RunAfter.h"
#include "game/board/StarLayer.h"
#include "game/events/GameNotifications.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "quoveras/json/QVNumber.h"
#include "quoveras/resolution/QVResNumber.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "screens/bars/BottomLayer.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/mainmenu/MainMenuLayer.h"
#include "screens/picker/MagicStarLayer.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace {

constexpr const char* kGameSheet = "Game/GameLayer/Game.plist";
constexpr const char* kGameTexture = "Game/GameLayer/Game.pvr.ccz";
constexpr const char* kBackgroundImage = "Game/GameBG.webp";

constexpr float kBoardX = 2.0f;
constexpr float kBoardYInArt = 139.0f;
constexpr float kBoardYInArtWithHomeBar = 182.0f;
// The rim drawn around the board, and a little air.
constexpr float kBoardRimInArt = 24.0f;
// Seconds between the unused-texture purges that init schedules.
constexpr float kPurgeInterval = 3.0f;
constexpr float kGuideAfterUnlockDelay = 0.4f;
// Share of the native top inset given to the banner as its offset; with an inset of 44 the banner
// is offset by 34.76.
constexpr float kBannerTopInsetShare = 0.79f;
constexpr float kTopBarSlideTime = 0.8f;
constexpr float kTopBarLeaveTime = 0.7f;
constexpr float kLeaveExplodeTime = 2.0f;
constexpr float kLeaveSlideTime = 0.8f;
constexpr float kMusicVolume = 0.2f;
// Interstitials show only once the player's highest level is at least this.
constexpr int kInterstitialFromLevel = 3;

// The language text sheet's name without its extension.
std::string gameTextSheetBase() {
    // loadResources and unloadResources both build the text sheet's names from this base, adding
    // ".plist" or ".pvr.ccz".
    return std::string("Game/GameLayer/GameText_") +
           quoveras::languageSheetSuffix(quoveras::getCurrentLanguageCode());
}

// The board sits higher on the tall phone with a home bar.
float boardY() {
    auto* value = quoveras::QVResNumber::create();
    // The same value is set for device classes 6, 7 and 8; on platform code 1 the line below then
    // replaces class 8's entry, so its order after the loop matters.
    for (int deviceClass : {6, 7, 8})
        value->setFloat(kBoardYInArt, deviceClass);
    if (NativeBridge::getPlatformCode() == 1) value->setFloat(kBoardYInArtWithHomeBar, 8);
    return value->getFloat();
}

// Draws the board only below the top bar's strips, which let what lies under them show through: the
// cats dropping in from above the window pass under the bar, wherever it stands.
class UnderTopBarClip : public ClippingNode {
public:
    // Two-phase creation: the stencil is an empty Node whose size visit sets every frame; if init
    // fails, the clip is deleted and null is returned.
    static UnderTopBarClip* create(const GameLayer* layer) {
        auto* clip = new (std::nothrow) UnderTopBarClip(layer);
        if (clip && clip->init(Node::create())) {
            clip->autorelease();
            return clip;
        }
        delete clip;
        return nullptr;
    }

    // The stencil's height is recomputed each frame, so it follows the bar while it slides: the
    // bottom of the bar's strips, taken into this node's space, or the full window height without
    // a bar, never below zero. With strips ending at world y 980 and the clip at the origin, the
    // stencil is 980 high.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        const Size window = Director::getInstance()->getWinSize();
        float top = window.height;
        if (const TopInfoLayer* bar = _layer->getTopInfoLayer())
            top = convertToNodeSpace(Vec2(0, bar->getStripsBottomInWorld())).y;
        getStencil()->setContentSize(Size(window.width, std::max(top, 0.0f)));
        ClippingNode::visit(renderer, parentTransform, parentFlags);
    }

private:
    explicit UnderTopBarClip(const GameLayer* layer) : _layer(layer) {}

    const GameLayer* _layer;
};

// What the back key asks, first first. The lessons, the stage-end dialogs and the picker hold it.
constexpr BackKeyOrder kPlayBackKeyOrder{
    GuideToolsLayer::kTag,     GuideLayer::kTag,       PropUnlockLayer::kTag,  MysteryBoxLayer::kTag,
    GameSuccessLayer::kTag,    GameLayer::kTagRateUs,  StoreAlertLayer::kTag,  AlertLayer::kTag,
    BuyToolsLayer::kTag,       PickGiftBoxLayer::kTag, OpenGiftBoxLayer::kTag, MagicStarLayer::kTag,
    MysteryBoxLockLayer::kTag, PauseLayer::kTag,
};

} // namespace

Scene* GameLayer::scene() {
    Scene* scene = Scene::create();
    // If the layer can't be created, the scene is returned without it rather than null.
    if (GameLayer* layer = create()) scene->addChild(layer);
    return scene;
}

GameLayer* GameLayer::create() {
    return createAutoreleased<GameLayer>(&GameLayer::init);
}

// The dialog host is bound to this layer and to the back-key order at construction, before init
// runs.
GameLayer::GameLayer() : _dialogs(this, kPlayBackKeyOrder) {}

int GameLayer::getDifficultyTier() {
    return gameUser()->getDdaTier();
}

bool GameLayer::init() {
    if (!QVAdLayer::init()) return false;
    loadResources();
    _musicStarted = false;

    QVGameUser* player = gameUser();
    _game = player->getCurrentGame();
    // Without a current game init fails; the statistics and the player's current level are set
    // only once a game is known.
    if (!_game) return false;
    zeroStageStatistics();
    player->setCurLevel(_game->getStage());

    addBackground();
    addBars();

    auto* listener = EventListenerTouchOneByOne::create();
    // onTouchBegan always returns true, so each touch this listener sees is swallowed here.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    setKeyboardEnabled(true);
    // Scheduled on the layer under a name, so it stops with the layer and can be unscheduled by
    // that name.
    schedule([](float) { quoveras::QVResourcesManager::getInstance()->removeUnusedTextures(); },
             kPurgeInterval, "purgeTextures");
    return true;
}

void GameLayer::loadResources() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kGameSheet);
    frames->addSpriteFramesWithFile(sheets::kCommon.plist);
    frames->addSpriteFramesWithFile(gameTextSheetBase() + ".plist");
    frames->addSpriteFramesWithFile(sheets::kScoreDigits.plist);
    frames->addSpriteFramesWithFile(sheets::kPriceDigits.plist);
}

void GameLayer::unloadResources() {
    // Runs once however often it is called; the common and digit sheets stay in the cache, and
    // only the screen's own sheet, the language text sheet and the background are removed.
    if (_resourcesUnloaded) return;
    _resourcesUnloaded = true;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = Director::getInstance()->getTextureCache();
    const std::string textSheet = gameTextSheetBase();
    frames->removeSpriteFramesFromFile(textSheet + ".plist");
    textures->removeTextureForKey(textSheet + ".pvr.ccz");
    frames->removeSpriteFramesFromFile(kGameSheet);
    textures->removeTextureForKey(kGameTexture);
    textures->removeTextureForKey(kBackgroundImage);
}

Vec2 GameLayer::boardPosition() {
    // X is fixed; Y depends on the device class and platform, as boardY chooses.
    return Vec2(kBoardX, boardY());
}

void GameLayer::addBackground() {
    Sprite* background = Sprite::create(kBackgroundImage);
    if (!background) return;
    background->setScale(phoneArtScale());
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    addChild(background, kZBackground);
}

void GameLayer::addBars() {
    const Size window = Director::getInstance()->getWinSize();
    _topInfoLayer = TopInfoLayer::create(_game);
    if (_topInfoLayer) {
        _topInfoLayer->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The bar starts one bar height above the window's top edge, out of sight;
        // layoutTopInfoLayer slides it down on the first entry. With a 1136-high window and a
        // 160-high bar its centre starts at 1296.
        _topInfoLayer->setPosition(
            Vec2(window.width / 2, window.height + _topInfoLayer->getContentSize().height));
        _topInfoLayer->setDelegate(this);
        addChild(_topInfoLayer, kZTopInfo);
    }
    // The board is added after the top bar because addBoard sets the bar's selection-points floor
    // from it.
    addBoard(boardPosition());
    _bottomLayer = BottomLayer::create(_game);
    if (_bottomLayer) {
        _bottomLayer->setDelegate(this);
        _bottomLayer->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Centred across, with its bottom edge on y 0.
        _bottomLayer->setPosition(Vec2(window.width / 2, _bottomLayer->getContentSize().height / 2));
        addChild(_bottomLayer, kZBottom);
    }
}

void GameLayer::addBoard(const Vec2& position) {
    _starLayer = StarLayer::create(_game);
    if (!_starLayer) return;
    _starLayer->setAnchorPoint(Vec2::ZERO);
    _starLayer->setPosition(position);
    if (_topInfoLayer)
        _topInfoLayer->setSelectionPointsFloor(position.y + QVGameData::kRows * QVGameData::getCellSize() +
                                               phoneValue(kBoardRimInArt));
    _starLayer->setDelegate(this);
    _starLayer->beginAction();
    // The clip is created once and kept, so a board added after removeBoard goes into the same
    // clip.
    if (!_boardClip) {
        _boardClip = UnderTopBarClip::create(this);
        addChild(_boardClip, kZBoard);
    }
    _boardClip->addChild(_starLayer);
}

void GameLayer::removeBoard() {
    if (!_starLayer) return;
    // The board is detached from this layer before it is removed and cleaned up, and the pointer
    // is cleared so later calls see no board.
    _starLayer->setDelegate(nullptr);
    _starLayer->removeFromParentAndCleanup(true);
    _starLayer = nullptr;
}

void GameLayer::zeroStageStatistics() {
    // These figures are gathered only from groups popped by touch, one stage at a time.
    _maxGroupSize = 0;
    _smallGroupCount = 0;
    _bigGroupCount = 0;
    _shortfall = 0;
    _nearMiss = false;
}

void GameLayer::onEnter() {
    QVAdLayer::onEnter();
    NativeBridge::showBannerAd(true, NativeBridge::getTopInset() * kBannerTopInsetShare);
    auto* center = __NotificationCenter::getInstance();
    // Observers are added on every entry and all removed in onExit, so an entry never leaves two
    // registrations for one notification.
    center->addObserver(this, callfuncO_selector(GameLayer::onRewardShown), kNotificationDidGetMagicFish,
                        nullptr);
    center->addObserver(this, callfuncO_selector(GameLayer::onGoldChanged), kNotificationDidPurchaseProduct,
                        nullptr);
    center->addObserver(this, callfuncO_selector(GameLayer::onPropUnlocked), kNotificationPropIsUnlocked,
                        nullptr);
    center->addObserver(this, callfuncO_selector(GameLayer::onCheckMysteryBox), kNotificationCheckMysteryBox,
                        nullptr);
    // Everything below runs on the first entry only; entering again does not replay the music, the
    // entrances or the stage start.
    if (_musicStarted) return;
    _musicStarted = true;
    GameSound::getInstance()->playBackgroundMusic(GameSound::kMusicGame, kMusicVolume);
    layoutTopInfoLayer();
    if (_bottomLayer) _bottomLayer->slideIn();
    if (_starLayer) _starLayer->beginAction();
    showStageStart();
}

void GameLayer::onEnterTransitionDidFinish() {
    QVAdLayer::onEnterTransitionDidFinish();
    // Ads are prepared after the transition only when none is already available.
    if (!NativeBridge::isInterstitialAvailableLevelSuccess())
        NativeBridge::prepareInterstitialAdLevelSuccess();
    if (!NativeBridge::isVideoAdAvailable()) NativeBridge::prepareVideoAd();
}

void GameLayer::onExit() {
    QVAdLayer::onExit();
    __NotificationCenter::getInstance()->removeAllObservers(this);
}

bool GameLayer::onTouchBegan(Touch* touch, Event*) {
    // The touch goes to the board in the board's own space; the board decides which cell it hits.
    if (_starLayer) _starLayer->onTouchCell(_starLayer->convertToNodeSpace(touch->getLocation()));
    return true;
}

void GameLayer::onGoldChanged(Ref*) {
    if (_topInfoLayer) _topInfoLayer->refreshGold();
    // Open dialogs are told as well, so a gold balance they show can follow.
    _dialogs.goldChanged();
}

// A reward may hold props too (the mystery box's); a purchase shows its own count going up.
void GameLayer::onRewardShown(Ref* sender) {
    onGoldChanged(sender);
    if (!_bottomLayer) return;
    // Prop types 4 down to 1 are all refreshed, since a reward may carry any of them.
    for (int propType : {4, 3, 2, 1})
        _bottomLayer->refreshPropCount(propType, false);
}

void GameLayer::onPropUnlocked(Ref* sender) {
    // The sender must be a number holding a prop type from 1 to 4; anything else is ignored. Type
    // 1 opens the magic-fish lesson, 2 shuffle, 3 rockets and 4 bombs, by index propType - 1.
    auto* prop = dynamic_cast<quoveras::QVNumber*>(sender);
    if (!prop) return;
    const int propType = prop->getIntValue();
    const int guideTypes[] = {GuideToolsLayer::kGuideMagicFish, GuideToolsLayer::kGuideShuffle,
                              GuideToolsLayer::kGuideRockets, GuideToolsLayer::kGuideBombs};
    if (propType < 1 || propType > 4) return;
    if (_bottomLayer) _bottomLayer->rebuildPropButton(propType);
    const int guideType = guideTypes[propType - 1];
    // The lesson opens 0.4 s later, as an action on the layer, so leaving the scene first cancels
    // it.
    runAfter(this, kGuideAfterUnlockDelay, [this, guideType] { openGuideTools(guideType); });
}

void GameLayer::onCheckMysteryBox(Ref*) {
    // The banner is shown again only when it isn't already up.
    if (!NativeBridge::isBannerDisplayed())
        NativeBridge::showBannerAd(true, NativeBridge::getTopInset() * kBannerTopInsetShare);
}

void GameLayer::layoutTopInfoLayer() {
    // Skipped while leaving, so a banner change can't pull back a bar that is sliding out.
    if (_isLeaving || !_topInfoLayer) return;
    const Size window = Director::getInstance()->getWinSize();
    const float banner = NativeBridge::isBannerDisplayed() ? NativeBridge::getBannerHeight() : 0.0f;
    // Below the window's top by half the bar, the banner's height when it is shown, and the top
    // inset: 1136 - 80 - 100 - 44 puts the centre at 912.
    const float y =
        window.height - _topInfoLayer->getContentSize().height / 2 - banner - NativeBridge::getTopInset();
    // Any slide still running is stopped, so a banner change halfway through retargets the bar.
    _topInfoLayer->stopAllActions();
    _topInfoLayer->runAction(
        EaseExponentialOut::create(MoveTo::create(kTopBarSlideTime, Vec2(window.width / 2, y))));
}

void GameLayer::bannerAdWillShow() {
    layoutForBanner();
}

void GameLayer::bannerAdWillDismiss() {
    layoutForBanner();
}

// Used for both banner showing and dismissal: the top bar, the open dialogs and the bottom bar
// each move to fit.
void GameLayer::layoutForBanner() {
    layoutTopInfoLayer();
    _dialogs.bannerMoved();
    if (_bottomLayer) _bottomLayer->adjustForBanner();
}

void GameLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    // The back key is ignored while an unlock is pending or the screen is leaving; open dialogs
    // answer it first in kPlayBackKeyOrder, and the pause menu opens only while the bottom bar's
    // buttons are enabled.
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK || _unlockPending || _isLeaving) return;
    if (_dialogs.answerBackKey()) return;
    if (_bottomLayer && _bottomLayer->isButtonsDisabled()) return;
    bottomPauseAction();
}

void GameLayer::leaveToMenu() {
    // Refused while already leaving or while the board is busy; the high score is raised only when
    // this game's score beats it.
    if (_isLeaving || (_starLayer && _starLayer->isBusy())) return;
    QVGameUser* player = gameUser();
    if (_magicStarLayer) _magicStarLayer->disableColors();
    if (_game->getScore() > player->getHighScore()) player->setHighScore(_game->getScore());
    // Set before the boxes are hidden and the board cleared, so layout and the back key stop
    // acting from here on.
    _isLeaving = true;
    hideGiftBox();
    hideMysteryBox();
    if (_starLayer) {
        _starLayer->clearSelection();
        _starLayer->beginAction();
        _starLayer->removeAllStars();
    }
    // The bars leave after the board's stars have had 2 s to go.
    runAfter(this, kLeaveExplodeTime, [this] { slideOutHud(); });
}

void GameLayer::slideOutHud() {
    // Set here too, so the flag holds when this is called without leaveToMenu.
    _isLeaving = true;
    if (_topInfoLayer) {
        const Size window = Director::getInstance()->getWinSize();
        _topInfoLayer->stopScoreCounting();
        _topInfoLayer->runAction(EaseExponentialIn::create(
            MoveTo::create(kTopBarLeaveTime,
                           Vec2(window.width / 2, window.height + _topInfoLayer->getContentSize().height))));
    }
    if (_bottomLayer) _bottomLayer->slideOut();
    QVGameUser* player = gameUser();
    // The level-success interstitial is tried first; the general one is shown only when that call
    // returns false.
    if (player->getHighLevel() >= kInterstitialFromLevel && !NativeBridge::showInterstitialAdLevelSuccess())
        NativeBridge::showInterstitialAd();
    // The main menu follows once the bars' 0.8 s slide is over.
    runAfter(this, kLeaveSlideTime, [this] { backToMainMenu(); });
}

void GameLayer::backToMainMenu() {
    // The sheets are unloaded before the menu scene is built and replaces this one.
    unloadResources();
    Director::getInstance()->replaceScene(MainMenuLayer::scene(false));
}
