/*
 * The mystery box dialog, run as a chain of timed steps. show fades in the backdrop and lights,
 * then didShow drops the box and enables the menu. "Open" grants the three drawn rewards and flips
 * their cards. "Claim" flies the cards into the counters of the detail bar, hides everything and
 * dismisses. removeSelf then unloads the sheet, textures and armature that initWithSource loaded.
 * Reward i is tied to its card by its place in _products and to its counter by tag i on
 * _detailBar. The menu is disabled between steps, so each button acts once per stage.
 */
#include "dialogs/mystery/MysteryBoxLayer.h"

#include <algorithm>

#include "cocostudio/CocoStudio.h"
#include "dialogs/mystery/DetailNode.h"
#include "dialogs/mystery/MySteryBoxProduct.h"
#include "dialogs/mystery/MysteryBoxReward.h"
#include "game/actions/RunAfter.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/events/GameNotifications.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/model/Random.h"
#include "game/records/DataSource.h"
#include "game/records/GoldSources.h"
#include "game/records/QVGameUser.h"
#include "game/records/Wallet.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "services/analytics/EventLog.h"
#include "services/bridge/NativeBridge.h"

USING_NS_CC;

namespace {

using animation_ids::kMysteryBoxArmature;
constexpr float kCircleLightScale = 3.0f;
// Wait after the "Open" animation starts before "Opened" plays and the claim button appears.
constexpr float kOpenedDelay = 2.17f;
// In art pixels, converted with phoneValue.
constexpr float kBarGapUnderBanner = 16; // art pixels
const char* const kMysteryBoxSheet = "MainMenu/MysteryBoxLayer.plist";

} // namespace

MysteryBoxLayer* MysteryBoxLayer::create(__String* source) {
    return createAutoreleased<MysteryBoxLayer>(&MysteryBoxLayer::initWithSource, source);
}

MysteryBoxLayer::Rewards MysteryBoxLayer::drawRewards() {
    // Reward 0 is always gold, with an amount of randomBetween(2, 7). Rewards 1 and 2 are props
    // with amount 1.
    Rewards rewards{};
    rewards[0] = {kMysteryBoxRewardGold, randomBetween(2, 7)};
    // When randomBetween(0, 100) comes out under 61, the second reward is the magic fish;
    // otherwise it is a type drawn between 3 and 6.
    const int second = randomBetween(0, 100) < 61 ? kMysteryBoxRewardMagicFish : randomBetween(3, 6);
    int third = randomBetween(0, 100) < 46 ? kMysteryBoxRewardShuffle : randomBetween(3, 5);
    // Redraws from 3 to 6 until the third differs from the second. For example, second 4 and third
    // 4 forces another draw, so the two props always differ.
    while (third == second)
        third = randomBetween(3, 6);
    rewards[1] = {second, 1};
    rewards[2] = {third, 1};
    return rewards;
}

bool MysteryBoxLayer::initWithSource(__String* source) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Loaded before the layout needs their frames. removeSelf unloads the same sheet and armature.
    frames->addSpriteFramesWithFile(kMysteryBoxSheet);
    frames->addSpriteFramesWithFile(sheets::kBottomBar.plist);
    GameAnimationHelper::getInstance()->loadArmature(kMysteryBoxArmature);
    if (!Layer::init()) return false;
    // Quieter music under the box; the screens raise it again when the dialog closes.
    GameSound::getInstance()->playBackgroundMusic(GameSound::kMusicGame, 0.1f);
    _source = source;
    _products = __Array::create();
    if (!buildLayout()) {
        // A failed layout undoes the armature load here, since removeSelf will never run.
        GameAnimationHelper::getInstance()->unloadArmature(kMysteryBoxArmature);
        return false;
    }
    addRewards();
    // Kept invisible until slideInDetailBar sets it to 255.
    _detailBar->setOpacity(0);
    DataSource::getInstance()->getGameUser()->setDidGuideMysteryBox(true);
    EventLog::logEventLabel("LevelGiftBox", "Display");

    // Together with onTouchBegan returning true, every touch stays on the dialog while it is
    // shown.
    ModalFrame::swallowTouches(this);
    return true;
}

bool MysteryBoxLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

bool MysteryBoxLayer::buildLayout() {
    const Size win = Director::getInstance()->getWinSize();
    _background = Sprite::create("MainMenu/MysteryBoxLayerBG.pvr.ccz");
    // An empty sprite keeps _background non-null for the fades that show and dismiss run on it.
    if (!_background) _background = Sprite::create();
    _background->setScale(phoneArtScale());
    _background->setOpacity(0);
    _background->setPosition(win.width / 2, win.height / 2);
    addChild(_background, 0);

    // The panel spans the window's width, so panel x equals window x. Positions below are measured
    // down from the panel's top.
    _panelSize = Size(win.width, phoneValue(850));
    _panel = Node::create();
    _panel->setContentSize(_panelSize);
    _panel->setCascadeOpacityEnabled(true);
    _panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    _panel->setPosition(win.width / 2, win.height - phoneValue(790, 790, 873));
    addChild(_panel, 1);

    _menu = Menu::create();
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    _panel->addChild(_menu, 2);

    // The point where the lights glow and the box lands.
    const Vec2 stage(_panelSize.width / 2, _panelSize.height - phoneValue(445));
    _boxArmature = GameAnimationHelper::createArmature(kMysteryBoxArmature);
    if (!_boxArmature) return false;
    _boxArmature->setCascadeOpacityEnabled(true);
    _boxArmature->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Starts above the stage until dropBox moves it down to the stage's height.
    _boxArmature->setPosition(win.width / 2, win.height + _boxArmature->getContentSize().height / 2);
    _panel->addChild(_boxArmature, 2);

    _circleLight = frameSprite("CommonResource/circleLight.png");
    _circleLight->setScale(kCircleLightScale);
    _circleLight->setOpacity(0);
    _circleLight->setPosition(stage);
    // Turns once every 5 seconds from the start but stays invisible until show fades it in.
    _circleLight->runAction(RepeatForever::create(RotateBy::create(5.0f, 360.0f)));
    _panel->addChild(_circleLight, 1);

    _yellowLight = frameSprite("MysteryBoxLayer/yellowLight.png");
    // Scale 0 hides it until show grows it.
    _yellowLight->setScale(0);
    _yellowLight->setOpacity(0);
    _yellowLight->setPosition(stage);
    _panel->addChild(_yellowLight, 1);

    _boxShadow = frameSprite("MysteryBoxLayer/boxShadow.png");
    _boxShadow->setOpacity(0);
    _boxShadow->setPosition(_panelSize.width / 2, _panelSize.height - phoneValue(640));
    _panel->addChild(_boxShadow, 1);

    _detailBar = Node::create();
    _detailBar->setContentSize(Size(win.width, phoneValue(70)));
    _detailBar->setCascadeOpacityEnabled(true);
    _detailBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    // A wide window's banner is taller in design units than a phone's: the bar stays below it.
    const float underBanner = win.height - NativeBridge::getBannerHeight() - phoneValue(kBarGapUnderBanner) -
                              _detailBar->getContentSize().height / 2;
    // std::min takes the lower of the two positions, so the bar clears both the top inset and the
    // banner.
    const float barY =
        std::min(win.height - phoneValue(190, 190, 210) - NativeBridge::getTopInset(), underBanner);
    // Both candidates are window coordinates, converted here into the panel's space.
    _detailBar->setPosition(_panel->convertToNodeSpace(Vec2(_panelSize.width / 2, barY)));
    _panel->addChild(_detailBar, 2);
    return true;
}

void MysteryBoxLayer::addRewards() {
    const Rewards rewards = drawRewards();
    // The cards start 20 to the right of the stage where the lights sit.
    const Vec2 stage(_panelSize.width / 2 + phoneValue(20), _panelSize.height - phoneValue(445));
    for (int i = 0; i < kRewardCount; ++i) {
        if (DetailNode* counter = DetailNode::create(rewards[i].type)) {
            counter->setAnchorPoint(Vec2(0.5f, 0.5f));
            // Counter x is phoneValue of 163, 403 and 643 for rewards 0, 1 and 2. Tag i lets the
            // claim step find reward i's counter.
            counter->setPosition(phoneValue(163 + 240 * i), _detailBar->getContentSize().height / 2);
            _detailBar->addChild(counter, 2, i);
        }
        if (MySteryBoxProduct* product = MySteryBoxProduct::create(rewards[i].type, i, rewards[i].amount)) {
            // Invisible at scale 0 until revealProduct grows it. z order i + 2 puts later cards
            // over earlier ones.
            product->setScale(0);
            product->setPosition(stage);
            _panel->addChild(product, i + 2);
            _products->addObject(product);
        }
    }
}

MenuItemNormalSprite* MysteryBoxLayer::createButton(const char* textBase, SEL_MenuHandler selector) {
    Sprite* plate = Sprite::createWithSpriteFrameName("MysteryBoxLayer/openBg.png");
    // Returns nullptr without the plate frame, and callers check for that.
    if (!plate) return nullptr;
    plate->setCascadeOpacityEnabled(true);
    Sprite* text = languageSprite(textBase);
    text->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2 + phoneValue(2));
    plate->addChild(text, 1);
    auto* button = MenuItemNormalSprite::create(plate, this, selector, -1);
    // The open and claim buttons share this spot and start transparent. The caller fades them in.
    button->setPosition(_panelSize.width / 2, _panelSize.height - phoneValue(777));
    button->setCascadeOpacityEnabled(true);
    button->setOpacity(0);
    _menu->addChild(button, 2);
    return button;
}

void MysteryBoxLayer::show(Node* parent, int zOrder) {
    // Nothing happens without a parent, or when _frame refuses to begin showing.
    if (!parent || !_frame.beginShow()) return;
    // Stays disabled until didShow, after the entrance.
    _menu->setEnabled(false);
    setAnchorPoint(Vec2::ZERO);
    setPosition(Vec2::ZERO);
    parent->addChild(this, zOrder);
    _background->runAction(FadeTo::create(0.2f, 255));
    // The yellow light grows to s with a back ease while it fades in. It then squashes to 1.1 by
    // 0.9, to 1.03 by 0.97 and settles at s, for 0.5 seconds in all.
    const float s = phoneValue(3.8f);
    _yellowLight->runAction(Sequence::create(
        Spawn::create(EaseBackInOut::create(ScaleTo::create(0.2f, s)), FadeTo::create(0.2f, 255), nullptr),
        ScaleTo::create(0.1f, 1.1f * s, 0.9f * s), ScaleTo::create(0.1f, 1.03f * s, 0.97f * s),
        ScaleTo::create(0.1f, s), nullptr));
    _circleLight->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.3f, 255), nullptr));
    // After a 0.2 second delay the frame's entrance ends by calling didShow.
    _frame.runEntrance(this, DelayTime::create(0.2f), [this] { didShow(); });
}

void MysteryBoxLayer::didShow() {
    _background->setOpacity(255);
    dropBox();
    _menu->setEnabled(true);
}

void MysteryBoxLayer::dropBox() {
    const float x = Director::getInstance()->getWinSize().width / 2;
    const float y0 = _panelSize.height - phoneValue(445);
    // The box falls for 0.3 seconds to y0, bounces up 40 and settles back over 0.2 seconds, 0.6
    // seconds in all.
    _boxArmature->runAction(Sequence::create(EaseSineIn::create(MoveTo::create(0.3f, Vec2(x, y0))),
                                             MoveTo::create(0.1f, Vec2(x, y0 + phoneValue(40))),
                                             EaseSineOut::create(MoveTo::create(0.2f, Vec2(x, y0))),
                                             nullptr));
    const Vec2 rest = _boxShadow->getPosition();
    // The shadow starts 100 lower, waits out the 0.3 second fall, then rises back to its rest
    // position while fading in.
    _boxShadow->setPosition(rest - Vec2(0, phoneValue(100)));
    _boxShadow->runAction(Sequence::create(
        DelayTime::create(0.3f),
        Spawn::create(FadeTo::create(0.2f, 255), MoveTo::create(0.2f, rest), nullptr), nullptr));
    GameSound::getInstance()->playEffect(kSoundMysteryBoxDown);
    // 0.6 seconds matches the whole drop, so the waiting loop starts once the box has settled.
    runAfter(this, 0.6f, [this] { afterDrop(); });
}

void MysteryBoxLayer::afterDrop() {
    // The last argument is the loop flag: "Waiting" repeats, while "Open" and "Opened" play once.
    _boxArmature->getAnimation()->play("Waiting", -1, 1);
    showOpenButton();
    if (_claimButton) _claimButton->setVisible(false);
}

void MysteryBoxLayer::showOpenButton() {
    // Created once and reused on later calls.
    if (!_openButton)
        _openButton = createButton("MysteryBoxLayer/open", menu_selector(MysteryBoxLayer::openButtonAction));
    if (_openButton) _openButton->runAction(FadeTo::create(0.2f, 255));
}

void MysteryBoxLayer::openButtonAction(Ref*) {
    // Re-enabled at the end of afterOpen, once the claim button is up.
    _menu->setEnabled(false);
    EventLog::logEventLabel("LevelGiftBox", "Press_Open");
    openBox();
    DataSource::getInstance()->getGameUser()->setDidGainMysteryBox(true);
}

void MysteryBoxLayer::openBox() {
    // Keeps a second call from granting the rewards twice.
    if (_isOpened) return;
    _isOpened = true;
    _boxArmature->getAnimation()->play("Open", -1, 0);
    grantAndRevealRewards();
    runAfter(this, kOpenedDelay, [this] { afterOpen(); });
}

void MysteryBoxLayer::grantAndRevealRewards() {
    // Grants each card's reward to the wallet, then schedules its flip. A type whose
    // propIdForMysteryBoxReward is 0 grants nothing but is still revealed.
    for (int i = 0; i < static_cast<int>(_products->count()); ++i) {
        auto* product = static_cast<MySteryBoxProduct*>(_products->getObjectAtIndex(i));
        if (product->getType() == kMysteryBoxRewardGold) {
            Wallet::earnGold(kGoldFromMysteryBox, product->getAmount());
        } else if (const int propId = propIdForMysteryBoxReward(product->getType())) {
            Wallet::earnProps(propId, product->getAmount());
        }
        revealProduct(i);
    }
}

void MysteryBoxLayer::revealProduct(int index) {
    auto* product = static_cast<MySteryBoxProduct*>(_products->getObjectAtIndex(index));
    const float side = sideOf(product->getIndex());
    const float top = _panelSize.height - phoneValue(80);
    // Card i starts after 0.13 + 0.84 × i seconds (0.13, 0.97 and 1.81). It grows to 1.2 at the
    // top middle, flips, slides phoneValue(100) × side, pauses, then settles. With side 1, 0 and
    // -1, reward 0 rests at middle − phoneValue(230), reward 1 at middle and reward 2 at middle +
    // phoneValue(230).
    product->runAction(Sequence::create(
        DelayTime::create(0.13f + 0.84f * static_cast<float>(index)),
        CallFunc::create([] { GameSound::getInstance()->playEffect(kSoundMysteryBoxRewards); }),
        Spawn::create(ScaleTo::create(0.2f, 1.2f), MoveTo::create(0.2f, Vec2(_panelSize.width / 2, top)),
                      nullptr),
        CallFunc::create([product] { product->reveal(); }),
        MoveBy::create(0.15f, Vec2(phoneValue(100) * side, 0)), DelayTime::create(0.25f),
        Spawn::create(ScaleTo::create(0.08f, 1.0f),
                      MoveTo::create(0.08f, Vec2(_panelSize.width / 2 - phoneValue(230) * side, top)),
                      nullptr),
        nullptr));
}

void MysteryBoxLayer::afterOpen() {
    _boxArmature->getAnimation()->play("Opened", -1, 0);
    // The claim button appears at 0.2 seconds and the bar slides in at 0.4 seconds; only then does
    // the menu take taps again.
    runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([this] { showClaimButton(); }),
                               DelayTime::create(0.2f), CallFunc::create([this] { slideInDetailBar(); }),
                               CallFunc::create([this] { _menu->setEnabled(true); }), nullptr));
}

void MysteryBoxLayer::showClaimButton() {
    if (!_claimButton) {
        _claimButton =
            createButton("MysteryBoxLayer/claim", menu_selector(MysteryBoxLayer::claimButtonAction));
    }
    if (_openButton) {
        // Disabled first, so the fading button cannot fire while it is still visible.
        _openButton->setEnabled(false);
        _openButton->runAction(Sequence::create(FadeTo::create(0.2f, 0), Hide::create(), nullptr));
    }
    if (_claimButton) {
        _claimButton->setVisible(true);
        _claimButton->runAction(FadeTo::create(0.2f, 255));
    }
}

void MysteryBoxLayer::slideInDetailBar() {
    const Vec2 rest = _detailBar->getPosition();
    const float h = Director::getInstance()->getWinSize().height;
    const float barHeight = _detailBar->getContentSize().height;
    // The bar jumps to one bar height above the window's top, converted into panel space, then
    // eases back to where it rests.
    _detailBar->setPosition(_panel->convertToNodeSpace(Vec2(_panelSize.width / 2, h + barHeight)));
    _detailBar->setOpacity(255);
    _detailBar->runAction(EaseBackOut::create(MoveTo::create(0.3f, rest)));
}

void MysteryBoxLayer::claimButtonAction(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton);
    // Stays disabled from here on; the dialog closes by itself.
    _menu->setEnabled(false);
    EventLog::logEventLabel("LevelGiftBox", "Press_Claim");
    flyRewardsToDetails();
}

void MysteryBoxLayer::flyRewardsToDetails() {
    int flown = 0;
    for (int k = 0; k < kRewardCount; ++k) {
        // A reward whose counter failed to create gets no flight.
        if (!_detailBar->getChildByTag(k)) continue;
        const float flight = flyReward(k);
        // The count updates when the picture lands, using the flight time that flyReward returns.
        runAfter(this, flight, [this, k] {
            if (auto* counter = dynamic_cast<DetailNode*>(_detailBar->getChildByTag(k)))
                counter->refreshCount();
        });
        ++flown;
    }
    // With three rewards, hideProducts runs after 1.6 seconds; the last picture lands at 0.9
    // seconds.
    runAfter(this, 0.2f * static_cast<float>(flown) + 1.0f, [this] { hideProducts(); });
}

float MysteryBoxLayer::flyReward(int index) {
    Node* counter = _detailBar->getChildByTag(index);
    // The target is the counter's left edge, since its anchor is centred. It is taken from bar
    // space to world space to panel space.
    const Vec2 icon(counter->getPositionX() - counter->getContentSize().width / 2, counter->getPositionY());
    const Vec2 target = _panel->convertToNodeSpace(_detailBar->convertToWorldSpace(icon));
    // Starts at the card's resting spot, using the same side formula as revealProduct.
    const Vec2 start(_panelSize.width / 2 - phoneValue(230) * sideOf(index),
                     _panelSize.height - phoneValue(60));
    auto* product = index < static_cast<int>(_products->count())
                        ? static_cast<MySteryBoxProduct*>(_products->getObjectAtIndex(index))
                        : nullptr;
    // Without a card at that index, the gold picture flies.
    const int type = product ? product->getType() : kMysteryBoxRewardGold;
    const bool gold = type == kMysteryBoxRewardGold;
    const float delay = 0.2f * static_cast<float>(index);
    Sprite* picture = Sprite::createWithSpriteFrameName(cardImageForMysteryBoxReward(type));
    if (picture) {
        picture->setScale(0);
        picture->setOpacity(5);
        picture->setPosition(start);
        _panel->addChild(picture, 10);
        ccBezierConfig path;
        path.endPosition = target;
        // Both control points sit at the target's height, a quarter of the way in from each end.
        // For start x 100 and target x 500, they lie at x 200 and 400.
        path.controlPoint_1 = Vec2(start.x + (target.x - start.x) / 4, target.y);
        path.controlPoint_2 = Vec2(target.x - (target.x - start.x) / 4, target.y);
        picture->runAction(Sequence::create(
            DelayTime::create(delay),
            Spawn::create(FadeTo::create(0.2f, 255), ScaleTo::create(0.2f, gold ? 1.0f : 0.6f), nullptr),
            DelayTime::create(0),
            Spawn::create(BezierTo::create(0.3f, path), ScaleTo::create(0.3f, gold ? 0.5f : 0.45f), nullptr),
            RemoveSelf::create(), nullptr));
    }
    // The start delay plus 0.2 seconds of fade-in plus 0.3 seconds of flight. Index 2 gives 0.9.
    return delay + 0.2f + 0.3f;
}

void MysteryBoxLayer::hideProducts() {
    const int count = static_cast<int>(_products->count());
    for (int k = 0; k < count; ++k) {
        auto* product = static_cast<Node*>(_products->getObjectAtIndex(k));
        // Cards shrink and fade one after another, 0.1 seconds apart.
        product->runAction(Sequence::create(
            DelayTime::create(0.1f * static_cast<float>(k)),
            Spawn::create(ScaleTo::create(0.15f, 0), FadeTo::create(0.15f, 0), nullptr), nullptr));
    }
    // With three cards this comes at 0.3 seconds, while the last card is still shrinking.
    runAfter(this, 0.1f * static_cast<float>(count), [this] { hideDecorations(); });
}

void MysteryBoxLayer::hideDecorations() {
    // The four decorations shrink and fade together over 0.15 seconds.
    for (Node* node : std::initializer_list<Node*>{_boxArmature, _yellowLight, _boxShadow, _circleLight})
        node->runAction(Spawn::create(ScaleTo::create(0.15f, 0), FadeTo::create(0.15f, 0), nullptr));
    _detailBar->runAction(Spawn::create(FadeOut::create(0.15f), ScaleTo::create(0.15f, 0), nullptr));
    // Dismisses once the 0.15 second shrink is over.
    runAfter(this, 0.15f, [this] { dismiss(); });
}

void MysteryBoxLayer::dismiss() {
    // Ignored while the frame is showing or already dismissing, so the steps below run once.
    if (!_frame.beginDismiss()) return;
    // The box's rewards have been shown; the screen beneath also looks at its offer again.
    Wallet::announceReward();
    __NotificationCenter::getInstance()->postNotification(kNotificationCheckMysteryBox);
    _menu->setEnabled(false);
    if (_claimButton)
        _claimButton->runAction(Spawn::create(FadeOut::create(0.2f), ScaleTo::create(0.2f, 0), nullptr));
    _background->runAction(Sequence::create(DelayTime::create(0.4f), FadeTo::create(0.2f, 0), nullptr));
    runAfter(this, 0.4f, [this] { removeSelf(); });
}

void MysteryBoxLayer::removeSelf() {
    // Unloads exactly what initWithSource and the frame sprites loaded, by the same keys.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kMysteryBoxSheet);
    TextureCache* textures = Director::getInstance()->getTextureCache();
    textures->removeTextureForKey("MainMenu/MysteryBoxLayerBG.pvr.ccz");
    textures->removeTextureForKey("MainMenu/MysteryBoxLayer.pvr.ccz");
    GameAnimationHelper::getInstance()->unloadArmature(kMysteryBoxArmature);
    // The frame is ended while the layer is still attached. Removal comes last because
    // removeFromParentAndCleanup stops its actions and can free the layer.
    _frame.endDismiss();
    removeFromParentAndCleanup(true);
}
