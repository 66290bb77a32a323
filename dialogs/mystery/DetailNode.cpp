/*
 * Draws one counter of the mystery box's bar: a backing bar, the reward's icon on the left edge,
 * and the player's count in the gold number font. The count is read once at creation and again
 * only in refreshCount. Both calls set the count and the shown count together.
 */
#include "dialogs/mystery/DetailNode.h"

#include "dialogs/mystery/MysteryBoxReward.h"
#include "game/layout/PhoneValue.h"
#include "game/layout/SharedSheets.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"

USING_NS_CC;

DetailNode* DetailNode::create(int type) {
    return createAutoreleased<DetailNode>(&DetailNode::initWithType, type);
}

bool DetailNode::initWithType(int type) {
    if (!Node::init()) return false;
    _type = type;
    setContentSize(Size(phoneValue(169), phoneValue(70)));
    setCascadeOpacityEnabled(true);
    const Size size = getContentSize();

    if (Sprite* bar = Sprite::createWithSpriteFrameName("CommonResource/goldBG.png")) {
        bar->setPosition(size.width / 2, size.height / 2);
        addChild(bar, 0);
    }
    if (Sprite* icon = Sprite::createWithSpriteFrameName(counterImageForMysteryBoxReward(type))) {
        icon->setCascadeOpacityEnabled(true);
        // The icon is centred on x 0, so half of it hangs past the node's left edge.
        icon->setPosition(0, size.height / 2 + phoneValue(4));
        _iconWidth = icon->getContentSize().width;
        addChild(icon, 1);
    }
    _count = currentCount();
    _shownCount = _count;
    _countLabel = quoveras::QVLabelSpriteFrame::create(
        std::to_string(_count).c_str(), "CommonResource/number/goldNum", sheets::kCommon.texture);
    if (_countLabel) {
        _countLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        _countLabel->setPosition(size.width / 2 + phoneValue(5), size.height / 2 + phoneValue(4));
        addChild(_countLabel, 1);
    }
    return true;
}

void DetailNode::refreshCount() {
    _count = currentCount();
    _shownCount = _count;
    if (!_countLabel) return;
    _countLabel->setString(std::to_string(_count).c_str());
    _countLabel->runAction(
        Sequence::create(ScaleTo::create(0.1f, 1.3f), ScaleTo::create(0.05f, 1.0f), nullptr));
}

int DetailNode::currentCount() const {
    QVGameUser* user = DataSource::getInstance()->getGameUser();
    const int propId = propIdForMysteryBoxReward(_type);
    // A reward with no prop id (0) counts the player's gold.
    return propId ? user->getPropCount(propId) : user->getGold();
}
