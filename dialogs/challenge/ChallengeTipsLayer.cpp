/*
 * Shows a modal tip before a history-record challenge. It displays the challenge stage, a close
 * button and an accept button that shows either the cost in gold or a free badge on the first use.
 * A ModalFrame member supplies the dimming mask, swallows touches and tracks the entering and
 * leaving flags. onEnter calls show, which scales the content up from almost nothing while the
 * mask fades in. The close button and the back key call dismiss, which shrinks and fades the
 * content and then calls removeSelf. Accept only forwards the tapped button, tagged with the
 * record index, to the delegate.
 */
#include "dialogs/challenge/ChallengeTipsLayer.h"

#include <string>

#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

constexpr const char* kBackground = "MainMenu/NewUserLayerBG.pvr.ccz";
constexpr GLubyte kTipsMaskOpacity = 178;
const Color3B kPressedTint(128, 128, 128);

} // namespace

ChallengeTipsLayer* ChallengeTipsLayer::create(int recordIndex, int stage, int cost) {
    return createAutoreleased<ChallengeTipsLayer>(&ChallengeTipsLayer::initWithRecord, recordIndex, stage,
                                                  cost);
}

ChallengeTipsLayer::~ChallengeTipsLayer() {
    // Only the alert sheet is unloaded here. The history and common sheets added in initWithRecord
    // stay cached.
    MenuParts::unloadSheet(sheets::kAlert.plist, sheets::kAlert.texture);
}

bool ChallengeTipsLayer::initWithRecord(int recordIndex, int stage, int cost) {
    if (!Layer::init()) return false;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(sheets::kHistory.plist);
    frames->addSpriteFramesWithFile(sheets::kCommon.plist);
    frames->addSpriteFramesWithFile(sheets::kAlert.plist);
    _stage = stage;
    // The first challenge, before the record guide is marked done, is free. The mark is set in
    // dismiss, not on accept.
    _isFree = !gameUser()->getDidGuideHistoryRecord();

    const Size window = Director::getInstance()->getWinSize();
    _frame.addMask(this);
    // show resets this to 0 and fades back to the same value, so the value set here only matters
    // before show runs.
    _frame.mask()->setOpacity(kTipsMaskOpacity);

    Sprite* background = quoveras::QVResourcesManager::getInstance()->createSprite(kBackground);
    // A missing background image falls back to an empty sprite, which gives a zero content size.
    _background = background ? background : Sprite::create();
    const float scale = phoneArtScale();
    _background->setScale(scale);
    _background->setAnchorPoint(Vec2::ZERO);
    _background->setPosition(Vec2::ZERO);
    _background->setCascadeOpacityEnabled(true);
    _content = Node::create();
    _content->addChild(_background);
    // The content is the background scaled by the phone art scale. For example, 600×400 art at 0.5
    // gives 300×200. Every later position is measured from the bottom-left of this area.
    _contentSize =
        Size(_background->getContentSize().width * scale, _background->getContentSize().height * scale);
    _content->setContentSize(_contentSize);
    _content->setAnchorPoint(Vec2(0.5f, 0.5f));
    _content->setPosition(Vec2(window.width / 2, window.height / 2));
    _content->setCascadeOpacityEnabled(true);
    addChild(_content, 0);

    setMenu(Menu::create());
    _menu->setPosition(Vec2::ZERO);
    _content->addChild(_menu, 1);

    Sprite* cat = MenuParts::frameSprite("HistoryRecordLayer/cat_Red.png");
    cat->setAnchorPoint(Vec2(0.5f, 1));
    cat->setPosition(Vec2(_contentSize.width / 2, _contentSize.height - phoneValue(14)));
    _content->addChild(cat, 1);
    addTitle();
    addButtons(recordIndex, cost);

    ModalFrame::swallowTouches(this);
    return true;
}

void ChallengeTipsLayer::addTitle() {
    Sprite* challenge = MenuParts::languageSprite("HistoryRecordLayer/challenge");
    // The stage label reads the stage number followed by "x", for example "5x" for stage 5.
    auto* stage = QVLabelSpriteFrame::create((std::to_string(_stage) + "x").c_str(),
                                             "HistoryRecordLayer/number/LV", sheets::kHistory.texture);
    stage->setSpacing(phoneValue(-3), 1);
    auto* title = Node::create();
    title->setCascadeOpacityEnabled(true);
    const Size image = challenge->getContentSize();
    // The title is wide enough for the word image and the stage digits side by side, with the
    // digits starting where the image ends.
    title->setContentSize(Size(image.width + stage->getContentSize().width, image.height));
    challenge->setAnchorPoint(Vec2(0, 0.5f));
    challenge->setPosition(Vec2(0, image.height / 2));
    title->addChild(challenge);
    // Thai letters sit lower on their line than the digits.
    const float drop = quoveras::getCurrentLanguageCode() == quoveras::kLanguageTh ? phoneValue(7) : 0;
    stage->setAnchorPoint(Vec2(0, 0.5f));
    stage->setPosition(Vec2(image.width, image.height / 2 - drop));
    title->addChild(stage);

    Sprite* plate = MenuParts::frameSprite("CommonResource/challengeTipstitleBG.png");
    plate->setCascadeOpacityEnabled(true);
    plate->setAnchorPoint(Vec2(0.5f, 1));
    plate->setPosition(Vec2(_contentSize.width / 2, _contentSize.height - phoneValue(229)));
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(
        Vec2(plate->getContentSize().width / 2, plate->getContentSize().height / 2 + phoneValue(24)));
    plate->addChild(title);
    _content->addChild(plate, 3);
}

void ChallengeTipsLayer::addButtons(int recordIndex, int cost) {
    const float pad = phoneValue(25);
    // The normal and pressed looks are built from the same padded close art.
    _closeButton =
        QVMenuItemSprite::create(MenuParts::paddedFrame("CommonResource/closeBtnSm.png", pad, 1.0f),
                                 MenuParts::paddedFrame("CommonResource/closeBtnSm.png", pad, 0.93f), this,
                                 menu_selector(ChallengeTipsLayer::closeButtonAction), false);
    _closeButton->setPosition(
        Vec2(_contentSize.width - phoneValue(60), _contentSize.height - phoneValue(60)));
    _menu->addChild(_closeButton, 1);

    _acceptButton = QVMenuItemSprite::create(createAcceptButtonContent(cost, false),
                                             createAcceptButtonContent(cost, true), this,
                                             menu_selector(ChallengeTipsLayer::acceptButtonAction), false);
    // The delegate receives this button as sender, so the tag is how the record index reaches it.
    _acceptButton->setTag(recordIndex);
    _acceptButton->setPosition(Vec2(_contentSize.width / 2, _contentSize.height - phoneValue(423)));
    _menu->addChild(_acceptButton, 1);
}

// Called twice, for the normal and pressed looks. The pressed copy is the same tree tinted grey.
Node* ChallengeTipsLayer::createAcceptButtonContent(int cost, bool pressed) const {
    Sprite* button = MenuParts::frameSprite("HistoryRecordLayer/continueBtn.png");
    button->setCascadeOpacityEnabled(true);
    const Size size = button->getContentSize();
    Sprite* ok = MenuParts::languageSprite("HistoryRecordLayer/ok");
    ok->setCascadeOpacityEnabled(true);
    // The OK text sits further right on a free button than next to the coin and digits of a paid
    // one.
    ok->setPosition(Vec2(phoneValue(_isFree ? 133 : 119), size.height / 2 + phoneValue(6)));
    button->addChild(ok, 1);
    if (_isFree) {
        Sprite* badge = MenuParts::frameSprite("AlertLayer/freeBg.png");
        badge->setCascadeOpacityEnabled(true);
        badge->setAnchorPoint(Vec2(0.5f, 0.45f));
        badge->setPosition(Vec2(size.width - badge->getContentSize().width / 2, size.height / 2));
        Sprite* free = MenuParts::languageSprite("AlertLayer/free");
        free->setAnchorPoint(Vec2(0.38f, 0.5f));
        free->setPosition(Vec2(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
        badge->addChild(free);
        button->addChild(badge, 1);
    } else {
        Sprite* coin = MenuParts::frameSprite("CommonResource/goldSM.png");
        coin->setAnchorPoint(Vec2(1, 0.38f));
        coin->setPosition(Vec2(size.width - phoneValue(76), size.height / 2));
        button->addChild(coin, 1);
        auto* digits = QVLabelSpriteFrame::create(std::to_string(cost).c_str(), "AlertLayer/number/",
                                                  sheets::kAlert.texture);
        digits->setCascadeOpacityEnabled(true);
        digits->setSpacing(phoneValue(-7), 1);
        digits->setAnchorPoint(Vec2(0, 0.71f));
        digits->setPosition(Vec2(size.width - phoneValue(86), coin->getPositionY()));
        button->addChild(digits, 3);
    }
    // tintTree greys every node in the pressed copy at 128 per channel.
    if (pressed) MenuParts::tintTree(button, kPressedTint);
    return button;
}

void ChallengeTipsLayer::setMenu(Menu* menu) {
    _menu = menu;
}

void ChallengeTipsLayer::onEnter() {
    Layer::onEnter();
    // The entrance starts each time the layer enters the stage. beginShow refuses it while an
    // entrance or exit is running.
    show();
}

void ChallengeTipsLayer::onExit() {
    Layer::onExit();
}

bool ChallengeTipsLayer::onTouchBegan(Touch* touch, Event* event) {
    // Claiming every touch, together with swallowTouches, keeps all touches from reaching the
    // screen beneath while the tip is up.
    return true;
}

void ChallengeTipsLayer::show() {
    if (!_frame.beginShow()) return;
    // The mask starts clear so that it can fade to its dimmed value alongside the content's 0.4 s
    // back-out scale.
    _frame.mask()->setOpacity(0);
    _content->setScale(0.01f);
    // No shown callback is passed. runEntrance clears the entering flag, after which the buttons
    // work.
    _frame.runEntrance(kTipsMaskOpacity, 0.4f, _content, EaseBackOut::create(ScaleTo::create(0.4f, 1.0f)),
                       nullptr);
}

void ChallengeTipsLayer::dismiss(bool animated) {
    // Refused while entering or already leaving, so a second close or back key does nothing.
    if (!_frame.beginDismiss()) return;
    // Disabling the menu stops taps on the buttons during the exit.
    _menu->setEnabled(false);
    // Closing the free tip by any path uses up the free challenge.
    if (_isFree) gameUser()->setDidGuideHistoryRecord(true);
    if (!animated) {
        removeSelf();
        return;
    }
    // The mask jumps to this opacity before fading to clear over 0.25 s. Meanwhile the content
    // shrinks to 0.01 and fades out over 0.3 s.
    _frame.mask()->setOpacity(153);
    _frame.runExit(
        0.25f, _content,
        Spawn::create(EaseBackIn::create(ScaleTo::create(0.3f, 0.01f)), FadeTo::create(0.3f, 0), nullptr),
        [this] { removeSelf(); });
}

BackKeyAnswer ChallengeTipsLayer::answerBackKey() {
    dismiss(true);
    return BackKeyAnswer::kClosed;
}

void ChallengeTipsLayer::removeSelf() {
    _content->setOpacity(0);
    // Cleared so that nothing is forwarded to the delegate after removal begins.
    _delegate = nullptr;
    // runExit does not clear the leaving flag, so it is cleared here before the layer is removed.
    _frame.endDismiss();
    removeFromParentAndCleanup(true);
}

void ChallengeTipsLayer::closeButtonAction(Ref* sender) {
    // Also checked here, since accepting during an entrance or exit must be ignored too.
    if (_frame.isBusy()) return;
    GameSound::getInstance()->playEffect(kSoundButton, false);
    dismiss(true);
}

void ChallengeTipsLayer::acceptButtonAction(Ref* sender) {
    if (_frame.isBusy()) return;
    GameSound::getInstance()->playEffect(kSoundButton, false);
    // Accept neither dismisses nor marks the free use. Those are left to the delegate.
    if (_delegate) _delegate->challengeTipsLayerDidAccept(sender);
}
