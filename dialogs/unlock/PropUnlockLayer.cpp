/*
 * Builds the prop-unlock dialog on CCLayerAlertBase. Init loads the bottom-bar and dialog sheets,
 * the common sheet when its title frame is missing, and the star armature. It then marks the
 * player's prop record as shown, guided and unlocked, lays out the panel, and plays the unlock
 * sound 0.2 s later. Collecting posts the prop type and then dismisses. removeSelf, after the base
 * removal, unloads the dialog sheet, its texture and the armature, but leaves the bottom-bar and
 * common sheets loaded.
 */
#include "dialogs/unlock/PropUnlockLayer.h"

#include "cocostudio/CocoStudio.h"
#include "game/actions/RunAfter.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/events/GameNotifications.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/props/PropTable.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/json/QVNumber.h"
#include "quoveras/resources/QVResourcesManager.h"

USING_NS_CC;

namespace {

constexpr const char* kUnlockSheet = "Game/PropUnlockLayer.plist";
constexpr const char* kUnlockTexture = "Game/PropUnlockLayer.pvr.ccz";
using animation_ids::kRotateStarArmature;
constexpr float kUnlockSoundDelay = 0.2f;
constexpr int kPropStateUnlocked = 2;

} // namespace

PropUnlockLayer* PropUnlockLayer::create(int propType) {
    return createAutoreleased<PropUnlockLayer>(&PropUnlockLayer::initWithPropType, propType);
}

Sprite* PropUnlockLayer::createBackground() {
    return quoveras::QVResourcesManager::getInstance()->createSprite("Game/PropUnlockLayerBG.webp");
}

bool PropUnlockLayer::initWithPropType(int propType) {
    if (!CCLayerAlertBase::init()) return false;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(sheets::kBottomBar.plist);
    frames->addSpriteFramesWithFile(kUnlockSheet);
    // The screens keep the common sheet loaded; the title plate needs it even if one did not.
    if (!frames->getSpriteFrameByName("CommonResource/challengeTipstitleBG.png")) {
        frames->addSpriteFramesWithFile(sheets::kCommon.plist);
    }
    GameAnimationHelper::getInstance()->loadArmature(kRotateStarArmature);
    setAnimationStyle(kAlertAnimationTop);
    _propType = propType;

    // When the player has no record for this type, nothing is marked, but the dialog still opens.
    if (PropData* prop = DataSource::getInstance()->getGameUser()->getPropData(propType)) {
        prop->setDidShowUnlock(true);
        prop->setPropDidGuide(true);
        prop->setPropState(kPropStateUnlocked);
    }
    addPanelParts();
    runAfter(this, kUnlockSoundDelay, [this] { playEffect(kSoundPropUnlock); });
    return true;
}

void PropUnlockLayer::addPanelParts() {
    Node* content = getContent();
    const float w = getAlertSize().width;
    const float h = getAlertSize().height;
    // Every part is centred on its point and added to the alert's content node.
    auto place = [content](Node* node, const Vec2& at, int z) {
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setPosition(at);
        content->addChild(node, z);
    };

    Sprite* plate = frameSprite("CommonResource/challengeTipstitleBG.png");
    place(plate, Vec2(w / 2, h - phoneValue(55)), 3);
    Sprite* title = languageSprite("PropUnlockLayer/propUnlock");
    // The title is placed in the plate's own coordinates because it becomes the plate's child.
    title->setPosition(
        Vec2(plate->getContentSize().width / 2, plate->getContentSize().height - phoneValue(56)));
    plate->addChild(title, 1);

    const Vec2 pictureAt(w / 2, h - phoneValue(253));
    // For a type without a look, the picture and its text are left out, while the star burst, the
    // x3 badge and the text plate are still drawn.
    if (const PropLook* look = propLookOf(_propType)) {
        place(frameSprite(look->bigImage), pictureAt, 3);
        place(languageSprite(look->unlockText), Vec2(w / 2, h - phoneValue(455)), 3);
    }
    if (cocostudio::Armature* burst = GameAnimationHelper::createArmature(kRotateStarArmature)) {
        // Loops the burst; at z 1 it turns behind the picture, which sits at z 3 on the same
        // point.
        burst->getAnimation()->play("RotateStar", -1, 1);
        place(burst, pictureAt, 1);
    }
    place(frameSprite("PropUnlockLayer/propX3.png"), Vec2(w - phoneValue(172), h - phoneValue(295)), 3);
    // The text plate sits at z 2, under the unlock text drawn at z 3 on the same point.
    place(frameSprite("PropUnlockLayer/propTextBG.png"), Vec2(w / 2, h - phoneValue(455)), 2);

    // Two images are built because one node can have only one parent; the selected one shrinks to
    // 0.93 to look pressed.
    _collectButton = QVMenuItemSprite::create(createCollectImage(), createCollectImage(), this,
                                              menu_selector(PropUnlockLayer::onCollect), false);
    _collectButton->getSelectedImage()->setScale(0.93f);
    _collectButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    _collectButton->setPosition(Vec2(w / 2, h - phoneValue(596)));
    getMenu()->addChild(_collectButton, 1);
}

Node* PropUnlockLayer::createCollectImage() {
    Sprite* button = frameSprite("PropUnlockLayer/buttonBg.png");
    Sprite* text = languageSprite("PropUnlockLayer/collect");
    text->setPosition(
        Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2 + phoneValue(6)));
    button->addChild(text);
    return button;
}

void PropUnlockLayer::onCollect(Ref*) {
    // Taps are ignored while the dialog is still opening or already closing, so the notification
    // is posted once per dismissal.
    if (isShowing() || isDismissing()) return;
    playEffect(kSoundButton);
    __NotificationCenter::getInstance()->postNotification(kNotificationPropIsUnlocked,
                                                          quoveras::QVNumber::create(_propType));
    dismiss(true);
}

void PropUnlockLayer::removeSelf() {
    // The base removal runs first; only after it are the dialog's own resources unloaded.
    CCLayerAlertBase::removeSelf();
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kUnlockSheet);
    Director::getInstance()->getTextureCache()->removeTextureForKey(kUnlockTexture);
    GameAnimationHelper::getInstance()->unloadArmature(kRotateStarArmature);
}
