/*
 * Builds and updates the play screen's top bar: a high-score row, a stage-and-target row, the
 * score plate and the gold button, all placed from the bar's top edge. QVGameData supplies stage,
 * target and score, and the user record supplies the stored best and gold. The score label reports
 * each value it shows, and that lifts the shown best, never above the stored best or the shown
 * score. Other values change only when their refresh method is called, and the gold button reports
 * to the delegate.
 */
#include "screens/bars/TopInfoLayer.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>

#include "dialogs/widgets/GoldDisplay.h"
#include "dialogs/widgets/ScoreLabel.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/ScreenGoldBars.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/bars/TopInfoLayerDelegate.h"
#include "screens/bars/TopInfoLayerLayout.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;
using namespace top_info_layout;

namespace {

constexpr const char* kSmallDigits = "ScoreNumber/highS";

QVLabelSpriteFrame* numberLabel(int value, const char* frames, const char* texture) {
    QVLabelSpriteFrame* label = QVLabelSpriteFrame::create(std::to_string(value).c_str(), frames, texture);
    return label;
}

// A row of small digits after its caption, on a number strip.
QVLabelSpriteFrame* addRowNumber(Node* row, Sprite* caption, int value, float gap) {
    // Returns null if the label cannot be made, leaving a caption-only row. The digits go gap
    // points right of the caption's right edge, on the caption's y.
    QVLabelSpriteFrame* label = numberLabel(value, kSmallDigits, sheets::kScoreDigits.texture);
    if (!label) return nullptr;
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(caption->getBoundingBox().getMaxX() + gap, caption->getPositionY()));
    label->setScale(digitScale());
    row->addChild(label);
    return label;
}

Sprite* addRowCaption(Node* row, const char* frame, float x, float dy) {
    Sprite* caption = frameSprite(frame);
    caption->setAnchorPoint(Vec2(0, 0.5f));
    // Left edge at x, centred on the strip's height and moved by dy.
    caption->setPosition(Vec2(x, row->getContentSize().height / 2 + dy));
    row->addChild(caption);
    return caption;
}

void setNumber(QVLabelSpriteFrame* label, int value) {
    // A null label is skipped, so refreshes still work when a label was never made.
    if (label) label->setString(std::to_string(value).c_str());
}

} // namespace

TopInfoLayer* TopInfoLayer::create(QVGameData* game) {
    return createAutoreleased<TopInfoLayer>(&TopInfoLayer::initWithGameData, game);
}

bool TopInfoLayer::initWithGameData(QVGameData* game) {
    // The digit sheet is loaded first because the rows' digits come from it. This happens even
    // when init then fails.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheets::kScoreDigits.plist);
    if (!game || !Layer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    _game = game;
    // The bar spans the window's full width and is barHeight() tall.
    setContentSize(Size(Director::getInstance()->getWinSize().width, barHeight()));

    _menu = Menu::create();
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, 1);
    buildHighScoreRow();
    buildStageRow();
    buildScore();
    createGoldButton();
    // The badge appears only if the stage is already cleared when the bar is built.
    if (_game->isStageCleared()) buildStageClearCorner();
    return true;
}

void TopInfoLayer::buildHighScoreRow() {
    Sprite* row = _highScoreRow = frameSprite("Game/TopNumberBG.png");
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setPosition(Vec2(2, getContentSize().height - highScoreRowY()));
    addChild(row, 0);
    Sprite* caption = addRowCaption(row, "GameText/HighScore.png", 4, 0);
    // The shown best and the best to reach start equal, so showBestUpTo changes nothing until
    // refreshHighScore raises _bestToReach.
    _bestShown = _bestToReach = DataSource::getInstance()->getGameUser()->getHighScore();
    _highScoreLabel = addRowNumber(row, caption, _bestShown, 2);
    if (_highScoreLabel) _highScoreLabel->setColor(Color3B(255, 0, 0));
}

void TopInfoLayer::buildStageRow() {
    Sprite* row = _stageRow = frameSprite("Game/TopNumberBG.png");
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setPosition(Vec2(2, getContentSize().height - stageRowY()));
    addChild(row, 0);
    Sprite* stage = addRowCaption(row, "GameText/Stage.png", 6, 0);
    _stageLabel = addRowNumber(row, stage, _game->getStage(), 2);
    // The Thai caption sits lower on its strip.
    const float thaiShift =
        quoveras::getCurrentLanguageCode() == quoveras::kLanguageTh ? phoneValue(6) : 0.0f;
    Sprite* target = addRowCaption(row, "GameText/Target.png", phoneValue(230), thaiShift);
    _targetLabel = addRowNumber(row, target, _game->getCurrentTargetScore(), 4);
    if (_targetLabel) _targetLabel->setColor(Color3B(255, 127, 0));
}

void TopInfoLayer::buildScore() {
    Sprite* plate = frameSprite("Game/ScoreBG.png");
    plate->setAnchorPoint(Vec2(0.5f, 0.5f));
    plate->setPosition(Vec2(getContentSize().width / 2, getContentSize().height - scoreY()));
    addChild(plate, 0);
    _scoreLabel = ScoreLabel::create(_game->getScore(), "ScoreNumber/", sheets::kScoreDigits.texture);
    if (!_scoreLabel) return;
    // Each shown value is recorded and lifts the shown best up to it.
    _scoreLabel->setOnShown([this](int score) {
        _scoreShown = score;
        showBestUpTo(score);
    });
    _scoreLabel->setValue(_game->getScore(), false);
    _scoreLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    _scoreLabel->setPosition(Vec2(plate->getContentSize().width / 2, plate->getContentSize().height / 2));
    plate->addChild(_scoreLabel);
}

void TopInfoLayer::createGoldButton() {
    // createGoldButton can be run again: the old button and its label are dropped before the new
    // ones are built.
    if (_goldButton) _goldButton->removeFromParent();
    _goldButton = nullptr;
    _goldLabel = nullptr;
    Sprite* image = frameSprite("Game/goldButton.png");
    Sprite* plus = frameSprite("CommonResource/goldAdd.png");
    plus->setAnchorPoint(Vec2(0.5f, 0.5f));
    plus->setPosition(Vec2(phoneValue(59), phoneValue(17)));
    image->addChild(plus);
    _goldButton = MenuItemNormalSprite::create(image, this, CC_MENU_SELECTOR(TopInfoLayer::onGoldButton), -1);
    _goldButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Vec2 inset = playGoldButtonInset();
    _goldButton->setPosition(Vec2(getContentSize().width - inset.x, getContentSize().height - inset.y));
    _menu->addChild(_goldButton);

    _goldLabel = GoldDisplay::createDigits(0);
    if (!_goldLabel) return;
    _goldLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size button = _goldButton->getContentSize();
    // The gold digits' centre is 65 from the button's right edge and 34 below its top.
    _goldLabel->setPosition(Vec2(button.width - phoneValue(65), button.height - phoneValue(34)));
    _goldButton->addChild(_goldLabel);
    // The room is worked out from the label's x, the plus sign's right edge and the button's
    // width. showCount uses it to fit the gold digits.
    _goldDigitsRoom =
        GoldDisplay::digitsRoom(_goldLabel->getPositionX(), plus->getBoundingBox().getMaxX(), button.width);
    refreshGold();
}

Vec2 TopInfoLayer::stageClearCorner() const {
    const Vec2 inset = stageClearCornerInset();
    return Vec2(getContentSize().width - inset.x, getContentSize().height - inset.y);
}

// A continued game whose target was reached shows the small badge at once.
void TopInfoLayer::buildStageClearCorner() {
    _stageClearBadge = frameSprite("GameText/StageClear.png");
    _stageClearBadge->setAnchorPoint(Vec2(0.5f, 0.5f));
    _stageClearBadge->setPosition(stageClearCorner());
    _stageClearBadge->setScale(0.3f);
    addChild(_stageClearBadge, 0);
}

Vec2 TopInfoLayer::fromWindow(float x, float y) const {
    return convertToNodeSpace(Vec2(x, y));
}

void TopInfoLayer::refreshScore(bool animated) {
    if (!_scoreLabel) return;
    // Counting is started only for an animated change.
    _scoreLabel->setValue(_game->getScore(), animated);
    if (animated) _scoreLabel->startCounting();
}

void TopInfoLayer::startScoreCounting() {
    if (_scoreLabel) _scoreLabel->startCounting();
}

void TopInfoLayer::stopScoreCounting() {
    if (_scoreLabel) _scoreLabel->stopCounting();
}

// A best the game's score set is reached as the score counts up to it, never ahead of it.
void TopInfoLayer::refreshHighScore() {
    // Reads the stored best but shows it only as far as the score already shown.
    _bestToReach = DataSource::getInstance()->getGameUser()->getHighScore();
    showBestUpTo(_scoreShown);
}

void TopInfoLayer::showBestUpTo(int score) {
    // The shown best never falls. If the shown best is 500, the stored best 800 and the score 650,
    // the result is 650. A later score of 900 gives 800.
    const int best = std::max(_bestShown, std::min(_bestToReach, score));
    // Nothing is redrawn when the value is unchanged.
    if (best == _bestShown) return;
    _bestShown = best;
    setNumber(_highScoreLabel, best);
}

void TopInfoLayer::refreshStage() {
    setNumber(_stageLabel, _game->getStage());
}

void TopInfoLayer::refreshTarget() {
    setNumber(_targetLabel, _game->getCurrentTargetScore());
}

void TopInfoLayer::blinkTarget() {
    // Five blinks within one second.
    if (_targetLabel) _targetLabel->runAction(Blink::create(1.0f, 5));
}

void TopInfoLayer::refreshGold() {
    if (_goldLabel)
        GoldDisplay::showCount(_goldLabel, DataSource::getInstance()->getGameUser()->getGold(),
                               _goldDigitsRoom);
}

Vec2 TopInfoLayer::getScoreWorldPosition() const {
    // Returns the origin when the score label is missing or not attached.
    if (!_scoreLabel || !_scoreLabel->getParent()) return Vec2::ZERO;
    return _scoreLabel->getParent()->convertToWorldSpace(_scoreLabel->getPosition());
}

float TopInfoLayer::getStripsBottomInWorld() const {
    // Takes the lowest world bottom of the attached strips. If none is attached, the float maximum
    // is returned.
    float bottom = std::numeric_limits<float>::max();
    for (const Node* strip : std::initializer_list<const Node*>{_highScoreRow, _stageRow, _goldButton}) {
        if (strip && strip->getParent())
            bottom =
                std::min(bottom, strip->getParent()->convertToWorldSpace(strip->getBoundingBox().origin).y);
    }
    return bottom;
}

void TopInfoLayer::disableButtons() {
    // Disabling the menu stops the gold button and every other item in this menu.
    _menu->setEnabled(false);
}

void TopInfoLayer::enableButtons() {
    _menu->setEnabled(true);
}

void TopInfoLayer::onGoldButton(Ref*) {
    if (_delegate) _delegate->topInfoGoldAction();
}
