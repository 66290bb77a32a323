/*
 * Builds one pickable gift box. An invisible sprite sets the node's size, and an invisible menu
 * button of that size forwards taps to the given target and selector. A looping armature draws the
 * box over the button. During init the box also copies its gold and draw weight from a table row
 * chosen by its index, taking the second weight column when the game user is an old user.
 */
#include "dialogs/gifts/GiftBoxSprite.h"

#include "cocostudio/CocoStudio.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "quoveras/buttons/QVMenuItemSprite.h"

USING_NS_CC;

namespace {

// One row per box position: the gold it pays, its draw weight, and the weight that replaces it for
// old users.
struct BoxReward {
    int gold;
    int weight;
    int oldUserWeight;
};

// By position, left to right. Older players are drawn towards the middle box.
constexpr BoxReward kRewards[] = {{2, 40, 30}, {3, 35, 40}, {4, 25, 30}};

// Gives the button faces a node that draws nothing, so the whole box area reacts to taps.
Node* emptyNode(const Size& size) {
    Node* node = Node::create();
    node->setContentSize(size);
    return node;
}

} // namespace

GiftBoxSprite* GiftBoxSprite::create(Ref* target, SEL_MenuHandler selector, int index) {
    return createAutoreleased<GiftBoxSprite>(&GiftBoxSprite::initWithTarget, target, selector, index);
}

bool GiftBoxSprite::initWithTarget(Ref* target, SEL_MenuHandler selector, int index) {
    if (!Node::init()) return false;
    _index = index;
    setupReward();

    // The picture only gives the box its size; the armature draws the box.
    Sprite* sizer = Sprite::createWithSpriteFrameName("VideoGiftLayer/giftBox.png");
    if (!sizer) return false;
    sizer->setVisible(false);
    sizer->setAnchorPoint(Vec2::ZERO);
    addChild(sizer, 0);
    const Size size = sizer->getContentSize();
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);

    _menu = Menu::create();
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu);

    auto* button = QVMenuItemSprite::create(emptyNode(size), emptyNode(size), target, selector, false);
    // The handler receives this button as its sender, so the tag tells it which box was tapped.
    button->setTag(index);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(centre);
    _menu->addChild(button);

    // Without the armature the box still works as an invisible button. A loop value of 1 keeps
    // "PrepareOpen" repeating.
    if (auto* armature = cocostudio::Armature::create("OpenGiftBox")) {
        armature->setAnchorPoint(Vec2(0.5f, 0.5f));
        armature->setPosition(centre);
        addChild(armature);
        armature->getAnimation()->play("PrepareOpen", -1, 1);
    }
    return true;
}

void GiftBoxSprite::setupReward() {
    const bool oldUser = DataSource::getInstance()->getGameUser()->isOldUser();
    // An index outside the table's rows gets no gold and zero weight. For example, index 3 gives 0
    // and 0.
    if (_index < 0 || _index >= static_cast<int>(std::size(kRewards))) {
        _gold = 0;
        _weight = 0;
        return;
    }
    _gold = kRewards[_index].gold;
    // For example, index 1 for an old user gives 3 gold and weight 40.
    _weight = oldUser ? kRewards[_index].oldUserWeight : kRewards[_index].weight;
}
