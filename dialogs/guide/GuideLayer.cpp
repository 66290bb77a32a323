/*
 * Builds a full-screen guide that points the player at one feature: a mask, a panel placed per
 * guide type, a speech bubble with a cat, a copy of the feature's button and a pulsing hand. The
 * guide type chosen at creation picks the sprite sheet, the panel's size and anchor, and the
 * bubble and hand placement from kLooks. Taps on the copied button go to the delegate. The
 * gift-box guide shows at once, then slides its button in, fades the mask and only then adds
 * bubble and hand. dismiss fades everything, unloads the guide's sheets and removes the layer.
 */
#include "dialogs/guide/GuideLayer.h"

#include <algorithm>

#include "cocostudio/CocoStudio.h"
#include "dialogs/guide/GuideLayerDelegate.h"
#include "dialogs/guide/GuideSheets.h"
#include "dialogs/widgets/RecordCellNode.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "services/analytics/EventLog.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace {

using animation_ids::kMysteryBoxArmature;
// Seconds: the hand grows and shrinks over kHandPulse each, the ripple spreads over kRippleTime,
// the wheel turns once per kSpinTurnTime, and the gift box tilts to ±kWobbleAngle degrees over
// kWobbleTime each way, then rests kWobblePause.
constexpr float kHandPulse = 0.5f;
constexpr float kRippleTime = 1.0f;
constexpr float kSpinTurnTime = 6.0f;
constexpr float kWobbleTime = 0.8f;
constexpr float kWobbleAngle = 10.0f;
constexpr float kWobblePause = 0.1f;
// Art pixels, turned into screen size by phoneValue like the other layout numbers.
constexpr float kPanelWidth = 636;

// bubbleOnTop pins the bubble to the panel's top edge instead of its bottom; handTurned rotates
// the hand by -110 degrees.
struct GuideLook {
    const char* text;
    const char* cat;
    Vec2 hand;      // art pixels from the panel's left and top edges, classes 6 and 7
    float handYOn8; // the same depth on class 8
    bool bubbleOnTop;
    bool handTurned;
};

// lookOf indexes this by guide type minus one, so the rows stay in the order of the guide types
// from history record to mystery box. Example: the lucky-spin hand sits 283 from the panel's left
// and 480 below its top on classes 6 and 7, 584 on class 8.
const GuideLook kLooks[] = {
    {"GuideLayerText/historyMainMenu.png", "GuideLayer/thinkCat.png", Vec2(433, 450), 450, true, false},
    {"GuideLayerText/historySelf.png", "GuideLayer/thinkCat.png", Vec2(483, 70), 70, false, false},
    {"GuideLayerText/tryLuckySpin.png", "GuideLayer/openEyesCat.png", Vec2(283, 480), 584, true, true},
    {"GuideLayerText/tryGiftBox.png", "GuideLayer/openEyesCat.png", Vec2(8, 60), 60, false, false},
    {"GuideLayerText/mysteryBox.png", "GuideLayer/thinkCat.png", Vec2(544, 485), 600, true, true},
};

// Null for any type outside the range; buildBubble and buildHand use the result unchecked, and are
// called only for the five known types.
const GuideLook* lookOf(int guideType) {
    if (guideType < GuideLayer::kGuideHistoryRecord || guideType > GuideLayer::kGuideMysteryBox)
        return nullptr;
    return &kLooks[guideType - 1];
}

// Zero while no banner is up, so the panels keep their plain positions.
float bannerHeight() {
    return NativeBridge::isBannerDisplayed() ? NativeBridge::getBannerHeight() : 0.0f;
}

// How far the records panel's centre sits below the window top: the first value for classes 6 and
// 7, the second for class 8.
float historyPanelTop() {
    return phonePair(790, 876);
}

// How far the gift-box panel's top edge sits below the window top before any banner height is
// taken off.
float giftBoxPanelTop() {
    return phonePair(172, 218);
}

// Room between the cup and the words of the records button: the words differ in width by language.
float recordsButtonGap() {
    switch (quoveras::getCurrentLanguageCode()) {
    case quoveras::kLanguageZh:
    case quoveras::kLanguageZht:
        return phoneValue(16);
    case quoveras::kLanguageRu:
        return phoneValue(8);
    case quoveras::kLanguageVi:
    case quoveras::kLanguageTh:
        return phoneValue(26);
    case quoveras::kLanguagePt:
        return phoneValue(24);
    default:
        return phoneValue(36);
    }
}

} // namespace

GuideLayer* GuideLayer::create(int guideType) {
    return createAutoreleased<GuideLayer>(&GuideLayer::initWithGuideType, guideType);
}

bool GuideLayer::initWithGuideType(int guideType) {
    // The guide sheets load before anything else and are unloaded only in dismiss's removal step.
    GuideSheets::load();
    if (!QVAdLayer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    _guideType = guideType;
    const Size win = Director::getInstance()->getWinSize();
    _frame.addMask(this);

    auto* frames = SpriteFrameCache::getInstance();
    // Shared by the lucky-spin and mystery-box panels, which stand on the window's bottom edge
    // with anchor y 0.
    const float lowPanelHeight = phonePair(568, 682);
    switch (guideType) {
    case kGuideHistoryRecord:
        frames->addSpriteFramesWithFile(sheets::kMainMenu.plist);
        buildPanel(Size(phoneValue(kPanelWidth), phoneValue(580)), Vec2(0.5f, 0.5f),
                   Vec2(win.width / 2, win.height - historyPanelTop()));
        buildBubble();
        buildRecordsButton();
        buildHand();
        break;
    case kGuideHistorySelf:
        frames->addSpriteFramesWithFile(sheets::kHistory.plist);
        buildPanel(Size(phoneValue(kPanelWidth), phoneValue(528)), Vec2(0.5f, 1.0f),
                   Vec2(win.width / 2, win.height / 2 + phoneValue(252)));
        buildBubble();
        buildHand();
        break;
    case kGuideLuckySpin:
        frames->addSpriteFramesWithFile(sheets::kMainMenu.plist);
        buildPanel(Size(phoneValue(kPanelWidth), lowPanelHeight), Vec2(0.5f, 0.0f), Vec2(win.width / 2, 0));
        buildBubble();
        buildLuckySpinButton();
        buildHand();
        break;
    case kGuideGiftBox:
        // Only the panel is built here: the gift-box button, bubble and hand come from
        // slideGiftBoxIn once the layer is shown.
        frames->addSpriteFramesWithFile(sheets::kVideoGift.plist);
        buildPanel(Size(phoneValue(kPanelWidth), phoneValue(475)), Vec2(0.5f, 1.0f),
                   Vec2(win.width / 2, win.height - giftBoxPanelTop() - bannerHeight()));
        break;
    case kGuideMysteryBox:
        GameAnimationHelper::getInstance()->loadArmature(kMysteryBoxArmature);
        buildPanel(Size(phoneValue(kPanelWidth), lowPanelHeight), Vec2(0.5f, 0.0f), Vec2(win.width / 2, 0));
        buildBubble();
        buildMysteryBoxButton();
        buildHand();
        break;
    default:
        // An empty panel still gives enter and dismiss the panel and menu they use unchecked.
        buildPanel(Size::ZERO, Vec2::ZERO, Vec2::ZERO);
        break;
    }

    ModalFrame::swallowTouches(this);
    return true;
}

void GuideLayer::buildPanel(const Size& size, const Vec2& anchor, const Vec2& position) {
    _panel = Node::create();
    // Cascading opacity lets dismiss fade the whole panel and its children with one FadeTo.
    _panel->setCascadeOpacityEnabled(true);
    _panel->setContentSize(size);
    _panel->setAnchorPoint(anchor);
    _panel->setPosition(position);
    addChild(_panel, 0);
    _menu = Menu::create();
    // The menu sits at the panel's origin, so button positions are in panel coordinates.
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    _panel->addChild(_menu, 1);
}

void GuideLayer::buildBubble() {
    const GuideLook* look = lookOf(_guideType);
    const Size panel = _panel->getContentSize();
    _bubble = frameSprite("GuideLayer/historyRecordBG.png");
    _bubble->setCascadeOpacityEnabled(true);
    if (look->bubbleOnTop) {
        _bubble->setAnchorPoint(Vec2(0.5f, 1.0f));
        _bubble->setPosition(Vec2(panel.width / 2, panel.height));
    } else {
        _bubble->setAnchorPoint(Vec2(0.5f, 0.0f));
        _bubble->setPosition(Vec2(panel.width / 2, 0));
    }
    _panel->addChild(_bubble, 1);
    const Size size = _bubble->getContentSize();
    Sprite* text = frameSprite(look->text);
    // The words are placed from the bubble's top-right corner: 214 left of its right edge and 115
    // below its top.
    text->setPosition(Vec2(size.width - phoneValue(214), size.height - phoneValue(115)));
    _bubble->addChild(text, 1);
    Sprite* cat = frameSprite(look->cat);
    // With anchor x 0.6 at half its own width, the cat's left edge sits a tenth of its width left
    // of the bubble, and its bottom rests on the bubble's bottom edge.
    cat->setAnchorPoint(Vec2(0.6f, 1.0f));
    cat->setPosition(Vec2(cat->getContentSize().width / 2, cat->getContentSize().height));
    _bubble->addChild(cat, 1);
}

void GuideLayer::buildHand() {
    const GuideLook* look = lookOf(_guideType);
    const Size panel = _panel->getContentSize();
    _hand = frameSprite("CommonResource/hands.png");
    _hand->setAnchorPoint(Vec2(0.0f, 1.0f));
    // Anchored at its top-left, so the kLooks depth counts down from the panel's top; on class 8
    // handYOn8 takes the place of hand.y, putting the mystery-box hand 600 below the top.
    _hand->setPosition(
        Vec2(phoneValue(look->hand.x), panel.height - phonePair(look->hand.y, look->handYOn8)));
    if (look->handTurned) _hand->setRotation(-110);
    _panel->addChild(_hand, 10);
    _hand->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(kHandPulse, 1.2f), ScaleTo::create(kHandPulse, 1.0f), nullptr)));

    Sprite* ripple = frameSprite("CommonResource/whiteCircle.png");
    ripple->setPosition(Vec2(phoneValue(15), _hand->getContentSize().height - phoneValue(13)));
    _hand->addChild(ripple, -1);
    auto* spread = Spawn::create(ScaleTo::create(kRippleTime, phoneValue(3.2f)),
                                 FadeTo::create(kRippleTime, 0), nullptr);
    // After each spread the ripple snaps back to nothing at full opacity, so every loop grows it
    // from 0 to 3.2 times its size while it fades.
    auto* reset = CallFunc::create([ripple] {
        ripple->setScale(0);
        ripple->setOpacity(255);
    });
    ripple->runAction(RepeatForever::create(Sequence::create(spread, reset, nullptr)));
}

// Builds one state of the records button; it is called twice because each state needs nodes of its
// own. The gap lies between cup and words, and the row is as wide as all three: a 36 gap, a
// 60-wide cup and 150-wide words make 246, starting 44 from the background's left.
Node* GuideLayer::buildRecordsButtonLook(const char* backgroundFrame) const {
    Sprite* background = frameSprite(backgroundFrame);
    background->setCascadeOpacityEnabled(true);
    Sprite* icon = frameSprite("MainMenu/capIcon.png");
    Sprite* text = languageSprite("MainMenu/myRecord");
    const float gap = recordsButtonGap();
    const Size iconSize = icon->getContentSize();
    const Size textSize = text->getContentSize();
    auto* row = Node::create();
    row->setCascadeOpacityEnabled(true);
    row->setContentSize(
        Size(gap + iconSize.width + textSize.width, std::max(iconSize.height, textSize.height)));
    row->setAnchorPoint(Vec2(0.0f, 0.5f));
    row->setPosition(Vec2(phoneValue(44), background->getContentSize().height / 2));
    background->addChild(row, 1);
    const float middle = row->getContentSize().height / 2;
    icon->setAnchorPoint(Vec2(0.0f, 0.5f));
    icon->setPosition(Vec2(0, middle));
    row->addChild(icon, 1);
    text->setAnchorPoint(Vec2(0.0f, 0.5f));
    text->setPosition(Vec2(gap + iconSize.width, middle + phoneValue(11)));
    row->addChild(text, 1);
    return background;
}

void GuideLayer::buildRecordsButton() {
    auto* button = MenuItemSprite::create(buildRecordsButtonLook("MainMenu/mainBtnNormalBG.png"),
                                          buildRecordsButtonLook("MainMenu/mainBtnSelectedBG.png"), this,
                                          menu_selector(GuideLayer::historyRecordAction));
    const Size panel = _panel->getContentSize();
    button->setPosition(Vec2(panel.width / 2 - phoneValue(5), panel.height - phonePair(432, 468)));
    _menu->addChild(button, 1);
    _guideButton = button;
}

void GuideLayer::buildLuckySpinButton() {
    Sprite* normal = frameSprite("MainMenu/luckySpinBg.png");
    Sprite* selected = frameSprite("MainMenu/luckySpinBg.png");
    selected->setColor(Color3B(128, 128, 128));
    auto* button = MenuItemSprite::create(normal, selected, this, menu_selector(GuideLayer::luckySpinAction));
    const Size size = button->getContentSize();
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(Vec2(phoneValue(282), size.height / 2 - phoneValue(2)));
    _menu->addChild(button, 1);

    Sprite* wheel = frameSprite("MainMenu/luckySpinCircle.png");
    wheel->setPosition(Vec2(size.width / 2, size.height / 2));
    button->addChild(wheel, 1);
    wheel->runAction(RepeatForever::create(RotateBy::create(kSpinTurnTime, 360)));
    Sprite* pointer = frameSprite("MainMenu/luckySpinIcon.png");
    pointer->setAnchorPoint(Vec2(0.5f, 1.0f));
    pointer->setPosition(Vec2(size.width / 2 + phoneValue(2), size.height - phoneValue(11)));
    button->addChild(pointer, 2);
    _luckySpinButton = button;
    _guideButton = button;
}

void GuideLayer::buildGiftBoxButton() {
    auto* button = MenuItemSprite::create(frameSprite("Game/giftBox.png"), frameSprite("Game/giftBox.png"),
                                          this, menu_selector(GuideLayer::giftBoxAction));
    const Size size = button->getContentSize();
    // MenuItemSprite is centre-anchored, so x = -width starts the box wholly left of the panel and
    // y hangs it half its height below the panel top; slideGiftBoxIn moves it to x 8.
    button->setPosition(Vec2(-size.width, _panel->getContentSize().height - size.height / 2));
    _menu->addChild(button, 1);
    Sprite* dot = frameSprite("Game/giftBoxPoint.png");
    dot->setPosition(Vec2(size.width - phoneValue(10), size.height - phoneValue(20)));
    button->addChild(dot);
    _giftBoxButton = button;
    _guideButton = button;
}

void GuideLayer::buildMysteryBoxButton() {
    Sprite* plate = frameSprite("MainMenu/mysteryBoxOpenBG.png");
    plate->setCascadeOpacityEnabled(true);
    const Size size = plate->getContentSize();
    Sprite* text = languageSprite("MainMenu/open");
    text->setPosition(Vec2(size.width - phoneValue(82), size.height / 2 + phoneValue(2)));
    plate->addChild(text, 1);
    cocostudio::Armature* box = GameAnimationHelper::createArmature(kMysteryBoxArmature);
    // Without the armature the plate shows only its text.
    if (box) {
        box->setCascadeOpacityEnabled(true);
        box->setScale(phoneValue(0.55f));
        box->setPosition(Vec2(phoneValue(67), size.height / 2 - phoneValue(0.5f)));
        box->getAnimation()->play("Waiting", -1, 1);
        plate->addChild(box, 1);
    }
    auto* button = MenuItemNormalSprite::create(plate, this, menu_selector(GuideLayer::mysteryBoxAction), -1);
    button->setPosition(Vec2(phoneValue(545), phoneValue(63)));
    _menu->addChild(button, 1);
    _guideButton = button;
}

void GuideLayer::showHistoryRecords(__Array* records) {
    // Only the history-self guide shows a record, and only the first of the list; the cell's taps
    // go to historyRecordAction like the records button's.
    if (_guideType != kGuideHistorySelf || !records || records->count() == 0) return;
    auto* record = dynamic_cast<QVGameData*>(records->getObjectAtIndex(0));
    RecordCellNode* cell =
        RecordCellNode::create(record, 0, this, menu_selector(GuideLayer::historyRecordAction), true);
    if (!cell) return;
    const Size panel = _panel->getContentSize();
    cell->setAnchorPoint(Vec2(0.5f, 1.0f));
    cell->setPosition(Vec2(panel.width / 2, panel.height));
    _panel->addChild(cell, 1);
    _guideButton = cell;
}

void GuideLayer::show(Node* parent) {
    if (!parent || !_frame.beginShow()) return;
    // The menu stays off from enter until finishEntry runs after the fade, so the copied button
    // cannot be tapped during the entrance.
    enter(parent);
    _frame.runEntrance(kMaskOpacity, kFadeTime, this, DelayTime::create(kFadeTime),
                       [this] { finishEntry(); });
}

void GuideLayer::show(Node* parent, int) {
    // The z order is ignored; enter always uses kZOrder. The gift-box guide skips the fade, and
    // its mask fades in slideGiftBoxIn instead.
    _guideType == kGuideGiftBox ? showImmediately(parent) : show(parent);
}

void GuideLayer::showImmediately(Node* parent) {
    if (!parent || !_frame.beginShow()) return;
    enter(parent);
    // No entrance runs here, so the show state is ended directly before finishEntry.
    _frame.endShow();
    finishEntry();
}

void GuideLayer::enter(Node* parent) {
    _menu->setEnabled(false);
    setAnchorPoint(Vec2::ZERO);
    setPosition(Vec2::ZERO);
    parent->addChild(this, kZOrder);
}

void GuideLayer::finishEntry() {
    _menu->setEnabled(true);
    // For the gift-box guide, the slide turns the menu off again until the box settles.
    if (_guideType == kGuideGiftBox) slideGiftBoxIn();
}

void GuideLayer::slideGiftBoxIn() {
    buildGiftBoxButton();
    // Kept off until settled runs, so the box cannot be tapped while sliding.
    _menu->setEnabled(false);
    auto* arrived = CallFunc::create([this] { _frame.fadeMask(kMaskOpacity, kFadeTime); });
    auto* settled = CallFunc::create([this] {
        buildBubble();
        buildHand();
        _menu->setEnabled(true);
        _giftBoxButton->runAction(RepeatForever::create(Sequence::create(
            RotateTo::create(kWobbleTime, kWobbleAngle), RotateTo::create(kWobbleTime, -kWobbleAngle),
            DelayTime::create(kWobblePause), nullptr)));
        // The gift-box display is logged only once the box has settled.
        EventLog::logEventLabel("GiftBox", "Display");
    });
    // Order: the button slides to x 8 over kGiftBoxSlideTime, the mask fades to kMaskOpacity, and
    // after kFadeTime the bubble and hand appear, the menu turns on and the box starts wobbling.
    const Vec2 target(phoneValue(8), _giftBoxButton->getPositionY());
    _giftBoxButton->runAction(Sequence::create(MoveTo::create(kGiftBoxSlideTime, target), arrived,
                                               DelayTime::create(kFadeTime), settled, nullptr));
}

void GuideLayer::dismiss() {
    if (!_frame.beginDismiss()) return;
    _menu->setEnabled(false);
    // The history-self guide disappears at once; the others fade over kFadeTime.
    const float time = _guideType == kGuideHistorySelf ? 0.0f : kFadeTime;
    _frame.fadeMask(0, time);
    _panel->runAction(FadeTo::create(time, 0));
    auto* remove = CallFunc::create([this] {
        // Cleared first, so nothing can reach the delegate while the layer is being removed.
        _delegate = nullptr;
        _frame.endDismiss();
        GuideSheets::unload();
        removeFromParentAndCleanup(true);
    });
    runAction(Sequence::create(DelayTime::create(time), remove, nullptr));
}

void GuideLayer::bannerAdWillShow() {
    adjustForBanner();
}

void GuideLayer::bannerAdWillDismiss() {
    adjustForBanner();
}

// Only the records and gift-box panels move with the banner. The centre-anchored records panel
// shifts by half the banner height, the top-anchored gift-box panel by all of it: with a 1136
// window, a top of 172 and a 100 banner it slides to 864.
void GuideLayer::adjustForBanner() {
    const float top = Director::getInstance()->getWinSize().height;
    float y = 0;
    if (_guideType == kGuideHistoryRecord)
        y = top - historyPanelTop() - bannerHeight() / 2;
    else if (_guideType == kGuideGiftBox)
        y = top - giftBoxPanelTop() - bannerHeight();
    else
        return;
    _panel->runAction(MoveTo::create(kBannerMoveTime, Vec2(_panel->getPositionX(), y)));
}

bool GuideLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void GuideLayer::historyRecordAction(Ref*) {
    if (!_delegate) return;
    // Serves both the records button and the record cell; other guide types drop the tap, and no
    // sound plays here, unlike the other actions.
    if (_guideType == kGuideHistoryRecord || _guideType == kGuideHistorySelf)
        _delegate->guideLayerHistoryRecordAction();
}

void GuideLayer::luckySpinAction(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton, false);
    if (_delegate) _delegate->guideLayerLuckySpinAction();
}

void GuideLayer::giftBoxAction(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton, false);
    if (_delegate) _delegate->guideLayerGiftBoxAction();
}

void GuideLayer::mysteryBoxAction(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton, false);
    // The mystery-box guide is marked done before the delegate is told, and even when there is no
    // delegate.
    DataSource::getInstance()->getGameUser()->setDidGuideMysteryBox(true);
    if (_delegate) _delegate->guideLayerMysteryBoxAction();
}
