/*
 * Builds the welcome-gift dialog and credits its gold. init caches the dialog's sheet, sets up the
 * alert base, lays out the close and claim buttons and the pictures, and then credits the gift. A
 * saved flag guards the credit, so a player is paid once however often the dialog is built. Both
 * buttons end in onClaim, which reports to the delegate where the coins' flight starts and
 * disables the menu. removeSelf unloads the sheet after the base has taken the dialog down.
 */
#include "dialogs/newuser/NewUserLayer.h"

#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "game/records/DataSource.h"
#include "game/records/GoldSources.h"
#include "game/records/QVGameUser.h"
#include "game/records/Wallet.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/resources/QVResourcesManager.h"

USING_NS_CC;

namespace {

constexpr const char* kNewUserSheet = "MainMenu/newUserLayer.plist";
constexpr const char* kNewUserTexture = "MainMenu/newUserLayer.pvr.ccz";
constexpr int kIdleBounce = 1;
constexpr float kIdleOrder = 20;

// The claim button's look: the button with its word 6 above the middle.
Sprite* claimButtonImage(float scale) {
    // When the frame is not in the cached sheet this returns null, and the caller then adds no
    // claim button at all.
    Sprite* button = Sprite::createWithSpriteFrameName("newUserLayer/sureButton.png");
    if (!button) return nullptr;
    // Cascading opacity lets the word fade together with the button.
    button->setCascadeOpacityEnabled(true);
    if (Sprite* word = MenuParts::languageSprite("newUserLayer/sure")) {
        const Size size = button->getContentSize();
        word->setPosition(Vec2(size.width / 2, size.height / 2 + phoneValue(6)));
        button->addChild(word, 1);
    }
    // Scaling the whole sprite after placing the word keeps the word's offset in proportion; the
    // pressed image passes 0.93 so it looks pushed in.
    button->setScale(scale);
    return button;
}

} // namespace

NewUserLayer* NewUserLayer::create() {
    return createAutoreleased<NewUserLayer>(&NewUserLayer::init);
}

Sprite* NewUserLayer::createBackground() {
    return quoveras::QVResourcesManager::getInstance()->createSprite("MainMenu/NewUserLayerBG.pvr.ccz");
}

bool NewUserLayer::init() {
    // Cached first so the frames that addButtons and addPictures ask for are present.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kNewUserSheet);
    if (!CCLayerAlertBase::init()) return false;
    setAnimationStyle(kAlertAnimationTop);
    addButtons();
    addPictures();
    // Runs while the dialog is being built, not on a button press, so the gold is already in the
    // wallet when the dialog appears.
    creditGift();
    return true;
}

void NewUserLayer::addButtons() {
    const Size size = getContentSizeValue();
    // Normal and pressed images are two separate nodes, since a node can have only one parent.
    Node* close = createPaddedButtonNode("CommonResource/closeBtn.png", false);
    if (close) {
        // The close button is wired to onClaim too, so closing the dialog still starts the coins'
        // flight.
        auto* item =
            QVMenuItemSprite::create(close, createPaddedButtonNode("CommonResource/closeBtn.png", false),
                                     this, menu_selector(NewUserLayer::onClaim), false);
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(Vec2(size.width - phoneValue(68), size.height - phoneValue(65)));
        getMenu()->addChild(item, 1);
    }
    if (Sprite* normal = claimButtonImage(1.0f)) {
        auto* claim =
            QVMenuItemSprite::create(normal, claimButtonImage(0.93f), this,
                                     menu_selector(NewUserLayer::onClaim), false, kIdleBounce, kIdleOrder);
        claim->setAnchorPoint(Vec2(0.5f, 0.5f));
        claim->setPosition(Vec2(size.width / 2, size.height - phoneValue(450)));
        getMenu()->addChild(claim, 1);
    }
}

void NewUserLayer::addPictures() {
    const Size size = getContentSizeValue();
    // Centres a sprite horizontally, fromTop art pixels below the content's top edge; a null
    // sprite is skipped, so a missing frame drops only that picture.
    auto place = [&](Sprite* sprite, float fromTop, int z) {
        if (!sprite) return;
        sprite->setPosition(Vec2(size.width / 2, size.height - phoneValue(fromTop)));
        getContent()->addChild(sprite, z);
    };
    Sprite* coin = Sprite::createWithSpriteFrameName("newUserLayer/goldBig.png");
    if (coin) {
        if (Sprite* amount = Sprite::createWithSpriteFrameName("newUserLayer/rewards.png")) {
            // With the x anchor at 0.28, 28% of the amount picture lies left of the coin's centre
            // and 72% to its right.
            amount->setAnchorPoint(Vec2(0.28f, 0.5f));
            amount->setPosition(Vec2(coin->getContentSize().width / 2, coin->getContentSize().height / 2));
            coin->addChild(amount, 1);
        }
    }
    place(coin, 100, 2);
    Sprite* light = Sprite::createWithSpriteFrameName("CommonResource/circleLight.png");
    // The light behind the coin turns a full circle every 5 seconds for as long as the dialog
    // lives.
    if (light) light->runAction(RepeatForever::create(RotateBy::create(5.0f, 360)));
    place(light, 120, 1);
    // The title background and the welcome word share z 3; the word is added later, so it draws on
    // top.
    place(Sprite::createWithSpriteFrameName("newUserLayer/specialTitleBG.png"), 263, 3);
    place(MenuParts::languageSprite("newUserLayer/welcome"), 238, 3);
    place(MenuParts::languageSprite("newUserLayer/giftForYou"), 353, 2);
}

void NewUserLayer::creditGift() {
    QVGameUser* user = DataSource::getInstance()->getGameUser();
    // The saved flag makes a second build of the dialog return here without paying again.
    if (user->getDidRewardsGoldOfNewUser()) return;
    Wallet::earnGold(kGoldFromNewUserGift, kGiftGold);
    user->setDidRewardsGoldOfNewUser(true);
}

void NewUserLayer::onClaim(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton, false);
    if (_delegate) {
        const Size size = getContentSizeValue();
        // The point is the content's top centre, 53 art pixels down, converted to world space so
        // the listener can fly coins from it in its own layer.
        _delegate->newUserLayerDidClaimGold(
            getContent()->convertToWorldSpace(Vec2(size.width / 2, size.height - phoneValue(53))));
    }
    // The dialog stays on screen; disabling the menu keeps a second tap from starting another
    // flight before the listener closes it.
    disableMenu();
}

void NewUserLayer::removeSelf() {
    CCLayerAlertBase::removeSelf();
    // The sheet is unloaded only once the base has taken the dialog and its sprites down.
    MenuParts::unloadSheet(kNewUserSheet, kNewUserTexture);
}
