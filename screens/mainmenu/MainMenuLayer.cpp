/*
 * Builds the main menu from sprite frames that the constructor loads, so every frameSprite call in
 * init finds its frame. init lays the screen out in a fixed order: scenery, high-score panel, the
 * one Menu with all buttons, and then the mystery-box button, which goes through addMenuItem and
 * so needs that menu. Almost every part starts at opacity 0 with cascading opacity, so raising one
 * node's opacity shows its whole look. The two mystery-box looks share one spot, are built on
 * first use and then only swapped between visible and hidden. Each of the three cloud slots
 * restarts itself when its cloud has crossed the sky.
 */
#include "screens/mainmenu/MainMenuLayer.h"

#include <cstdlib>

#include "dialogs/guide/GuideLayer.h"
#include "dialogs/language/LanguageLayer.h"
#include "dialogs/mystery/MysteryBoxLayer.h"
#include "dialogs/mystery/MysteryBoxLockLayer.h"
#include "dialogs/newuser/NewUserLayer.h"
#include "dialogs/settings/SettingLayer.h"
#include "dialogs/spin/LuckySpinLayer.h"
#include "dialogs/store/StoreAlertLayer.h"
#include "dialogs/widgets/GoldDisplay.h"
#include "editor-support/cocostudio/CocoStudio.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/layout/MenuParts.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "game/records/DailyVideos.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "screens/mainmenu/MainMenuLayout.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"
#include "services/localization/QVLanguageFitSprite.h"
#include "services/localization/QVLanguageFitString.h"

USING_NS_CC;
using MainMenuLayout::art;
using MainMenuLayout::perDevice;

namespace {

using animation_ids::kMysteryBoxArmature;
// Passed as the last argument of every MenuItemNormalSprite that addMenuItem creates.
constexpr float kNoIdleAnimation = -1.0f;
// One mystery box per five stages: checkMysteryBox resets the box at levels 6, 11, 16…, and the
// locked look rounds the level up to the next multiple of 5.
constexpr int kLevelsPerBox = 5;
// The digits' scale when the score fits; placeHighScoreDigits hands it to fitToWidth together with
// the room left on the panel.
constexpr float kHighScoreDigitScale = 2.0f;
// The high-score panel's rounded right end, which the digits keep off.
constexpr float kScoreBoardEndInArt = 18;

// Frame-name bases of the digit fonts; each is used with the texture of the sheet that holds it.
const char* const kDigitsHighScore = "ScoreNumber/highS";
const char* const kDigitsGold = "CommonResource/number/goldNum";
const char* const kDigitsLevel = "MainMenu/number/level";

// The main buttons' text sits further left on the small devices' art.
float mainButtonTextX(bool disabled) {
    // Kinds 0, 4 and 5 use one x for both looks; the others put the disabled text 6 units left of
    // the normal one (309 against 315).
    const int deviceClass = quoveras::QVResolutionHelper::getInstance()->getResolutionKind();
    if (deviceClass == 0 || deviceClass == 4 || deviceClass == 5) return art(203);
    return art(disabled ? 309 : 315);
}

// Vietnamese text is always lifted 2 units, Thai text 4 units and only on the enabled look; every
// other language is not lifted.
float mainButtonTextLift(bool disabled) {
    const int language = quoveras::getCurrentLanguageCode();
    if (language == quoveras::kLanguageVi) return art(2);
    if (language == quoveras::kLanguageTh && !disabled) return art(4);
    return 0;
}

// The look of a main button: the background, an icon at its left and the text in the player's language.
Node* mainButtonLook(const char* textBase, const char* arrowFrame, float arrowX, bool disabled) {
    Sprite* background =
        frameSprite(disabled ? "MainMenu/mainBtnDisable.png" : "MainMenu/mainBtnNormalBG.png");
    // With cascading opacity, the background's opacity also reaches the arrow and the text, so
    // addMenuItem's opacity 0 hides the whole look.
    background->setCascadeOpacityEnabled(true);
    const Size size = background->getContentSize();
    Sprite* arrow = frameSprite(arrowFrame);
    // The arrow's left edge sits arrowX units from the button's left edge, centred vertically.
    arrow->setAnchorPoint(Vec2(0, 0.5f));
    arrow->setPosition(Vec2(art(arrowX), size.height / 2));
    background->addChild(arrow, 1);
    // If no sprite exists for the text, the button is built with the background and arrow only.
    if (QVLanguageFitSprite* text = QVLanguageFitSprite::create(textBase)) {
        text->setAnchorPoint(Vec2(0.5f, 0.5f));
        text->setPosition(Vec2(mainButtonTextX(disabled), size.height / 2 + mainButtonTextLift(disabled)));
        background->addChild(text, 1);
    }
    return background;
}

// A sprite with a second one centred on it.
Sprite* iconOnBackground(const char* backgroundFrame, const char* iconFrame) {
    Sprite* background = frameSprite(backgroundFrame);
    background->setCascadeOpacityEnabled(true);
    Sprite* icon = frameSprite(iconFrame);
    // The icon has its default centre anchor, so half the background's size centres it.
    icon->setPosition(Vec2(background->getContentSize().width / 2, background->getContentSize().height / 2));
    background->addChild(icon, 1);
    return background;
}

// Where the level number stands in the locked look, by language.
Vec2 lockedLevelNumberPosition() {
    // Chinese (both scripts), Russian, Vietnamese, Portuguese, Thai and Indonesian have their own
    // spots; every other language uses (88, 10).
    switch (quoveras::getCurrentLanguageCode()) {
    case quoveras::kLanguageZh:
    case quoveras::kLanguageZht:
        return Vec2(art(70), art(12));
    case quoveras::kLanguageRu:
        return Vec2(art(100), art(12));
    case quoveras::kLanguageVi:
        return Vec2(art(75), art(12));
    case quoveras::kLanguagePt:
        return Vec2(art(85), art(11));
    case quoveras::kLanguageTh:
        return Vec2(art(85), art(10));
    case quoveras::kLanguageId:
        return Vec2(art(87), art(10));
    default:
        return Vec2(art(88), art(10));
    }
}

float random01() {
    // rand() is divided by 2^31, so the result is at least 0 and at most RAND_MAX / 2^31, which is
    // always below 1.
    return static_cast<float>(std::rand()) / 2147483648.0f;
}

} // namespace

Scene* MainMenuLayer::scene(bool showInterstitialOnEnter) {
    // If the layer can't be created, the scene is still returned, only empty.
    Scene* scene = Scene::create();
    if (MainMenuLayer* layer = create(showInterstitialOnEnter)) scene->addChild(layer);
    return scene;
}

MainMenuLayer* MainMenuLayer::create(bool showInterstitialOnEnter) {
    // The flag reaches init through the lambda, which captures it by reference.
    return createAutoreleased<MainMenuLayer>(
        [&](MainMenuLayer* layer) { return layer->init(showInterstitialOnEnter); });
}

// What the back key asks, first first; the lessons, the mystery box and the new player's gift hold it.
constexpr BackKeyOrder kMenuBackKeyOrder{
    GuideLayer::kTag,          MysteryBoxLayer::kTag, StoreAlertLayer::kTag,
    MainMenuLayer::kTagRateUs, LanguageLayer::kTag,   SettingLayer::kTag,
    LuckySpinLayer::kTag,      NewUserLayer::kTag,    MainMenuLayer::kTagNewGameQuestion,
    MysteryBoxLockLayer::kTag,
};

// The three sheets and the mystery-box armature are loaded here, before init, because addScenery,
// the buttons and createMysteryBoxOpenItem look up their frames and armature by name.
MainMenuLayer::MainMenuLayer() : _dialogs(this, kMenuBackKeyOrder) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(sheets::kMainMenu.plist);
    frames->addSpriteFramesWithFile(sheets::kCommon.plist);
    frames->addSpriteFramesWithFile(sheets::kScoreDigits.plist);
    GameAnimationHelper::getInstance()->loadArmature(kMysteryBoxArmature);
}

MainMenuLayer::~MainMenuLayer() = default;

bool MainMenuLayer::init(bool showInterstitialOnEnter) {
    if (!QVAdLayer::init()) return false;
    _showInterstitialOnEnter = showInterstitialOnEnter;
    // Called before any part is built, so the screen is laid out after any new-day update.
    DailyVideos::startNewDayIfDue();
    addScenery();
    addHighScoreBoard();
    addButtons();
    // Comes after addButtons because the mystery-box items are added to _menu through addMenuItem.
    // With false, a newly made look stays transparent like the other items.
    checkMysteryBox(false);
    // Slots 1 to 3 fill _clouds[0] to _clouds[2].
    for (int slot = 1; slot <= 3; ++slot)
        floatCloud(slot);
    // Taps are refused from the start, while every item is still transparent.
    _menu->setEnabled(false);
    setKeyboardEnabled(true);
    // tick runs once a second for as long as the layer is scheduled.
    schedule(CC_SCHEDULE_SELECTOR(MainMenuLayer::tick), 1.0f);
    return true;
}

void MainMenuLayer::addScenery() {
    const Size win = Director::getInstance()->getWinSize();
    const float scale = quoveras::QVResolutionHelper::getCurrentScale();
    quoveras::QVResourcesManager* resources = quoveras::QVResourcesManager::getInstance();
    // The background and the house come from the resources manager and may be null, so each is
    // added only if it exists.
    if (Sprite* background = resources->createSprite(MainMenuLayout::kBackground)) {
        background->setScale(scale);
        background->setPosition(Vec2(win.width / 2, win.height / 2));
        addChild(background, 0);
    }
    _mainLight = Sprite::create(MainMenuLayout::kLight);
    if (_mainLight) {
        const int deviceClass = quoveras::QVResolutionHelper::getInstance()->getResolutionKind();
        // Kinds 4 and 5 scale the light by 2.7 and all others by 6.6. It turns once every 40 s,
        // forever, starting transparent, with its centre on the bottom edge.
        _mainLight->setScale(deviceClass == 4 || deviceClass == 5 ? 2.7f : 6.6f);
        _mainLight->setPosition(Vec2(win.width / 2, 0));
        _mainLight->setOpacity(0);
        _mainLight->runAction(RepeatForever::create(RotateBy::create(40.0f, 360.0f)));
        addChild(_mainLight, 0);
    }
    _star1 = frameSprite("MainMenu/Star1.png");
    _star1->setPosition(Vec2(art(37), perDevice(1079, 1079, 1295)));
    _star2 = frameSprite("MainMenu/Star2.png");
    _star2->setPosition(Vec2(art(156), art(1042)));
    _star3 = frameSprite("MainMenu/Star3.png");
    _star3->setAnchorPoint(Vec2(0, 0.5f));
    _star3->setPosition(Vec2(0, perDevice(720, 720, 864)));
    // The three stars start transparent at z 1, under the logo and the high-score panel at z 2.
    for (Sprite* star : {_star1, _star2, _star3}) {
        star->setOpacity(0);
        addChild(star, 1);
    }
    _logo = frameSprite("MainMenu/Logo.png");
    _logo->setOpacity(0);
    _logo->setPosition(logoPosition());
    addChild(_logo, 2);
    _moon = frameSprite("MainMenu/Moon.png");
    const Size moonSize = _moon->getContentSize();
    // The moon's centre is half its height above the top edge, so it starts entirely above the
    // window.
    _moon->setPosition(Vec2(win.width - moonSize.width / 2, win.height + moonSize.height / 2));
    addChild(_moon, 1);
    _house = resources->createSprite(MainMenuLayout::kHouse);
    if (_house) {
        _house->setScale(scale);
        _house->setAnchorPoint(Vec2(0.5f, 0));
        // Anchored at its bottom centre, the house starts below the screen: with a scaled height
        // of 400, y is −684 less the top inset.
        _house->setPosition(
            Vec2(win.width / 2, -1.71f * _house->getBoundingBox().size.height - NativeBridge::getTopInset()));
        addChild(_house, 1);
    }
}

void MainMenuLayer::addHighScoreBoard() {
    _highScoreBoard = frameSprite("MainMenu/MainHighScoreBG.png");
    _highScoreBoard->setCascadeOpacityEnabled(true);
    // Top-left anchor: highScoreBoardPosition gives the panel's top-left corner.
    _highScoreBoard->setAnchorPoint(Vec2(0, 1));
    _highScoreBoard->setPosition(highScoreBoardPosition());
    _highScoreBoard->setOpacity(0);
    addChild(_highScoreBoard, 2);
    const float middle = _highScoreBoard->getContentSize().height / 2;
    _highScoreTitle = QVLanguageFitSprite::create("MainMenu/MainHighScore");
    // A missing title is allowed; placeHighScoreDigits then starts the digits 4 units from the
    // panel's left edge.
    if (_highScoreTitle) {
        _highScoreTitle->setAnchorPoint(Vec2(0, 0.5f));
        _highScoreTitle->setPosition(Vec2(art(4), middle));
        _highScoreBoard->addChild(_highScoreTitle, 1);
    }
    const int highScore = gameUser()->getHighScore();
    _highScoreLabel = quoveras::QVLabelSpriteFrame::create(std::to_string(highScore).c_str(),
                                                           kDigitsHighScore, sheets::kScoreDigits.texture);
    _highScoreLabel->setColor(Color3B::RED);
    _highScoreLabel->setAnchorPoint(Vec2(0, 0.5f));
    // The digits sit 2 units below the panel's middle.
    _highScoreLabel->setPositionY(middle - art(2));
    _highScoreBoard->addChild(_highScoreLabel, 1);
    placeHighScoreDigits();
}

// Right of the title; a score too long for the panel at full size is set smaller.
void MainMenuLayer::placeHighScoreDigits() {
    // Example: a title ending at x 120 puts the digits at 124. The room is then the panel width
    // less 18 units for the rounded end, less 124.
    const float x = (_highScoreTitle ? _highScoreTitle->getBoundingBox().getMaxX() : 0.0f) + art(4);
    _highScoreLabel->setPositionX(x);
    const float room = _highScoreBoard->getContentSize().width - art(kScoreBoardEndInArt) - x;
    fitToWidth(_highScoreLabel, room, kHighScoreDigitScale);
}

void MainMenuLayer::addButtons() {
    _menu = Menu::create();
    // The menu sits at the origin, so each item's position is in layer coordinates. At z 3 the
    // menu is above the logo and the panel at z 2.
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, 3);
    addGoldItem();
    addMainButtons();
    addSmallButtons();
}

MenuItemNormalSprite* MainMenuLayer::addMenuItem(Node* normal, Node* disabled, SEL_MenuHandler selector,
                                                 const Vec2& position, int z) {
    // The two-look form is used only when a disabled look is given. Either way the item starts
    // transparent and is owned by _menu.
    MenuItemNormalSprite* item =
        disabled ? MenuItemNormalSprite::create(normal, disabled, this, selector, kNoIdleAnimation)
                 : MenuItemNormalSprite::create(normal, this, selector, kNoIdleAnimation);
    item->setPosition(position);
    item->setCascadeOpacityEnabled(true);
    item->setOpacity(0);
    _menu->addChild(item, z);
    return item;
}

void MainMenuLayer::addGoldItem() {
    Sprite* background = frameSprite("CommonResource/goldBG.png");
    background->setCascadeOpacityEnabled(true);
    const Size size = background->getContentSize();
    Sprite* coin = frameSprite("CommonResource/gold.png");
    coin->setAnchorPoint(Vec2(0, 0.5f));
    // The coin's left edge sits on the plate's left edge, 4 units above the middle.
    coin->setPosition(Vec2(0, size.height / 2 + art(4)));
    background->addChild(coin, 1);
    Sprite* plus = frameSprite("CommonResource/goldAdd.png");
    plus->setPosition(Vec2(coin->getContentSize().width - art(7), art(24)));
    background->addChild(plus, 2);
    _goldLabel = quoveras::QVLabelSpriteFrame::create("0", kDigitsGold, sheets::kCommon.texture);
    _goldLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The plus sign stands on the plate's left part: the digits keep right of it.
    const float plusEnd = plus->getBoundingBox().getMaxX();
    const float digitsX = GoldDisplay::digitsCentre(plusEnd, size.width);
    // Kept so that each later refreshGold fits the count into the same width.
    _goldDigitsRoom = GoldDisplay::digitsRoom(digitsX, plusEnd, size.width);
    _goldLabel->setPosition(Vec2(digitsX, size.height / 2 + art(3)));
    background->addChild(_goldLabel, 1);
    // Needs _goldLabel and _goldDigitsRoom set just above. It runs before the item is added to the
    // menu.
    refreshGold();
    // The gold bar opens the store with the same handler as the store button.
    _goldItem =
        addMenuItem(background, nullptr, menu_selector(MainMenuLayer::onStore), goldItemPosition(), 1);
}

void MainMenuLayer::addMainButtons() {
    _newGameItem = addMenuItem(mainButtonLook("MainMenu/NewGame", "MainMenu/btnArrow_new.png", 28, false),
                               nullptr, menu_selector(MainMenuLayer::onNewGame), Vec2::ZERO, 0);
    _continueItem =
        addMenuItem(mainButtonLook("MainMenu/Continue", "MainMenu/btnArrow.png", 30, false),
                    mainButtonLook("MainMenu/ContinueDisable", "MainMenu/btnArrow_gray.png", 43, true),
                    menu_selector(MainMenuLayer::onContinue), Vec2::ZERO, 0);
    // Continue is enabled only when a current game exists and isn't over.
    _continueItem->setEnabled(hasSavedGameInProgress());
    _historyItem =
        addMenuItem(mainButtonLook("MainMenu/myRecord", "MainMenu/capIcon.png", 30, false),
                    mainButtonLook("MainMenu/myRecord_gray", "MainMenu/capIcon_gray.png", 30, true),
                    menu_selector(MainMenuLayer::onHistory), Vec2::ZERO, 0);
    // History is enabled only when the player has history.
    _historyItem->setEnabled(gameUser()->hasHistory());
    // All three buttons share the window's centre x. Each y comes from mainButtonY's three
    // per-device values; the first set spaces the rows 154 units apart (585, 739, 893).
    _newGameItem->setPosition(
        Vec2(Director::getInstance()->getWinSize().width / 2, mainButtonY(585, 615, 738)));
    _continueItem->setPosition(Vec2(_newGameItem->getPositionX(), mainButtonY(739, 769, 895)));
    _historyItem->setPosition(Vec2(_newGameItem->getPositionX(), mainButtonY(893, 928, 1052)));
}

void MainMenuLayer::addSmallButtons() {
    // Settings, store and lucky spin stand in one row, at x 77, 211 and 350.
    _settingItem = addMenuItem(iconOnBackground("MainMenu/settingBg.png", "MainMenu/settingIcon.png"),
                               nullptr, menu_selector(MainMenuLayer::onSetting), Vec2(art(77), art(62)), 1);
    addStoreItem();
    addLuckySpinItem();
}

void MainMenuLayer::addStoreItem() {
    _storeItem = addMenuItem(frameSprite("MainMenu/storButton.png"), nullptr,
                             menu_selector(MainMenuLayer::onStore), Vec2(art(211), art(64)), 1);
}

void MainMenuLayer::addLuckySpinItem() {
    Sprite* background = frameSprite("MainMenu/luckySpinBg.png");
    background->setCascadeOpacityEnabled(true);
    const Size size = background->getContentSize();
    Sprite* circle = frameSprite("MainMenu/luckySpinCircle.png");
    circle->setPosition(Vec2(size.width / 2, size.height / 2));
    // The circle turns once every 6 s. The pointer, anchored at its top centre, hangs 11 units
    // below the plate's top.
    circle->runAction(RepeatForever::create(RotateBy::create(6.0f, 360.0f)));
    background->addChild(circle, 1);
    Sprite* pointer = frameSprite("MainMenu/luckySpinIcon.png");
    pointer->setAnchorPoint(Vec2(0.5f, 1));
    pointer->setPosition(Vec2(size.width / 2 + art(2), size.height - art(11)));
    background->addChild(pointer, 2);
    _luckySpinItem = addMenuItem(background, nullptr, menu_selector(MainMenuLayer::onLuckySpin),
                                 Vec2(art(350), art(64)), 1);
}

bool MainMenuLayer::hasSavedGameInProgress() const {
    QVGameData* game = gameUser()->getCurrentGame();
    // No current game counts as no game in progress.
    return game && !game->isGameOver();
}

void MainMenuLayer::refreshGold() {
    // Returns without effect if called before addGoldItem has made the label.
    if (!_goldLabel) return;
    GoldDisplay::showCount(_goldLabel, gameUser()->getGold(), _goldDigitsRoom);
}

void MainMenuLayer::floatCloud(int slot) {
    // A reference into the slot, so the new cloud replaces the old one there. slot must be 1 to 3.
    Sprite*& cloud = _clouds[slot - 1];
    // Removes the cloud that just finished crossing before a new one is made for the slot.
    if (cloud) cloud->removeFromParent();
    cloud = frameSprite("CommonResource/Cloud.png");
    const Size win = Director::getInstance()->getWinSize();
    cloud->setVisible(false);
    // Scale from 0.5 up to 1, and y within 300 units below the top, less half the banner's height.
    cloud->setScale(0.5f + 0.5f * random01());
    const float width = cloud->getContentSize().width;
    const float y = win.height - art(300) * random01() - NativeBridge::getBannerHeight() / 2;
    // Starts one cloud width left of the window.
    cloud->setPosition(Vec2(-width, y));
    addChild(cloud, 1);
    // Example: a random value of 0.5 gives a 5 s wait and a 30 s crossing. The CallFunc then
    // starts the slot over, so each slot keeps one cloud moving for as long as the action runs.
    const float delay = 10.0f * random01();
    const float crossing = 20.0f + 20.0f * random01();
    cloud->runAction(Sequence::create(DelayTime::create(delay), Show::create(),
                                      MoveTo::create(crossing, Vec2(win.width + width, y)),
                                      CallFunc::create([this, slot] { floatCloud(slot); }), nullptr));
}

void MainMenuLayer::checkMysteryBox(bool animated) {
    QVGameUser* player = gameUser();
    int level = player->getLevelForMysteryBox();
    QVGameData* game = player->getCurrentGame();
    // A game in progress that has reached or passed the stored level raises it to the game's
    // stage. Example: stored 6 and stage 9 give 9.
    if (game && !game->isGameOver() && game->getStage() >= level) {
        player->setLevelForMysteryBox(game->getStage());
        level = player->getLevelForMysteryBox();
    }
    // Resets the box when level − 1 is a nonzero multiple of 5 and a check is due. Level 11 passes
    // (10 % 5 == 0); level 1 never does. The check flag is cleared so the reset happens once.
    if (level - 1 != 0 && (level - 1) % kLevelsPerBox == 0 && player->getNeedCheckMysteryBox()) {
        player->setNeedCheckMysteryBox(false);
        player->setDidGainMysteryBox(false);
    }
    // A box already gained shows the locked look; otherwise the open look is shown.
    if (player->getDidGainMysteryBox())
        showMysteryBoxLockLook(level, animated);
    else
        showMysteryBoxOpenLook(animated);
}

void MainMenuLayer::showMysteryBoxOpenLook(bool animated) {
    // Only one look is visible at a time. An item that already exists is shown at full opacity and
    // reused as it is.
    if (_mysteryBoxLockItem) _mysteryBoxLockItem->setVisible(false);
    if (_mysteryBoxOpenItem) {
        _mysteryBoxOpenItem->setVisible(true);
        _mysteryBoxOpenItem->setOpacity(255);
        return;
    }
    _mysteryBoxOpenItem = createMysteryBoxOpenItem();
    // A new item starts transparent from addMenuItem; only an animated call makes it opaque here.
    if (animated) _mysteryBoxOpenItem->setOpacity(255);
}

void MainMenuLayer::showMysteryBoxLockLook(int level, bool animated) {
    if (_mysteryBoxOpenItem) _mysteryBoxOpenItem->setVisible(false);
    if (_mysteryBoxLockItem) {
        _mysteryBoxLockItem->setVisible(true);
        _mysteryBoxLockItem->setOpacity(255);
        return;
    }
    _mysteryBoxLockItem = createMysteryBoxLockItem(level);
    // A new lock item starts transparent unless animated. A reused lock item keeps the level
    // number it was built with.
    if (animated) _mysteryBoxLockItem->setOpacity(255);
}

MenuItemNormalSprite* MainMenuLayer::createMysteryBoxOpenItem() {
    Sprite* background = frameSprite("MainMenu/mysteryBoxOpenBG.png");
    background->setCascadeOpacityEnabled(true);
    const Size size = background->getContentSize();
    if (QVLanguageFitSprite* text = QVLanguageFitSprite::create("MainMenu/open")) {
        text->setPosition(Vec2(size.width - art(82), size.height / 2 + art(2)));
        background->addChild(text, 1);
    }
    if (cocostudio::Armature* box = GameAnimationHelper::createArmature(kMysteryBoxArmature)) {
        box->setScale(0.55f);
        box->setAnchorPoint(Vec2(0.5f, 0.5f));
        box->setPosition(Vec2(art(67), size.height / 2 - art(0.5f)));
        // Plays the armature's "Waiting" animation in a loop.
        box->getAnimation()->play("Waiting", -1, 1);
        background->addChild(box, 1);
    }
    // The open and lock items share this spot, 159 units from the right edge, which is why only
    // one is visible at a time.
    return addMenuItem(background, nullptr, menu_selector(MainMenuLayer::onMysteryBox),
                       Vec2(Director::getInstance()->getWinSize().width - art(159), art(62)), 0);
}

MenuItemNormalSprite* MainMenuLayer::createMysteryBoxLockItem(int level) {
    Sprite* background = frameSprite("MainMenu/mysteryBoxLockBG.png");
    background->setCascadeOpacityEnabled(true);
    const Size size = background->getContentSize();
    // Thai text is lifted 4 units.
    const float lift = quoveras::getCurrentLanguageCode() == quoveras::kLanguageTh ? art(4) : 0;
    Node* words = Node::create();
    words->setCascadeOpacityEnabled(true);
    words->setAnchorPoint(Vec2(0, 0.5f));
    words->setPosition(Vec2(art(121), size.height / 2 + lift));
    background->addChild(words, 1);
    auto* name = quoveras::QVLanguageFitString::create("MainMenu/CompleteLevel");
    Sprite* title = frameSprite(name->getFileName());
    // The words node is 140 units wide and as tall as the title frame, so the title is centred in
    // it and the number is placed by language inside it.
    words->setContentSize(Size(art(140), title->getContentSize().height));
    title->setPosition(Vec2(words->getContentSize().width / 2, words->getContentSize().height / 2));
    words->addChild(title, 0);
    // Rounds up to the next multiple of 5: level 7 gives (7 + 4) / 5 × 5 = 10; level 10 stays 10.
    const int boxLevel = (level + kLevelsPerBox - 1) / kLevelsPerBox * kLevelsPerBox;
    auto* number = quoveras::QVLabelSpriteFrame::create(std::to_string(boxLevel).c_str(), kDigitsLevel,
                                                        sheets::kMainMenu.texture);
    // Spacing −1 sets the level digits one unit closer together.
    number->setSpacing(-1.0f, number->getLineSpacing());
    number->setAnchorPoint(Vec2(0, 0.5f));
    number->setPosition(lockedLevelNumberPosition());
    words->addChild(number, 1);
    return addMenuItem(background, nullptr, menu_selector(MainMenuLayer::onMysteryBoxLock),
                       Vec2(Director::getInstance()->getWinSize().width - art(159), art(62)), 0);
}
