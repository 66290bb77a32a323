/*
 * Builds the records screen: the stored games plus the current unfinished one, sorted by score and
 * drawn as a fixed number of rows, with a back button, a gold button and a tips panel. A tapped
 * row is looked up by the item's tag in _records. An unfinished game is resumed at once, while a
 * finished one opens a challenge dialog if the user has enough gold, and the store otherwise.
 * Accepting the challenge charges gold, except while the history guide is still unfinished, and
 * replays the stage. Dialogs open through _dialogs, which also answers the back key. _isReady and
 * _isLeaving keep the back key and scene changes from acting too early or twice.
 */
#include "screens/history/HistoryRecordLayer.h"

#include <string>

#include "dialogs/guide/GuideLayer.h"
#include "dialogs/store/StoreAlertLayer.h"
#include "dialogs/widgets/GoldDisplay.h"
#include "dialogs/widgets/RecordCellNode.h"
#include "game/actions/RunAfter.h"
#include "game/events/GameNotifications.h"
#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/ScreenGoldBars.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/GoldSources.h"
#include "game/records/PlayOn.h"
#include "game/records/QVGameUser.h"
#include "game/records/Wallet.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "screens/mainmenu/MainMenuLayer.h"
#include "screens/play/GameLayer.h"
#include "services/bridge/NativeBridge.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

constexpr float kReadyDelay = 1.0f;
constexpr float kSceneFadeSeconds = 0.5f;
const Color3B kPressedTint(128, 128, 128);
constexpr float kGoldPlusInsetInArt = 7;

// Falls back to an empty Sprite when the resource manager gives null, so the setScale and
// setPosition calls that follow always have a node.
Sprite* bundleSprite(const char* file) {
    Sprite* sprite = quoveras::QVResourcesManager::getInstance()->createSprite(file);
    return sprite ? sprite : Sprite::create();
}

} // namespace

Scene* HistoryRecordLayer::scene() {
    Scene* scene = Scene::create();
    // If the layer cannot be created, the scene is returned empty.
    if (HistoryRecordLayer* layer = create()) scene->addChild(layer);
    return scene;
}

HistoryRecordLayer* HistoryRecordLayer::create() {
    return createAutoreleased<HistoryRecordLayer>(&HistoryRecordLayer::init);
}

// What the back key asks, first first; the lesson holds it.
constexpr BackKeyOrder kHistoryBackKeyOrder{GuideLayer::kTag, StoreAlertLayer::kTag,
                                            ChallengeTipsLayer::kTag};

HistoryRecordLayer::HistoryRecordLayer() : _dialogs(this, kHistoryBackKeyOrder) {}

bool HistoryRecordLayer::init() {
    if (!QVAdLayer::init()) return false;
    // The order matters. _menu must exist before the back and gold buttons are added to it,
    // _records must be loaded before the list is laid out, and the guide comes last because it
    // shows _records.
    loadResources();
    addBackground();
    setMenu(Menu::create());
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, 4);
    loadRecords();
    layoutRecordList();
    addBottomPanel();
    addBackButton();
    layoutGoldButton();
    if (!gameUser()->getDidGuideHistoryRecord()) showHistoryGuide();
    setKeypadEnabled(true);
    return true;
}

void HistoryRecordLayer::loadResources() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(sheets::kHistory.plist);
    frames->addSpriteFramesWithFile(sheets::kCommon.plist);
    frames->addSpriteFramesWithFile(sheets::kPriceDigits.plist);
}

// Only the history sheet is unloaded. The common and price-digit sheets loaded in loadResources
// stay cached.
void HistoryRecordLayer::unloadResources() {
    MenuParts::unloadSheet(sheets::kHistory.plist, sheets::kHistory.texture);
}

void HistoryRecordLayer::addBackground() {
    const Size window = Director::getInstance()->getWinSize();
    Sprite* background = bundleSprite("MainMenu/MainMenuBG.webp");
    background->setScale(phoneArtScale());
    background->setPosition(Vec2(window.width / 2, window.height / 2));
    addChild(background, 0);

    _houseBackground = bundleSprite("MainMenu/HouseBG.webp");
    _houseBackground->setScale(quoveras::QVResolutionHelper::getCurrentScale());
    _houseBackground->setAnchorPoint(Vec2(0.5f, 0));
    _houseBackground->setPosition(Vec2(window.width / 2, 0));
    addChild(_houseBackground, 0);

    // Black at alpha 180 darkens both backgrounds under the list and panel.
    addChild(LayerColor::create(Color4B(0, 0, 0, 180), window.width, window.height), 0);
}

void HistoryRecordLayer::loadRecords() {
    setRecords(__Array::createWithCapacity(kMaxRows));
    if (__Array* history = gameUser()->getHistoryRecordArray()) _records->addObjectsFromArray(history);

    QVGameData* current = gameUser()->getCurrentGame();
    bool appended = false;
    // The current game is added only when it has at least 1 point and isEqual matches no stored
    // record, so it is never listed twice.
    if (current && current->getScore() >= 1) {
        bool listed = false;
        for (Ref* object : *_records)
            listed = listed || static_cast<QVGameData*>(object)->isEqual(current);
        if (!listed) {
            _records->addObject(current);
            appended = true;
        }
    }
    // Best score first; equal scores keep their order.
    const ssize_t count = _records->count();
    // This bubble sort swaps only when the earlier score is strictly lower, which keeps it stable.
    // For example, 300, 500a, 500b becomes 500a, 500b, 300.
    for (ssize_t pass = 0; pass + 1 < count; ++pass) {
        for (ssize_t i = 0; i + 1 < count - pass; ++i) {
            auto* earlier = static_cast<QVGameData*>(_records->getObjectAtIndex(i));
            auto* later = static_cast<QVGameData*>(_records->getObjectAtIndex(i + 1));
            if (earlier->getScore() < later->getScore()) _records->exchangeObjectAtIndex(i, i + 1);
        }
    }
    // Only the appended game can push the list past kMaxRows, and then one row is dropped: the
    // lowest score, which may be the current game itself. A stored history that is already longer
    // is not trimmed here.
    if (appended && _records->count() > kMaxRows) _records->removeLastObject();
}

void HistoryRecordLayer::layoutRecordList() {
    // Laying out again replaces the whole earlier list node.
    if (_recordListNode) _recordListNode->removeFromParentAndCleanup(true);
    _recordListNode = Node::create();
    const Size window = Director::getInstance()->getWinSize();
    const Size list(phoneValue(604), phoneValue(846));
    _recordListNode->setContentSize(list);
    _recordListNode->setAnchorPoint(Vec2(0.5f, 0.5f));
    _recordListNode->setPosition(Vec2(window.width / 2, window.height / 2));
    addChild(_recordListNode, 2);

    Sprite* plate = MenuParts::frameSprite("CommonResource/titleBG.png");
    plate->setAnchorPoint(Vec2(0.5f, 1));
    plate->setPosition(Vec2(list.width / 2, list.height));
    _recordListNode->addChild(plate, 1);
    Sprite* title = MenuParts::languageSprite("HistoryRecordLayer/title");
    title->setPosition(
        Vec2(plate->getContentSize().width / 2,
             plate->getContentSize().height / 2 + phoneValue(MenuParts::isChinese() ? 24 : 21)));
    plate->addChild(title, 1);

    // Always draws kMaxRows rows. Rows past the end of _records get a null record. recordOf later
    // reads the tapped item's tag as an index into _records.
    for (int i = 0; i < kMaxRows; ++i) {
        auto* record =
            i < _records->count() ? static_cast<QVGameData*>(_records->getObjectAtIndex(i)) : nullptr;
        RecordCellNode* row = RecordCellNode::create(
            record, i, this, menu_selector(HistoryRecordLayer::recordButtonAction), false);
        row->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Rows are 140 design units apart, starting 233 below the list's top: row 0 at 233, row 2
        // at 513.
        row->setPosition(Vec2(list.width / 2, list.height - phoneValue(233 + 140 * i)));
        _recordListNode->addChild(row, 1);
    }
    // Two divider lines, 40 in from each side. The second is flipped by a 180-degree Y skew.
    for (bool mirrored : {false, true}) {
        Sprite* line = MenuParts::frameSprite("HistoryRecordLayer/cellLine.png");
        line->setAnchorPoint(Vec2(0.5f, 1));
        line->setPosition(
            Vec2(mirrored ? list.width - phoneValue(40) : phoneValue(40), list.height - phoneValue(162)));
        if (mirrored) line->setRotationSkewY(180);
        _recordListNode->addChild(line, 0);
    }
}

void HistoryRecordLayer::addBottomPanel() {
    const Size window = Director::getInstance()->getWinSize();
    // A panel of its own, as high as the room under the list: the game-over dialog's is cut by the
    // window's bottom edge.
    setPanelBackground(bundleSprite("MainMenu/HistoryTipsBG.pvr.ccz"));
    _panelBackground->setScale(phoneArtScale());
    _panelBackground->setCascadeOpacityEnabled(true);
    _panelBackground->setAnchorPoint(Vec2(0.5f, 1));
    // The panel's top edge is anchored at phonePair(180, 216), so it fills the room under the list
    // down to the window's bottom.
    _panelBackground->setPosition(Vec2(window.width / 2, phonePair(180, 216)));
    addChild(_panelBackground, 2);

    Sprite* tips = MenuParts::languageSprite("HistoryRecordLayer/tips");
    // An x anchor of 0.4 at the window's centre shifts the tips right by a tenth of their width.
    tips->setAnchorPoint(Vec2(0.4f, 0.5f));
    tips->setPosition(Vec2(window.width / 2, phoneValue(81)));
    addChild(tips, 4);
}

void HistoryRecordLayer::addBackButton() {
    Sprite* pressed = MenuParts::frameSprite("CommonResource/backHome.png");
    // The pressed state is the same art tinted grey.
    pressed->setColor(kPressedTint);
    QVMenuItemSprite* back =
        QVMenuItemSprite::create(MenuParts::frameSprite("CommonResource/backHome.png"), pressed, this,
                                 menu_selector(HistoryRecordLayer::onBack), false);
    back->setAnchorPoint(Vec2(0.5f, 0.5f));
    back->setPosition(Vec2(phoneValue(69), phonePair(75, 90)));
    _menu->addChild(back, 1);
}

void HistoryRecordLayer::layoutGoldButton() {
    Node* pressed = GoldDisplay::createGoldButtonLook(phoneValue(kGoldPlusInsetInArt));
    // The pressed look is the same gold button at 93% scale.
    pressed->setScale(0.93f);
    setGoldButton(QVMenuItemSprite::create(GoldDisplay::createGoldButtonLook(phoneValue(kGoldPlusInsetInArt)),
                                           pressed, this, menu_selector(HistoryRecordLayer::onGold), false));
    _goldButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    _goldButton->setPosition(screenGoldBarCentre(GoldScreen::MyRecords));
    _menu->addChild(_goldButton, 4);

    // The digits start at 0, and refreshGold writes the real count straight after.
    setGoldLabel(GoldDisplay::createDigits(0));
    _goldLabel->setPosition(GoldDisplay::goldButtonDigitsPosition(_goldButton));
    _goldButton->addChild(_goldLabel, 1);
    refreshGold();
}

void HistoryRecordLayer::showHistoryGuide() {
    _dialogs.open(GuideLayer::kZOrder, [this] {
        GuideLayer* guide = GuideLayer::create(2);
        if (!guide) return guide;
        // The guide is handed _records and reports back through guideLayerHistoryRecordAction.
        guide->showHistoryRecords(_records);
        guide->setDelegate(this);
        return guide;
    });
}

void HistoryRecordLayer::refreshGold(Ref* sender) {
    // The room for the digits is the button's, less the inset of the plus sign.
    GoldDisplay::showCount(_goldLabel, gameUser()->getGold(),
                           GoldDisplay::goldButtonDigitsRoom(_goldButton, phoneValue(kGoldPlusInsetInArt)));
}

void HistoryRecordLayer::relayoutForBanner() {
    // When a banner appears or goes, the gold button slides over 0.5 s to the bar centre for this
    // screen, and _dialogs is told as well.
    const float y = screenGoldBarCentre(GoldScreen::MyRecords).y;
    _goldButton->runAction(MoveTo::create(0.5f, Vec2(_goldButton->getPositionX(), y)));
    _dialogs.bannerMoved();
}

void HistoryRecordLayer::bannerAdWillShow() {
    relayoutForBanner();
}

void HistoryRecordLayer::bannerAdWillDismiss() {
    relayoutForBanner();
}

void HistoryRecordLayer::onEnter() {
    QVAdLayer::onEnter();
    NativeBridge::showBannerAd(true, NativeBridge::getTopInset() * 0.79f);
    auto* center = __NotificationCenter::getInstance();
    // Gold is refreshed after either notification. onExit removes both observers.
    center->addObserver(this, callfuncO_selector(HistoryRecordLayer::refreshGold),
                        kNotificationDidGetMagicFish, nullptr);
    center->addObserver(this, callfuncO_selector(HistoryRecordLayer::refreshGold),
                        kNotificationDidPurchaseProduct, nullptr);
    // The back key is ignored for kReadyDelay seconds after entering.
    runAfter(this, kReadyDelay, [this] { _isReady = true; });
}

void HistoryRecordLayer::onEnterTransitionDidFinish() {
    QVAdLayer::onEnterTransitionDidFinish();
}

void HistoryRecordLayer::onExit() {
    QVAdLayer::onExit();
    __NotificationCenter::getInstance()->removeAllObservers(this);
}

void HistoryRecordLayer::onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event) {
    // The back key is ignored before ready and once a scene change has begun.
    if (!_isReady || keyCode != EventKeyboard::KeyCode::KEY_BACK || _isLeaving) return;
    // An open dialog answers the back key first. The screen goes back to the main menu only when
    // no dialog takes it.
    if (!_dialogs.answerBackKey()) backToMainMenu();
}

QVGameData* HistoryRecordLayer::recordOf(Ref* sender) const {
    auto* item = dynamic_cast<MenuItem*>(sender);
    // Returns null for senders that are not menu items, for negative tags and for tags past the
    // end, such as rows with no record.
    if (!item || !_records || item->getTag() < 0 || item->getTag() >= _records->count()) return nullptr;
    return static_cast<QVGameData*>(_records->getObjectAtIndex(item->getTag()));
}

void HistoryRecordLayer::recordButtonAction(Ref* sender) {
    QVGameData* record = recordOf(sender);
    if (!record) return;
    // An unfinished game is resumed at once, with no cost and no dialog.
    if (!record->isGameOver()) {
        gameUser()->setCurrentGame(record);
        playRecord();
        return;
    }
    const int cost = record->getGameOverReward();
    // Without enough gold the store opens instead of the challenge dialog.
    if (gameUser()->getGold() < cost) {
        openStore();
        return;
    }
    showChallengeTips(static_cast<Node*>(sender)->getTag(), record->getStage(), cost);
}

void HistoryRecordLayer::showChallengeTips(int recordIndex, int stage, int cost) {
    _dialogs.open(kChallengeTipsZOrder, [this, recordIndex, stage, cost] {
        ChallengeTipsLayer* tips = ChallengeTipsLayer::create(recordIndex, stage, cost);
        if (tips) tips->setDelegate(this);
        return tips;
    });
}

// Looks the record up from the sender's tag, as recordButtonAction does. It stops if the record is
// missing or no longer finished.
void HistoryRecordLayer::challengeTipsLayerDidAccept(Ref* sender) {
    QVGameData* record = recordOf(sender);
    if (!record || !record->isGameOver()) return;
    // The current game is saved to history before startChallenge replaces it.
    gameUser()->saveCurrentGameToHistory();
    // The first challenge, the one the guide shows, is free.
    if (gameUser()->getDidGuideHistoryRecord())
        Wallet::spendGold(kGoldForChallenge, record->getGameOverReward());
    else
        gameUser()->setDidGuideHistoryRecord(true);
    // The play-on count starts again from 0 for the challenge.
    record->setPlayOnNum(0);
    refreshGold();
    startChallenge(record);
}

void HistoryRecordLayer::guideLayerHistoryRecordAction() {
    // With no records the guide's action does nothing.
    if (!_records || _records->count() == 0) return;
    auto* first = static_cast<QVGameData*>(_records->getObjectAtIndex(0));
    // There is no gold check here: the accept handler charges nothing while the guide flag is
    // still unset.
    if (first->isGameOver()) {
        if (auto* guide = _dialogs.find<GuideLayer>()) guide->dismiss();
        showChallengeTips(0, first->getStage(), first->getGameOverReward());
        return;
    }
    // An unfinished first record marks the guide as done and is resumed directly.
    gameUser()->setDidGuideHistoryRecord(true);
    gameUser()->setCurrentGame(first);
    playRecord();
}

void HistoryRecordLayer::startChallenge(QVGameData* record) {
    refreshGold();
    // The score is stored as the replay's raw score before replayStage changes the record.
    record->setReplayOfRawScore(record->getScore());
    record->replayStage(gameUser()->getDdaTier());
    gameUser()->setCurrentGame(record);
    // The current game is set first, then the next play-on is made free and the other history
    // games are closed.
    PlayOn::makeNextFree(*gameUser());
    gameUser()->closeOtherHistoryGames();
    playRecord();
}

void HistoryRecordLayer::playRecord() {
    // Only the first call changes the scene; playRecord and backToMainMenu share the flag.
    if (_isLeaving) return;
    _isLeaving = true;
    QVGameData* current = gameUser()->getCurrentGame();
    // If the mystery-box level is behind the stage being played, it is raised to that stage and a
    // check is flagged. A level of 3 with stage 8 becomes 8.
    if (current && gameUser()->getLevelForMysteryBox() < current->getStage()) {
        gameUser()->setLevelForMysteryBox(current->getStage());
        gameUser()->setNeedCheckMysteryBox(true);
    }
    // The history sheet is unloaded before the scene is replaced.
    unloadResources();
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFadeSeconds, GameLayer::scene()));
}

void HistoryRecordLayer::backToMainMenu() {
    if (_isLeaving) return;
    _isLeaving = true;
    unloadResources();
    Director::getInstance()->replaceScene(
        TransitionFade::create(kSceneFadeSeconds, MainMenuLayer::scene(false)));
}

void HistoryRecordLayer::onBack(Ref* sender) {
    playButtonClick();
    backToMainMenu();
}

void HistoryRecordLayer::onGold(Ref* sender) {
    playButtonClick();
    openStore();
}

// The store is told it was opened from this screen.
void HistoryRecordLayer::openStore() {
    _dialogs.open(StoreAlertLayer::kZOrder, [] {
        return StoreAlertLayer::create(__String::create(StoreAlertLayer::kSourceMyRecords));
    });
}

// Each setter stores the pointer as given. The menu, gold button, panel and label are also held in
// the layer's node tree once added.
void HistoryRecordLayer::setMenu(Menu* menu) {
    _menu = menu;
}

void HistoryRecordLayer::setGoldButton(QVMenuItemSprite* button) {
    _goldButton = button;
}

void HistoryRecordLayer::setPanelBackground(Sprite* background) {
    _panelBackground = background;
}

void HistoryRecordLayer::setGoldLabel(QVLabelSpriteFrame* label) {
    _goldLabel = label;
}

void HistoryRecordLayer::setRecords(__Array* records) {
    _records = records;
}
