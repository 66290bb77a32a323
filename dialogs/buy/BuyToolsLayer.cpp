/*
 * Builds and runs the buy-props alert for one prop type. initWithPropType loads the sheets and
 * star armature, then builds the title, the close button, the gold button, the picture and three
 * offer rows, in that order. Each row is a BuyToolCellNode whose tag is its index in _cells.
 * buyAction either pays for the row's pack through Wallet or asks the delegate for gold, and the
 * dialog stays open after a purchase. While on the stage, the layer listens for purchase
 * notifications to refresh the gold digits. removeSelf releases the dialog's own sheet, texture
 * and armature after the base removal.
 */
#include "dialogs/buy/BuyToolsLayer.h"

#include <string>

#include "cocostudio/CocoStudio.h"
#include "dialogs/buy/BuyToolCellNode.h"
#include "dialogs/widgets/GoldDisplay.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/events/GameNotifications.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/ScreenGoldBars.h"
#include "game/layout/SharedSheets.h"
#include "game/props/PropTable.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "game/records/Wallet.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "quoveras/resources/QVResourcesManager.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

constexpr const char* kOwnSheet = "Game/BuyToolsLayer.plist";
constexpr const char* kOwnTexture = "Game/BuyToolsLayer.pvr.ccz";
using animation_ids::kRotateStarArmature;
// Matches the three pack sizes BuyToolCellNode knows, which are indexes 0 to 2.
constexpr int kOfferCount = 3;
// The width of the plus art inside the gold button. It is kept clear of the digits both when the
// look is built and when the room for the count is measured.
constexpr float kPlusInsetInArt = 14;

} // namespace

BuyToolsLayer* BuyToolsLayer::create(int propType) {
    return createAutoreleased<BuyToolsLayer>(&BuyToolsLayer::initWithPropType, propType);
}

void BuyToolsLayer::setCells(__Array* cells) {
    _cells = cells;
}

Sprite* BuyToolsLayer::createBackground() {
    return quoveras::QVResourcesManager::getInstance()->createSprite("MainMenu/Store/StoreAlertBG.pvr.ccz");
}

Vec2 BuyToolsLayer::getShowPosition() {
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2 - phonePair(74, 64));
}

bool BuyToolsLayer::initWithPropType(int propType) {
    if (!CCLayerAlertBase::init()) return false;
    auto* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(sheets::kBottomBar.plist);
    frames->addSpriteFramesWithFile(kOwnSheet);
    frames->addSpriteFramesWithFile(sheets::kPriceDigits.plist);
    // The armature is loaded before buildPicture creates the rotating stars from it, and
    // removeSelf unloads it.
    GameAnimationHelper::getInstance()->loadArmature(kRotateStarArmature);

    setAnimationStyle(kAlertAnimationTop);
    _propType = propType;
    // The array must exist before buildOffers appends rows to it.
    setCells(__Array::create());

    buildTitle();
    buildCloseButton();
    buildGoldButton();
    buildPicture();
    buildOffers();
    return true;
}

void BuyToolsLayer::buildTitle() {
    const Size size = getContentSizeValue();
    Sprite* ribbon = frameSprite("CommonResource/titleBG.png");
    ribbon->setPosition(Vec2(size.width / 2, size.height - phoneValue(55)));
    getContent()->addChild(ribbon, 1);
    // The ribbon is drawn even for an unknown prop type, but the title text only when the prop has
    // a look.
    const PropLook* look = propLookOf(_propType);
    if (!look) return;
    Sprite* title = languageSprite(look->buyTitle);
    const Size band = ribbon->getContentSize();
    title->setPosition(Vec2(band.width / 2, band.height - phoneValue(66)));
    ribbon->addChild(title, 1);
}

void BuyToolsLayer::buildCloseButton() {
    const Size size = getContentSizeValue();
    Node* look = createPaddedButtonNode("CommonResource/closeBtn.png", false);
    // Without a look there is no close button. The back key still dismisses.
    if (!look) return;
    auto* close = MenuItemNormalSprite::create(look, this, menu_selector(BuyToolsLayer::closeAction), -1);
    close->setPosition(Vec2(size.width - phoneValue(34), size.height - phoneValue(32)));
    getMenu()->addChild(close, 1);
}

// Exactly over the play screen's gold bar: one bar shows, not two.
Vec2 BuyToolsLayer::goldButtonPosition() {
    // When a banner changes the screen, bannerMoved moves the button back to this point.
    return restingContentPoint(screenGoldBarCentre(GoldScreen::Play));
}

void BuyToolsLayer::buildGoldButton() {
    _goldButton = MenuItemNormalSprite::create(GoldDisplay::createGoldButtonLook(phoneValue(kPlusInsetInArt)),
                                               this, menu_selector(BuyToolsLayer::goldAction), -1);
    _goldButton->setPosition(goldButtonPosition());
    getMenu()->addChild(_goldButton, 1);
    _goldLabel = GoldDisplay::createDigits(0);
    _goldLabel->setPosition(GoldDisplay::goldButtonDigitsPosition(_goldButton));
    _goldButton->addChild(_goldLabel, 1);
    // Fills the digits at once. Later refreshes come from notifications and goldChanged.
    refreshGold();
}

void BuyToolsLayer::buildPicture() {
    const Size size = getContentSizeValue();
    const Vec2 centre(size.width / 2, size.height - phoneValue(233));
    // The stars are optional. At z 0 they turn behind the picture at z 2, and the text sits at z
    // 1.
    if (cocostudio::Armature* stars = GameAnimationHelper::createArmature(kRotateStarArmature)) {
        stars->setCascadeOpacityEnabled(true);
        stars->setPosition(centre);
        stars->getAnimation()->play("RotateStar", -1, -1);
        getContent()->addChild(stars, 0);
    }
    const PropLook* look = propLookOf(_propType);
    if (!look) return;
    Sprite* picture = frameSprite(look->bigImage);
    picture->setPosition(centre);
    getContent()->addChild(picture, 2);
    Sprite* text = languageSprite(look->buyText);
    text->setPosition(Vec2(size.width / 2, size.height - phoneValue(360)));
    getContent()->addChild(text, 1);
}

void BuyToolsLayer::buildOffers() {
    // Without a look or PropData, no rows are built and buyAction has nothing to act on.
    if (!propLookOf(_propType)) return;
    PropData* prop = gameUser()->getPropData(_propType);
    if (!prop) return;
    const Size size = getContentSizeValue();
    for (int i = 0; i < kOfferCount; ++i) {
        BuyToolCellNode* cell =
            BuyToolCellNode::create(i, prop, this, menu_selector(BuyToolsLayer::buyAction));
        if (!cell) continue;
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Rows step 117 down from 455 below the top: index 0 at 455, 1 at 572, 2 at 689, each
        // passed through phoneValue.
        cell->setPosition(Vec2(size.width / 2, size.height - phoneValue(455 + 117 * i)));
        getContent()->addChild(cell, 1);
        _cells->addObject(cell);
    }
}

void BuyToolsLayer::onEnter() {
    CCLayerAlertBase::onEnter();
    // A purchase elsewhere, such as in the store over this dialog, refreshes the gold shown.
    __NotificationCenter::getInstance()->addObserver(this, callfuncO_selector(BuyToolsLayer::refreshGold),
                                                     kNotificationDidPurchaseProduct, nullptr);
}

void BuyToolsLayer::onExit() {
    // Observers are removed before the base onExit, so no notification reaches a layer that has
    // left the stage.
    __NotificationCenter::getInstance()->removeAllObservers(this);
    CCLayerAlertBase::onExit();
}

void BuyToolsLayer::refreshGold(Ref*) {
    // This guard returns early on a notification or goldChanged that arrives before
    // buildGoldButton has made the label.
    if (!_goldLabel) return;
    // The count is fitted into the button's width minus the plus art.
    GoldDisplay::showCount(_goldLabel, gameUser()->getGold(),
                           GoldDisplay::goldButtonDigitsRoom(_goldButton, phoneValue(kPlusInsetInArt)));
}

void BuyToolsLayer::goldChanged() {
    refreshGold();
}

void BuyToolsLayer::bannerMoved() {
    if (!_goldButton) return;
    // Only the height follows the bar, over 0.5 s. The x position stays where it is.
    _goldButton->runAction(
        MoveTo::create(kBannerMoveTime, Vec2(_goldButton->getPositionX(), goldButtonPosition().y)));
}

BackKeyAnswer BuyToolsLayer::answerBackKey() {
    dismiss(true);
    return BackKeyAnswer::kClosed;
}

void BuyToolsLayer::buyAction(Ref* sender) {
    // Taps during the entrance or exit animations are ignored.
    if (isShowing() || isDismissing()) return;
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item) return;
    const int index = item->getTag();
    // The tag is the row's offer index. A tag outside the array is ignored.
    if (index < 0 || index >= static_cast<int>(_cells->count())) return;
    auto* cell = dynamic_cast<BuyToolCellNode*>(_cells->getObjectAtIndex(index));
    if (!cell) return;
    playEffect(kSoundButton);
    // When the player cannot pay, for example with 250 gold for a 300 pack, nothing is bought and
    // the delegate is asked for gold instead.
    if (gameUser()->getGold() < cell->getPrice()) {
        if (_delegate) _delegate->buyToolsLayerGetGoldAction();
        return;
    }
    // Bought with the row's own count and price, such as 9 pieces at getPrice9().
    Wallet::buyProps(_propType, cell->getCount(), cell->getPrice());
    if (_delegate) _delegate->buyToolsLayerDidBuyProp(_propType);
}

void BuyToolsLayer::closeAction(Ref*) {
    playEffect(kSoundButton);
    dismiss(true);
}

void BuyToolsLayer::goldAction(Ref*) {
    playEffect(kSoundButton);
    if (_delegate) _delegate->buyToolsLayerGetGoldAction();
}

void BuyToolsLayer::removeSelf() {
    CCLayerAlertBase::removeSelf();
    // Only the dialog's own sheet and texture are released. The bottom-bar and price-digit sheets
    // added in initWithPropType stay cached.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kOwnSheet);
    Director::getInstance()->getTextureCache()->removeTextureForKey(kOwnTexture);
    GameAnimationHelper::getInstance()->unloadArmature(kRotateStarArmature);
}
