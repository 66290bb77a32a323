/*
 * Builds one row of the history screen from a game record. The row takes the background's size
 * first; then addRank, addStageBadge, addScore and addActionButton add their parts, each placed
 * from that size. A null record stops after the background. The index picks the look: cups and a
 * red stage badge for the first kRankCups rows, digits and a plain badge after them. showsContinue
 * picks the button's face: the "continue" text, or the game-over reward with a coin. The pressed
 * face is built the same way and then tinted.
 */
#include "dialogs/widgets/RecordCellNode.h"

#include <string>

#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/model/QVGameData.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

// The pressed face is darkened to half on each colour channel.
const Color3B kPressedTint(128, 128, 128);

// Where the "continue" text sits on the button, by language: its letters differ in height.
Vec2 continueTextOffset() {
    switch (quoveras::getCurrentLanguageCode()) {
    case quoveras::kLanguageZh:
    case quoveras::kLanguageZht:
        // These offsets are raw values; createButtonLook passes them through phoneValue.
        return Vec2(0, 5);
    case quoveras::kLanguageVi:
        return Vec2(2, 4);
    case quoveras::kLanguageTh:
        return Vec2(3, 9);
    default:
        return Vec2(0, 4);
    }
}

} // namespace

RecordCellNode* RecordCellNode::create(QVGameData* record, int index, Ref* target, SEL_MenuHandler selector,
                                       bool inGuide) {
    return createAutoreleased<RecordCellNode>(&RecordCellNode::initWithRecord, record, index, target,
                                              selector, inGuide);
}

bool RecordCellNode::initWithRecord(QVGameData* record, int index, Ref* target, SEL_MenuHandler selector,
                                    bool inGuide) {
    if (!Node::init()) return false;
    _record = record;
    _index = index;
    _inGuide = inGuide;
    Sprite* background = MenuParts::frameSprite("HistoryRecordLayer/cellBG.png");
    // Every later position is measured against this content size, so it has to be set before the
    // parts are added.
    setContentSize(background->getContentSize());
    background->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(background, 0);
    // The adders below read _record without checking it, so an empty row must stop here.
    if (!_record) return true;
    addRank();
    addStageBadge();
    addScore();
    addActionButton(target, selector);
    return true;
}

void RecordCellNode::setMenu(Menu* menu) {
    _menu = menu;
}

void RecordCellNode::setScoreLabel(QVLabelSpriteFrame* label) {
    _scoreLabel = label;
}

bool RecordCellNode::showsContinue() const {
    return !_record || !_record->isGameOver() || _inGuide;
}

void RecordCellNode::addRank() {
    const Size cell = getContentSize();
    // The index is zero-based: rows 0 to 2 get cup1 to cup3, and row 3 shows the digits "4".
    if (_index >= kRankCups) {
        _rankLabel = QVLabelSpriteFrame::create(std::to_string(_index + 1).c_str(),
                                                "HistoryRecordLayer/number/L", sheets::kHistory.texture);
        _rankLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _rankLabel->setPosition(Vec2(phoneValue(70), cell.height / 2));
        addChild(_rankLabel, 1);
        return;
    }
    const std::string cup = "HistoryRecordLayer/cup" + std::to_string(_index + 1) + ".png";
    _cupSprite = MenuParts::frameSprite(cup.c_str());
    // The cup sits phoneValue(4) lower than the digits would.
    _cupSprite->setPosition(Vec2(phoneValue(70), cell.height / 2 - phoneValue(4)));
    addChild(_cupSprite, 2);
}

void RecordCellNode::addStageBadge() {
    const Size cell = getContentSize();
    // Uses the same cut-off as addRank, so cup rows and red badges always match.
    const bool topRank = _index < kRankCups;
    _levelBadge = MenuParts::frameSprite(topRank ? "HistoryRecordLayer/levelBG_Red.png"
                                                 : "HistoryRecordLayer/levelBG.png");
    _levelBadge->setPosition(Vec2(phoneValue(249), cell.height - phoneValue(38)));
    addChild(_levelBadge, 2);

    Sprite* title = MenuParts::languageSprite("HistoryRecordLayer/level");
    auto* stage = QVLabelSpriteFrame::create(std::to_string(_record->getStage()).c_str(),
                                             "HistoryRecordLayer/number/", sheets::kHistory.texture);
    const float gap = phoneValue(18);
    const Size titleSize = title->getContentSize();
    const Size stageSize = stage->getContentSize();
    auto* content = Node::create();
    // A holder as wide as the title, the gap and the number together, and as tall as the taller of
    // the two, lets the pair be centred on the badge as one piece.
    content->setContentSize(
        Size(titleSize.width + gap + stageSize.width, std::max(titleSize.height, stageSize.height)));
    const float middle = content->getContentSize().height / 2;
    // Both parts hang from the holder's vertical middle, so a shorter part is centred against the
    // taller one.
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(Vec2(0, middle));
    content->addChild(title, 1);
    stage->setAnchorPoint(Vec2(0, 0.5f));
    stage->setPosition(Vec2(titleSize.width + gap, middle));
    content->addChild(stage, 1);

    const bool chinese = MenuParts::isChinese();
    // A raw lift that depends on the badge and the language. A Chinese top row rises by 3; an
    // English lower row does not move.
    const float dy = topRank ? (chinese ? 3.0f : 2.0f) : (chinese ? -1.6f : 0.0f);
    const Size badge = _levelBadge->getContentSize();
    content->setAnchorPoint(Vec2(0.5f, 0.5f));
    content->setPosition(Vec2(badge.width / 2, badge.height / 2 + phoneValue(dy)));
    _levelBadge->addChild(content, 1);
}

void RecordCellNode::addScore() {
    // The score shows with thousands separators. Its right anchor at phoneValue(341) makes longer
    // scores grow to the left.
    setScoreLabel(QVLabelSpriteFrame::create(QVLabelSpriteFrame::formatWithCommas(_record->getScore()),
                                             "PriceNumber/p", sheets::kPriceDigits.texture));
    _scoreLabel->setSpacing(phoneValue(-3), 1);
    _scoreLabel->setAnchorPoint(Vec2(1, 0.5f));
    _scoreLabel->setPosition(Vec2(phoneValue(341), getContentSize().height - phoneValue(95)));
    addChild(_scoreLabel, 2);
}

void RecordCellNode::addActionButton(Ref* target, SEL_MenuHandler selector) {
    setMenu(Menu::create());
    // The menu sits at the row's origin, so the button's position below is in the row's own
    // coordinates.
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, 2);
    _actionButton =
        QVMenuItemSprite::create(createButtonLook(false), createButtonLook(true), target, selector, false);
    // The tag carries the row index, so one shared selector can tell which row was tapped.
    _actionButton->setTag(_index);
    _actionButton->setPosition(
        Vec2(getContentSize().width - phoneValue(131), getContentSize().height / 2 - phoneValue(4)));
    _menu->addChild(_actionButton);
}

Sprite* RecordCellNode::createButtonLook(bool pressed) const {
    Sprite* button = MenuParts::frameSprite("HistoryRecordLayer/replayBtn.png");
    const Size size = button->getContentSize();
    // Rows without a record, with an unfinished game or shown in the guide offer "continue"; a
    // finished game shows the challenge cost.
    if (showsContinue()) {
        Sprite* text = MenuParts::languageSprite("HistoryRecordLayer/continue");
        auto* holder = Node::create();
        // The holder has the text's size and a middle anchor, so its position is where the text's
        // centre lands; the language offset is added to that.
        holder->setContentSize(text->getContentSize());
        holder->setAnchorPoint(Vec2(0.5f, 0.5f));
        text->setPosition(Vec2(text->getContentSize().width / 2, text->getContentSize().height / 2));
        holder->addChild(text);
        const Vec2 offset = continueTextOffset();
        holder->setPosition(
            Vec2(size.width / 2 + phoneValue(offset.x), size.height / 2 + phoneValue(offset.y)));
        button->addChild(holder, 1);
    } else {
        const int cost = _record ? _record->getGameOverReward() : 0;
        auto* digits = QVLabelSpriteFrame::create(std::to_string(cost).c_str(), "PriceNumber/p",
                                                  sheets::kPriceDigits.texture);
        digits->setSpacing(phoneValue(-5), 1);
        digits->setAnchorPoint(Vec2(0.5f, 0.5f));
        digits->setScale(1.2f);
        // The reward digits sit left of centre and the small coin to their right, both lifted
        // slightly above the middle.
        digits->setPosition(Vec2(phoneValue(86), size.height / 2 + phoneValue(4)));
        button->addChild(digits, 1);
        Sprite* coin = MenuParts::frameSprite("CommonResource/goldSM.png");
        coin->setPosition(Vec2(phoneValue(178), size.height / 2 + phoneValue(8)));
        button->addChild(coin, 1);
    }
    // Both faces are built the same way; only the pressed one is then tinted, down to every child.
    if (pressed) MenuParts::tintTree(button, kPressedTint);
    return button;
}
