/*
 * Builds and animates the stage-clear dialog. create loads the dialog's sprite sheet,
 * initWithValues lays out a content node the size of the scaled background, and addPanelParts
 * places the score, stage and target labels with a next button that starts hidden. show picks one
 * of two entrances from the player's new-best flag and then clears that flag. Both entrances end
 * in showNextButton, whose finished entrance calls didShow to enable the menu; the menu stays
 * disabled from show until then, and onNext disables it again before dismissing and telling the
 * delegate.
 */
#include "dialogs/success/GameSuccessLayer.h"

#include "dialogs/widgets/ScoreLabel.h"
#include "game/actions/RunAfter.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "spine/spine-cocos2dx.h"

USING_NS_CC;

namespace {

constexpr const char* kSuccessSheet = "Game/GameSuccessLayer.plist";
constexpr const char* kSuccessTexture = "Game/GameSuccessLayer.pvr.ccz";
constexpr const char* kBackground = "Game/GameSuccessLayerBG.webp";
constexpr int kCupEffect = 2;
constexpr int kFlowerEffect = 3;
constexpr int kLightEffect = 4;
constexpr float kNextIdleOrder = 15;
// Scores of six digits and more are drawn smaller to fit the panel.
constexpr int kLargestFullSizeScore = 99999;
constexpr float kLongNumberScale = 0.8f;

// Turns a distance measured down from the top of the art into a y in the node's own space; for a
// node 800 high where phoneValue(143) is 143, the result is 657.
float ownY(const Node* node, float fromTopInArt) {
    return node->getContentSize().height - phoneValue(fromTopInArt);
}

// Anchor and position are set before adding, so the child appears at its final place.
void placeOn(Node* parent, Node* node, const Vec2& anchor, const Vec2& at, int z = 0) {
    node->setAnchorPoint(anchor);
    node->setPosition(at);
    parent->addChild(node, z);
}

} // namespace

// The sheet is added before the layer is built because addPanelParts takes its frames from it; the
// destructor removes it again.
GameSuccessLayer* GameSuccessLayer::create(int score, int stage, int targetScore) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSuccessSheet);
    return createAutoreleased<GameSuccessLayer>(&GameSuccessLayer::initWithValues, score, stage, targetScore);
}

// Runs when the last reference is released, not on onExit, so the sheet and textures stay loaded
// for as long as the layer exists.
GameSuccessLayer::~GameSuccessLayer() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSuccessSheet);
    TextureCache* textures = Director::getInstance()->getTextureCache();
    textures->removeTextureForKey(kSuccessTexture);
    textures->removeTextureForKey(kBackground);
}

bool GameSuccessLayer::initWithValues(int score, int stage, int targetScore) {
    if (!Layer::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    _score = score;

    const Size window = Director::getInstance()->getWinSize();
    _frame.addMask(this);

    _content = Node::create();
    _background = Sprite::create(kBackground);
    // Without the picture an empty sprite keeps init going; the content size then comes out zero,
    // and every panel part is placed against that.
    if (!_background) {
        CCLOGERROR("stage-clear dialog: no background picture");
        _background = Sprite::create();
    }
    _background->setScale(quoveras::QVResolutionHelper::getCurrentScale());
    placeOn(_content, _background, Vec2::ZERO, Vec2::ZERO);
    // _content itself stays unscaled, so its size is the background's size times its scale, and
    // every position in addPanelParts is measured against this value.
    _contentSizeValue = Size(_background->getContentSize().width * _background->getScaleX(),
                             _background->getContentSize().height * _background->getScaleY());
    _content->setContentSize(_contentSizeValue);
    _content->setCascadeOpacityEnabled(true);
    // At 0.54 of the window height the panel sits slightly above the middle.
    placeOn(this, _content, Vec2(0.5f, 0.5f), Vec2(window.width * 0.5f, window.height * 0.54f), 1);

    addPanelParts(stage, targetScore);

    ModalFrame::swallowTouches(this);
    return true;
}

void GameSuccessLayer::addPanelParts(int stage, int targetScore) {
    const Vec2 centre(0.5f, 0.5f);
    const Vec2 rightEdge(1.0f, 0.5f);
    const float w = _contentSizeValue.width;
    // Numbers are centred 239 art units in from the right edge, while the titles end at 287 art
    // units from the left.
    const float numbersX = w - phoneValue(239);
    const float titlesX = phoneValue(287);
    // The score alone decides the scale of both the score and the target digits: 123456 gives 0.8,
    // and 99999 keeps 1.0.
    const float numberScale = _score > kLargestFullSizeScore ? kLongNumberScale : 1.0f;

    placeOn(_content, languageSprite("GameSuccessLayer/score"), centre, Vec2(w / 2, ownY(_content, 143)));
    // The label starts at 0; countUp later sets the real score and starts the count.
    _scoreLabel = ScoreLabel::create(0, "GameSuccessLayer/NewNum/", kSuccessTexture);
    _scoreLabel->setSpacing(-2, 1.0f);
    _scoreLabel->setSnapToTarget(true);
    _scoreLabel->setCountSpeed(11);
    _scoreLabel->setScale(numberScale);
    placeOn(_content, _scoreLabel, centre, Vec2(w / 2, ownY(_content, 273)));

    placeOn(_content, languageSprite("GameSuccessLayer/next"), rightEdge, Vec2(titlesX, ownY(_content, 442)));
    auto* stageLabel = quoveras::QVLabelSpriteFrame::create(std::to_string(stage).c_str(),
                                                            "GameSuccessLayer/stageNum/", kSuccessTexture);
    stageLabel->setSpacing(-2, 1.0f);
    placeOn(_content, stageLabel, centre, Vec2(numbersX, ownY(_content, 442)));

    placeOn(_content, languageSprite("GameSuccessLayer/target"), rightEdge,
            Vec2(titlesX, ownY(_content, 528)));
    auto* targetLabel = quoveras::QVLabelSpriteFrame::create(std::to_string(targetScore).c_str(),
                                                             "GameSuccessLayer/targetNum/", kSuccessTexture);
    targetLabel->setSpacing(-1, 1.0f);
    targetLabel->setScale(numberScale);
    placeOn(_content, targetLabel, centre, Vec2(numbersX, ownY(_content, 528)));

    _menu = Menu::create();
    _menu->setPosition(Vec2::ZERO);
    _content->addChild(_menu, 2);
    _nextButton = MenuItemNormalSprite::create(frameSprite("GameSuccessLayer/nextBtn.png"), this,
                                               menu_selector(GameSuccessLayer::onNext), 0);
    _nextButton->setCascadeOpacityEnabled(true);
    // The button starts at scale 0 and appears only through showNextButton.
    _nextButton->setScale(0.0f);
    placeOn(_menu, _nextButton, centre, Vec2(w / 2, ownY(_content, 754)));
}

// Every touch is accepted, so nothing under the dialog receives it.
bool GameSuccessLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void GameSuccessLayer::onExit() {
    // Stops the count so it does not go on once the layer has left the scene.
    _scoreLabel->stopCounting();
    Layer::onExit();
}

void GameSuccessLayer::disableMenu() {
    _menu->setEnabled(false);
}

void GameSuccessLayer::enableMenu() {
    _menu->setEnabled(true);
}

void GameSuccessLayer::show(Node* parent, int zOrder) {
    // Nothing is added when the parent is null or the frame refuses to begin showing.
    if (!parent || !_frame.beginShow()) return;
    disableMenu();
    QVGameUser* player = DataSource::getInstance()->getGameUser();
    const bool newBest = player->isNewHighScore();
    const Size window = Director::getInstance()->getWinSize();
    // The anchor was set to the centre in init, so this centres the layer in the window.
    setPosition(Vec2(window.width / 2, window.height / 2));
    parent->addChild(this, zOrder);
    newBest ? showNewBest() : showPlain();
    // The flag is cleared only after the entrance has been chosen, so a later dialog does not
    // replay the cup.
    player->setNewHighScore(false);
}

// The panel bounces in, flowers burst, and the score counts up.
void GameSuccessLayer::showPlain() {
    // The mask fades to 150 over 0.5 s, while the panel's bounce takes 1.1 s (0.3 + 4 × 0.2).
    // Flowers start at 0.42 s, and the count and the button start at 0.70 s, while the bounce is
    // still running.
    _frame.mask()->setOpacity(0);
    _frame.fadeMask(kMaskOpacity, 0.5f);
    _content->setScale(0.0f);
    _content->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.3f, 1.15f)),
                                         ScaleTo::create(0.2f, 0.92f), ScaleTo::create(0.2f, 1.05f),
                                         ScaleTo::create(0.2f, 0.98f), ScaleTo::create(0.2f, 1.0f), nullptr));
    runAction(Sequence::create(DelayTime::create(0.42f), CallFunc::create([this] { playFlower(); }),
                               DelayTime::create(0.28f), CallFunc::create([this] { countUp(); }),
                               CallFunc::create([this] { showNextButton(); }), nullptr));
}

// The cup plays first and the panel fades in under it; the crown's landing starts the count.
void GameSuccessLayer::showNewBest() {
    // This entrance never calls countUp itself. The crown's landing does that about 1.9 s after
    // show: 1.2 s in playCup plus the crown's 0.1 + 0.2 + 0.1 + 0.3 s. The panel is fully visible
    // at 1.912 s, the flowers come at 1.837 s and the button at 2.112 s.
    _frame.mask()->setOpacity(0);
    _frame.fadeMask(kMaskOpacity, 0.2f);
    playCup();
    _content->setOpacity(0);
    _content->runAction(Sequence::create(DelayTime::create(1.612f), FadeTo::create(0.3f, 255), nullptr));
    runAction(Sequence::create(DelayTime::create(1.83744f), CallFunc::create([this] { playFlower(); }),
                               DelayTime::create(0.27456f), CallFunc::create([this] { showNextButton(); }),
                               nullptr));
}

void GameSuccessLayer::playCup() {
    const Size window = Director::getInstance()->getWinSize();
    // The cup is added only when the helper builds one; the sound and the crown's flight run
    // either way.
    if (spine::SkeletonAnimation* cup =
            GameAnimationHelper::getInstance()->createSkeletonAnimation(kCupEffect)) {
        cup->setPosition(Vec2(window.width / 2, window.height / 2));
        cup->setAnimation(0, "active", false);
        addChild(cup, 2);
    }
    GameSound::getInstance()->playEffect(kSoundCupShow);
    runAfter(this, 1.2f, [this] { flyCrown(); });
}

void GameSuccessLayer::flyCrown() {
    // Any earlier crown is removed, so a repeated call leaves just one.
    if (_crown) _crown->removeFromParent();
    const Size window = Director::getInstance()->getWinSize();
    _crown = frameSprite("GameSuccessLayer/Crown.png");
    _crown->setCascadeOpacityEnabled(true);
    _crown->setPosition(Vec2(window.width / 2, window.height / 2 + phoneValue(201)));
    _crown->setScale(1.08f);
    addChild(_crown, 2);

    // The crown's landing point lies 9 art units below the panel's top. It is converted through
    // world space because the crown is a child of this layer, while the point lies in _content's
    // space.
    const Vec2 target = convertToNodeSpace(
        _content->convertToWorldSpace(Vec2(_contentSizeValue.width / 2, ownY(_content, 9))));
    const Vec2 lifted(target.x, target.y + phoneValue(100));
    // The crown rises 100 art units and grows to three times its size, drops back onto the target
    // at normal size, calls crownLanded at the moment of impact, then wobbles until it settles.
    _crown->runAction(Sequence::create(
        DelayTime::create(0.1f),
        EaseSineOut::create(
            Spawn::create(MoveTo::create(0.2f, lifted), ScaleTo::create(0.2f, 3.0f), nullptr)),
        DelayTime::create(0.1f),
        EaseSineIn::create(Spawn::create(MoveTo::create(0.3f, target), ScaleTo::create(0.3f, 1.0f), nullptr)),
        CallFunc::create([this] { crownLanded(); }), ScaleTo::create(0.1f, 0.95f),
        ScaleTo::create(0.15f, 1.05f), ScaleTo::create(0.15f, 0.97f), ScaleTo::create(0.15f, 1.02f),
        ScaleTo::create(0.15f, 1.0f), nullptr));
}

void GameSuccessLayer::crownLanded() {
    // The count starts before the light, so it runs even when no light animation can be built.
    countUp();
    spine::SkeletonAnimation* light =
        GameAnimationHelper::getInstance()->createSkeletonAnimation(kLightEffect);
    if (!light) return;
    light->setPosition(Vec2(_contentSizeValue.width / 2, ownY(_content, 39)));
    light->setScale(0.0f);
    light->setAnimation(0, "BonusLight", true);
    // At z -1 the looping light stays behind the panel's other children, and unlike the flowers it
    // is never removed.
    _content->addChild(light, -1);
    light->runAction(ScaleTo::create(0.3f, 0.55f));
}

void GameSuccessLayer::playFlower() {
    spine::SkeletonAnimation* flower =
        GameAnimationHelper::getInstance()->createSkeletonAnimation(kFlowerEffect);
    if (!flower) return;
    const Size window = Director::getInstance()->getWinSize();
    flower->setAnchorPoint(Vec2(0.5f, 0.5f));
    flower->setPosition(Vec2(window.width * 0.5f, window.height * 0.4f));
    flower->setAnimation(0, "active", false);
    addChild(flower, 2);
    // The flower burst removes itself after 2.5 s.
    flower->runAction(Sequence::create(DelayTime::create(2.5f), RemoveSelf::create(), nullptr));
}

void GameSuccessLayer::countUp() {
    // Counts up from the 0 given in addPanelParts to the stored score.
    _scoreLabel->setValue(_score, true);
    _scoreLabel->startCounting();
    GameSound::getInstance()->playEffect(kSoundGameSuccess);
}

void GameSuccessLayer::showNextButton() {
    _nextButton->setOpacity(0);
    // didShow runs only after the entrance has finished, which keeps the button disabled while it
    // grows in.
    _frame.runEntrance(
        _nextButton,
        Sequence::create(Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.2f, 1.1f), nullptr),
                         ScaleTo::create(0.15f, 1.0f), nullptr),
        [this] { didShow(); });
}

void GameSuccessLayer::didShow() {
    enableMenu();
    _nextButton->startIdleAnimation(kNextIdleOrder);
}

void GameSuccessLayer::onNext(Ref*) {
    GameSound::getInstance()->playEffect(kSoundButton);
    // Disabling first keeps a second tap from calling the delegate twice. The dialog does not
    // remove itself, and a null delegate is skipped.
    disableMenu();
    _frame.beginDismiss();
    if (_delegate) _delegate->alertLayerGotoNextGameAction();
}
