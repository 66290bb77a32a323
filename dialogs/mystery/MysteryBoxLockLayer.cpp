/*
 * A locked mystery box notice: a closable alert showing the box over a turning star, the level
 * that opens the next box and progress toward it. init loads the lock sheet and both armatures
 * before the base alert builds. It then adds the close button, the animated box and the level
 * target. removeSelf unloads these same resources after the base has taken the dialog off screen.
 */
#include "dialogs/mystery/MysteryBoxLockLayer.h"

#include "cocostudio/CocoStudio.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace {

const char* const kLockSheet = "MainMenu/MysteryBoxLockLayer.plist";
using animation_ids::kMysteryBoxArmature;
using animation_ids::kRotateStarArmature;

// Where the level falls into the gap of the sentence, by language.
Vec2 levelPosition(int language) {
    // Values are in art pixels, converted with phoneValue by the caller. Chinese and traditional
    // Chinese share a spot, and any other language takes the default.
    switch (language) {
    case quoveras::kLanguageZh:
    case quoveras::kLanguageZht:
        return {293, 326};
    case quoveras::kLanguageRu:
        return {440, 307};
    case quoveras::kLanguageVi:
        return {258, 326};
    case quoveras::kLanguagePt:
        return {335, 323};
    case quoveras::kLanguageTh:
        return {328, 332};
    case quoveras::kLanguageId:
        return {240, 326};
    default:
        return {360, 323};
    }
}

// The box is drawn for the tablets; the smaller screens show it smaller.
bool showsSmallerBox() {
    // Resolution kinds 0 and 4 to 8 get the 0.65 box scale in addBoxOverStar; other kinds keep
    // full size.
    switch (quoveras::QVResolutionHelper::getInstance()->getResolutionKind()) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return true;
    default:
        return false;
    }
}

} // namespace

MysteryBoxLockLayer* MysteryBoxLockLayer::create(__String* source) {
    // The lambda takes source by reference, which holds because it runs inside this call.
    return createAutoreleased<MysteryBoxLockLayer>(
        [&](MysteryBoxLockLayer* layer) { return layer->init(source); });
}

bool MysteryBoxLockLayer::init(__String* source) {
    // Loaded before the base init, and matched one for one by the unloads in removeSelf.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kLockSheet);
    GameAnimationHelper::getInstance()->loadArmature(kMysteryBoxArmature);
    GameAnimationHelper::getInstance()->loadArmature(kRotateStarArmature);
    if (!CCLayerAlertBase::init()) return false;
    _source = source;
    addCloseButton();
    addBoxOverStar();
    addLevelTarget(DataSource::getInstance()->getGameUser()->getLevelForMysteryBox());
    return true;
}

Sprite* MysteryBoxLockLayer::createBackground() {
    return quoveras::QVResourcesManager::getInstance()->createSprite("MainMenu/NewUserLayerBG.pvr.ccz");
}

void MysteryBoxLockLayer::addCloseButton() {
    const Size size = getContentSizeValue();
    Sprite* normal = frameSprite("CommonResource/closeBtnSm.png");
    Sprite* pressed = frameSprite("CommonResource/closeBtnSm.png");
    // The pressed copy is drawn at 0.93 to give a press effect.
    pressed->setScale(0.93f);
    _closeButton =
        MenuItemSprite::create(normal, pressed, CC_CALLBACK_1(MysteryBoxLockLayer::closeAction, this));
    _closeButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    _closeButton->setPosition(size.width - phoneValue(65), size.height - phoneValue(60));
    getMenu()->addChild(_closeButton);
}

void MysteryBoxLockLayer::addBoxOverStar() {
    const Size size = getContentSizeValue();
    const Vec2 at(size.width / 2, size.height - phoneValue(188));
    if (cocostudio::Armature* star = GameAnimationHelper::createArmature(kRotateStarArmature)) {
        star->setCascadeOpacityEnabled(true);
        // Drawn at double size at the same point as the box, one z level below it.
        star->setScale(2.0f);
        star->setAnchorPoint(Vec2(0.5f, 0.5f));
        star->setPosition(at);
        star->getAnimation()->play("RotateStar", -1, 1);
        getContent()->addChild(star, 1);
    }
    if (cocostudio::Armature* box = GameAnimationHelper::createArmature(kMysteryBoxArmature)) {
        box->setCascadeOpacityEnabled(true);
        if (showsSmallerBox()) box->setScale(0.65f);
        box->setAnchorPoint(Vec2(0.5f, 0.5f));
        box->setPosition(at);
        box->getAnimation()->play("Waiting", -1, 1);
        getContent()->addChild(box, 2);
    }
}

void MysteryBoxLockLayer::addLevelTarget(int level) {
    const Size size = getContentSizeValue();
    Sprite* text = languageSprite("MysteryBoxLockLayer/completeLevel");
    text->setPosition(size.width / 2, size.height - phoneValue(326));
    getContent()->addChild(text, 3);

    // The next box opens at the next multiple of five (level 1 to 5: 5; 6 to 10: 10).
    const int target = (level + kLevelsPerBox - 1) / kLevelsPerBox * kLevelsPerBox;
    _levelLabel = quoveras::QVLabelSpriteFrame::create(std::to_string(target).c_str(),
                                                       "MysteryBoxLockLayer/number/completeLevel",
                                                       "MainMenu/MysteryBoxLockLayer.pvr.ccz");
    if (_levelLabel) {
        const Vec2 at = levelPosition(quoveras::getCurrentLanguageCode());
        // The negative spacing pulls the digits closer.
        _levelLabel->setSpacing(phoneValue(-2), 0);
        _levelLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _levelLabel->setPosition(phoneValue(at.x), size.height - phoneValue(at.y));
        getContent()->addChild(_levelLabel, 3);
    }

    Sprite* track = frameSprite("MysteryBoxLockLayer/progressBG.png");
    track->setCascadeOpacityEnabled(true);
    track->setPosition(size.width / 2, size.height - phoneValue(410));
    getContent()->addChild(track, 3);
    _progressBar = ProgressTimer::create(frameSprite("MysteryBoxLockLayer/progress.png"));
    _progressBar->setType(ProgressTimer::Type::BAR);
    // Midpoint 0 and change rate (1, 0) make the bar fill from the left, horizontally only.
    _progressBar->setMidpoint(Vec2::ZERO);
    _progressBar->setBarChangeRate(Vec2(1, 0));
    // Levels 6, 8 and 10 fill 0%, 40% and 80%; the bar is never full, since the fifth level opens
    // the box.
    _progressBar->setPercentage(static_cast<float>((level - 1) % kLevelsPerBox) / kLevelsPerBox * 100.0f);
    _progressBar->setPosition(size.width / 2, size.height - phoneValue(409));
    getContent()->addChild(_progressBar, 3);
}

void MysteryBoxLockLayer::closeAction(Ref*) {
    playEffect(kSoundButton);
    dismiss(true);
}

BackKeyAnswer MysteryBoxLockLayer::answerBackKey() {
    dismiss(true);
    // The back key closes the dialog the same way the close button does, and reports it as closed.
    return BackKeyAnswer::kClosed;
}

void MysteryBoxLockLayer::removeSelf() {
    // The base takes the dialog off its parent, which may hold the last reference.
    retain();
    CCLayerAlertBase::removeSelf();
    // These unloads follow the base removal and run while the retain keeps the layer alive; the
    // release afterwards can free it.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kLockSheet);
    Director::getInstance()->getTextureCache()->removeTextureForKey("MainMenu/MysteryBoxLockLayer.pvr.ccz");
    GameAnimationHelper::getInstance()->unloadArmature(kMysteryBoxArmature);
    GameAnimationHelper::getInstance()->unloadArmature(kRotateStarArmature);
    release();
}
