/*
 * Runs the play screen. init loads the sprite sheets, takes the current game from the user record
 * and retains it until destruction. It then adds the background and a StarLayer board, which gets
 * each touch in board coordinates. onEnter registers notification observers on every entry and
 * onExit removes them; music, the top layout, the board action and the stage start run only on the
 * first entry. Leaving goes through leaveToMenu, then slideOutHud after a delay, then
 * backToMainMenu, which unloads textures and replaces the scene through the maker set with
 * setMainMenuSceneMaker.
 */
#include "game/play/GameLayer.h"

#include <string>

#include "game/board/StarLayer.h"
#include "game/layout/PhoneValue.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "quoveras/resolution/QVResNumber.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace {

constexpr const char* kGameSheet = "Game/GameLayer/Game.plist";
constexpr const char* kGameTexture = "Game/GameLayer/Game.pvr.ccz";
constexpr const char* kCommonSheet = "MainMenu/CommonResource.plist";
constexpr const char* kScoreNumberSheet = "Game/ScoreNumber.plist";
constexpr const char* kPriceNumberSheet = "MainMenu/Store/PriceNumber.plist";
constexpr const char* kBackgroundImage = "Game/GameBG.webp";

constexpr float kBackgroundScale = 1.6f;
constexpr float kBoardX = 2.0f;
constexpr float kBoardYInArt = 139.0f;
constexpr float kBoardYInArtWithHomeBar = 182.0f;
constexpr float kPurgeInterval = 3.0f;
constexpr float kBannerTopInsetShare = 0.79f;
constexpr float kLeaveExplodeTime = 2.0f;
constexpr float kLeaveSlideTime = 0.8f;
constexpr float kMusicVolume = 0.2f;
constexpr int kInterstitialFromLevel = 3;

// The maker lives in a function-local static for the whole run; backToMainMenu switches scenes
// only when a maker has been set.
std::function<Scene*()>& mainMenuSceneMaker() {
    static std::function<Scene*()> maker;
    return maker;
}

// The language text sheet's name without its extension.
std::string gameTextSheetBase() {
    const char* suffix = "En";
    switch (quoveras::getCurrentLanguageCode()) {
    case quoveras::kLanguageZh:
    case quoveras::kLanguageZht:
        suffix = "Zh";
        break;
    case quoveras::kLanguageRu:
        suffix = "Ru";
        break;
    case quoveras::kLanguageVi:
        suffix = "Vi";
        break;
    case quoveras::kLanguageTh:
        suffix = "Th";
        break;
    case quoveras::kLanguagePt:
        suffix = "Pt";
        break;
    case quoveras::kLanguageId:
        suffix = "Id";
        break;
    default:
        break;
    }
    return std::string("Game/GameLayer/GameText_") + suffix;
}

// The board sits higher on the tall phone with a home bar.
float boardY() {
    // Device classes 6, 7 and 8 each get 139; when the platform code is 1, class 8 gets 182
    // instead. Which stored value getFloat returns is up to QVResNumber.
    auto* value = quoveras::QVResNumber::create();
    for (int deviceClass : {6, 7, 8})
        value->setFloat(kBoardYInArt, deviceClass);
    if (NativeBridge::getPlatformCode() == 1) value->setFloat(kBoardYInArtWithHomeBar, 8);
    return value->getFloat();
}

} // namespace

Scene* GameLayer::scene() {
    Scene* scene = Scene::create();
    // If create fails, the scene is still returned, with no layer in it.
    if (GameLayer* layer = create()) scene->addChild(layer);
    return scene;
}

GameLayer* GameLayer::create() {
    auto* layer = new (std::nothrow) GameLayer();
    // A failed init deletes the layer, so create returns null rather than a half-built layer.
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

GameLayer::~GameLayer() {
    CC_SAFE_RELEASE(_game);
}

void GameLayer::setMainMenuSceneMaker(std::function<Scene*()> maker) {
    mainMenuSceneMaker() = std::move(maker);
}

QVGameUser* GameLayer::user() {
    return DataSource::getInstance()->getGameUser();
}

int GameLayer::getDifficultyTier() {
    QVGameUser* player = user();
    // The tier is 0 when no user record exists.
    return player ? player->getDdaTier() : 0;
}

bool GameLayer::init() {
    if (!QVAdLayer::init()) return false;
    loadResources();
    _musicStarted = false;

    QVGameUser* player = user();
    _game = player ? player->getCurrentGame() : nullptr;
    // Without a user or a current game, init fails and create then deletes the layer.
    if (!_game) return false;
    _game->retain();
    zeroStageStatistics();
    player->setCurLevel(_game->getStage());

    addBackground();
    addBoard(boardPosition());

    auto* listener = EventListenerTouchOneByOne::create();
    // Touches taken here are swallowed, and onTouchBegan always answers true, so the layer claims
    // each touch that reaches it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    setKeyboardEnabled(true);
    // Every kPurgeInterval, 3 seconds, textures that are no longer in use are dropped.
    schedule([](float) { quoveras::QVResourcesManager::getInstance()->removeUnusedTextures(); },
             kPurgeInterval, "purgeTextures");
    return true;
}

void GameLayer::loadResources() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kGameSheet);
    frames->addSpriteFramesWithFile(kCommonSheet);
    frames->addSpriteFramesWithFile(gameTextSheetBase() + ".plist");
    frames->addSpriteFramesWithFile(kScoreNumberSheet);
    frames->addSpriteFramesWithFile(kPriceNumberSheet);
}

void GameLayer::unloadResources() {
    // The flag makes a second call do nothing. The common, score-number and price sheets stay
    // loaded.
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
    return Vec2(kBoardX, boardY());
}

void GameLayer::addBackground() {
    Sprite* background = Sprite::create(kBackgroundImage);
    if (!background) return;
    background->setScale(kBackgroundScale);
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    addChild(background, kZBackground);
}

void GameLayer::addBoard(const Vec2& position) {
    _starLayer = StarLayer::create(_game);
    if (!_starLayer) return;
    _starLayer->setAnchorPoint(Vec2::ZERO);
    _starLayer->setPosition(position);
    _starLayer->setDelegate(this);
    _starLayer->beginAction();
    addChild(_starLayer, kZBoard);
}

void GameLayer::removeBoard() {
    if (!_starLayer) return;
    // The delegate is cleared before removal, so the removed board keeps no pointer to this layer.
    _starLayer->setDelegate(nullptr);
    _starLayer->removeFromParentAndCleanup(true);
    _starLayer = nullptr;
}

void GameLayer::zeroStageStatistics() {
    _maxGroupSize = 0;
    _smallGroupCount = 0;
    _bigGroupCount = 0;
    _shortfall = 0;
    _nearMiss = false;
}

// The sequence runs on this layer, so it is dropped with the layer's actions when the layer is
// removed and cleaned up.
Action* GameLayer::runAfter(float delay, const std::function<void()>& call) {
    return runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(call), nullptr));
}

void GameLayer::onEnter() {
    QVAdLayer::onEnter();
    // The banner's offset is 0.79 of the top inset: an inset of 44 gives 34.76.
    NativeBridge::showBannerAd(true, NativeBridge::getTopInset() * kBannerTopInsetShare);
    auto* center = __NotificationCenter::getInstance();
    center->addObserver(this, callfuncO_selector(GameLayer::onGoldChanged), "kNotificationDidGetMagicFish",
                        nullptr);
    center->addObserver(this, callfuncO_selector(GameLayer::onGoldChanged), "kNotificationDidPurchaseProduct",
                        nullptr);
    center->addObserver(this, callfuncO_selector(GameLayer::onPropUnlocked), "NotificationPropIsUnlcok",
                        nullptr);
    center->addObserver(this, callfuncO_selector(GameLayer::onCheckMysteryBox), "NotificationCheckMysteryBox",
                        nullptr);
    // _musicStarted is reset only in init, so a later entry, such as after a pushed scene pops,
    // repeats only the observer registration above.
    if (_musicStarted) return;
    _musicStarted = true;
    GameSound::getInstance()->playBackgroundMusic(GameSound::kMusicGame, kMusicVolume);
    layoutTopInfoLayer();
    if (_starLayer) _starLayer->beginAction();
    showStageStart();
}

void GameLayer::onEnterTransitionDidFinish() {
    QVAdLayer::onEnterTransitionDidFinish();
    // An ad is requested only when none is ready yet.
    if (!NativeBridge::isInterstitialAvailableLevelSuccess())
        NativeBridge::prepareInterstitialAdLevelSuccess();
    if (!NativeBridge::isVideoAdAvailable()) NativeBridge::prepareVideoAd();
}

void GameLayer::onExit() {
    QVAdLayer::onExit();
    __NotificationCenter::getInstance()->removeAllObservers(this);
}

bool GameLayer::onTouchBegan(Touch* touch, Event*) {
    // The touch location is converted into the board's own node space before the board picks a
    // cell.
    if (_starLayer) _starLayer->onTouchCell(_starLayer->convertToNodeSpace(touch->getLocation()));
    return true;
}

void GameLayer::onGoldChanged(Ref*) {}

void GameLayer::onPropUnlocked(Ref*) {}

void GameLayer::onCheckMysteryBox(Ref*) {
    if (!NativeBridge::isBannerDisplayed())
        NativeBridge::showBannerAd(true, NativeBridge::getTopInset() * kBannerTopInsetShare);
}

void GameLayer::layoutTopInfoLayer() {}

void GameLayer::bannerAdWillShow() {
    layoutTopInfoLayer();
    layoutDialogsForBanner();
}

void GameLayer::bannerAdWillDismiss() {
    layoutTopInfoLayer();
    layoutDialogsForBanner();
}

void GameLayer::layoutDialogsForBanner() {}

void GameLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK || _unlockPending || _isLeaving) return;
}

void GameLayer::leaveToMenu() {
    // The call is refused while already leaving or while the board is busy, so a move in progress
    // finishes first.
    if (_isLeaving || (_starLayer && _starLayer->isBusy())) return;
    QVGameUser* player = user();
    if (player && _game->getScore() > player->getHighScore()) player->setHighScore(_game->getScore());
    _isLeaving = true;
    hideGiftBox();
    hideMysteryBox();
    if (_starLayer) {
        _starLayer->clearSelection();
        _starLayer->beginAction();
        _starLayer->removeAllStars();
    }
    // removeAllStars gets 2.0 seconds, then slideOutHud runs, then 0.8 seconds more pass before
    // the menu: 2.8 seconds in all.
    runAfter(kLeaveExplodeTime, [this] { slideOutHud(); });
}

void GameLayer::slideOutHud() {
    _isLeaving = true;
    QVGameUser* player = user();
    // From high level 3 on, the level-success interstitial is tried first, and the general one
    // only when that call returns false.
    if (player && player->getHighLevel() >= kInterstitialFromLevel &&
        !NativeBridge::showInterstitialAdLevelSuccess())
        NativeBridge::showInterstitialAd();
    runAfter(kLeaveSlideTime, [this] { backToMainMenu(); });
}

void GameLayer::backToMainMenu() {
    unloadResources();
    if (mainMenuSceneMaker()) Director::getInstance()->replaceScene(mainMenuSceneMaker()());
}
