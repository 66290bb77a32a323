/*
 * Builds and runs the magic fish colour picker. init makes a panel with one button per cat colour,
 * below the cat for rows from 7 up and above it otherwise, with an arrow pointing back at the cat.
 * showInNode adds the layer and pops the panel in; dismiss pops it out, and onDismissFinished
 * tells the delegate, drops the background texture and removes the layer. onColorSelected requires
 * a magic fish, answers the cat's own colour with a forbid mark, and otherwise locks the menu,
 * frames the choice and reports the cat's cell and colour.
 */
#include "screens/picker/MagicStarLayer.h"

#include <new>
#include <string>

#include "dialogs/base/ModalFrame.h"
#include "game/layout/ArtSprites.h"
#include "game/layout/PhoneValue.h"
#include "game/model/QVGameData.h"
#include "game/model/StarData.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "screens/picker/MagicStarLayerDelegate.h"

USING_NS_CC;

namespace {

// Rows from this one up get the panel below the cat.
constexpr int kFirstTopRow = 7;
// Grey applied to colour buttons while they are dimmed.
const Color3B kDimmed(120, 120, 120);

} // namespace

MagicStarLayer* MagicStarLayer::create(StarData* star, Vec2 pos) {
    return createAutoreleased<MagicStarLayer>([&](MagicStarLayer* layer) { return layer->init(star, pos); });
}

void MagicStarLayer::onEnter() {
    Node::onEnter();
}

void MagicStarLayer::onExit() {
    Node::onExit();
}

bool MagicStarLayer::onTouchBegan(Touch* touch, Event*) {
    // Claims, and so swallows, each touch unless the let-through test accepts it; with no test
    // every touch is claimed.
    return !(_letThrough && _letThrough(touch));
}

void MagicStarLayer::setMenu(Menu* menu) {
    _menu = menu;
}

void MagicStarLayer::setDelegate(MagicStarLayerDelegate* delegate) {
    if (delegate) _delegate = delegate;
}

bool MagicStarLayer::init(StarData* star, Vec2 pos) {
    // A star is required; without one creation fails.
    if (!star || !Layer::init()) return false;
    // A centred anchor that is honoured, so the position set in showInNode puts the layer's centre
    // at the window centre.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _star = star;
    const int row = _star->getPosY();

    _panel = Node::create();
    _panel->setCascadeOpacityEnabled(true);
    Sprite* background = Sprite::create(kBackgroundFile);
    // A missing background file falls back to an empty sprite, giving a zero-sized panel.
    if (!background) background = Sprite::create();
    if (isPhoneDeviceClass()) background->setScale(1.6f);
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The panel's size uses the scaled background, so the 1.6 phone scale widens it too.
    const Size size(background->getContentSize().width * background->getScaleX(),
                    background->getContentSize().height * background->getScaleY());
    _panel->setContentSize(size);
    background->setPosition(Vec2(size.width / 2, size.height / 2));
    _panel->addChild(background);
    _panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    const float cell = QVGameData::getCellSize();
    // Cat y 800, panel height 200 and cell 80 give 620 minus phoneValue(12) for a top row, or 980
    // for a lower row.
    const float y = row >= kFirstTopRow ? pos.y - size.height / 2 - cell - phoneValue(12)
                                        : pos.y + size.height / 2 + cell;
    // The panel is always centred across the window; only the arrow follows the cat's x.
    _panel->setPosition(Vec2(Director::getInstance()->getWinSize().width / 2, y));
    addChild(_panel);

    setMenu(Menu::create());
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setPosition(Vec2::ZERO);
    _panel->addChild(_menu);
    _colorItems = __Array::create();
    // Colours are numbered from 1, and each button's tag holds its colour for onColorSelected.
    for (int color = 1; color <= QVGameData::kColors; ++color) {
        const std::string frame = "Game/Cat" + std::to_string(color) + ".png";
        auto* item = MenuItemNormalSprite::create(frameSprite(frame.c_str()), this,
                                                  CC_MENU_SELECTOR(MagicStarLayer::onColorSelected), -1);
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(
            Vec2(phoneValue(126) + (color - 1) * phoneValue(129), size.height - phoneValue(73)));
        item->setTag(color);
        // A little wider than a board cell.
        const float width = item->getContentSize().width;
        // Scaled so the button is one cell plus 12 phone px wide; a zero width keeps scale 1.
        const float scale = width > 0 ? (cell + phoneValue(12)) / width : 1.0f;
        item->setScale(scale);
        item->setNormalScale(scale);
        item->setCascadeOpacityEnabled(true);
        _menu->addChild(item, 2);
        _colorItems->addObject(item);
    }
    // row > 6 equals row >= kFirstTopRow, so the arrow is set for a panel below the cat exactly
    // when the panel was placed there.
    addArrow(row > 6, pos.x);

    ModalFrame::swallowTouches(this);
    return true;
}

// Points at the cat: up from a panel below it, down from a panel above it.
void MagicStarLayer::addArrow(bool below, float x) {
    // A previous arrow is removed so only one exists.
    if (_arrow) _arrow->removeFromParent();
    _arrow = frameSprite("BottomLayer/arrow.png");
    _arrow->setAnchorPoint(Vec2(0.5f, 1.0f));
    if (below) {
        // Anchored at its top, the arrow rotated 180 degrees reaches upward from 17 phone px below
        // the panel top; unrotated it reaches downward from 24 phone px above the panel bottom.
        _arrow->setRotation(180);
        _arrow->setPosition(Vec2(x, _panel->getContentSize().height - phoneValue(17)));
    } else {
        _arrow->setPosition(Vec2(x, phoneValue(24)));
    }
    _panel->addChild(_arrow);
}

void MagicStarLayer::showInNode(Node* parent) {
    // Ignored without a parent or while the pop-in is still running.
    if (_showing || !parent) return;
    _showing = true;
    const Size window = Director::getInstance()->getWinSize();
    // The window centre in the parent's space, so the layer covers the window whatever the
    // parent's position.
    setPosition(parent->convertToNodeSpace(Vec2(window.width / 2, window.height / 2)));
    parent->addChild(this, kZOrder);
    _panel->setScale(0);
    // Grows from 0 to 1.1 in 0.2 s, then settles to 1.0 in another 0.2 s.
    _panel->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.2f, 1.1f)),
                                       EaseSineIn::create(ScaleTo::create(0.2f, 1.0f)),
                                       CallFunc::create([this] { onShowFinished(); }), nullptr));
}

void MagicStarLayer::onShowFinished() {
    _showing = false;
}

void MagicStarLayer::dismiss() {
    // Later calls are ignored, so the delegate hears of one dismissal at most.
    if (_dismissing) return;
    _dismissing = true;
    if (!_panel) return;
    _panel->runAction(
        Sequence::create(ScaleTo::create(0.2f, 1.1f),
                         Spawn::create(FadeTo::create(0.1f, 0), ScaleTo::create(0.1f, 0.8f), nullptr),
                         CallFunc::create([this] { onDismissFinished(); }), nullptr));
}

// The background is loaded for each use and dropped again.
void MagicStarLayer::onDismissFinished() {
    // The delegate is told and the texture dropped before the layer removes itself, the last step
    // here.
    if (_delegate) _delegate->magicStarLayerDidDismiss();
    Director::getInstance()->getTextureCache()->removeTextureForKey(kBackgroundFile);
    removeFromParentAndCleanup(true);
}

void MagicStarLayer::disableColors() {
    // Turns off every colour button at once through their menu.
    _menu->setEnabled(false);
}

void MagicStarLayer::setColorsDimmed(bool dimmed) {
    Ref* object = nullptr;
    CCARRAY_FOREACH(_colorItems.get(), object) {
        static_cast<Node*>(object)->setColor(dimmed ? kDimmed : Color3B::WHITE);
    }
}

void MagicStarLayer::highlightFirstColor() {
    setColorsDimmed(true);
    // The first item is colour 1.
    if (_colorItems->count() > 0)
        static_cast<Node*>(_colorItems->getObjectAtIndex(0))->setColor(Color3B::WHITE);
}

void MagicStarLayer::onColorSelected(Ref* sender) {
    auto* item = dynamic_cast<MenuItemNormalSprite*>(sender);
    // With no magic fish left a tap does nothing.
    if (!item || DataSource::getInstance()->getGameUser()->getPropCount(kPropMagicFish) < 1) return;
    // The previous choice loses its frame before the new one is judged.
    if (_selectedItem && _selectedItem->getChildByTag(kSelectedFrameTag))
        _selectedItem->removeChildByTag(kSelectedFrameTag);
    _selectedItem = item;
    const int color = item->getTag();
    // Choosing the cat's own colour only shows the forbid mark; the menu stays enabled for another
    // choice.
    if (color == _star->getStarValue()) {
        showForbidden(item);
        return;
    }
    GameSound::getInstance()->playEffect(kSoundSelectStar);
    // Locked so no second colour can be sent while the play screen handles this one.
    _menu->setEnabled(false);
    markSelected(item);
    if (_delegate)
        _delegate->magicStarLayerDidSelectColor(
            Vec2(static_cast<float>(_star->getPosX()), static_cast<float>(_star->getPosY())), color);
}

void MagicStarLayer::showForbidden(Node* item) {
    Sprite* forbid = frameSprite("Game/forbid.png");
    // Placed 7 phone px below the button's centre; it grows in 0.05 s, holds 0.1 s, fades in 0.1 s
    // and removes itself.
    forbid->setPosition(Vec2(item->getPositionX(), item->getPositionY() - phoneValue(7)));
    forbid->setScale(0);
    _panel->addChild(forbid, 4);
    forbid->runAction(Sequence::create(ScaleTo::create(0.05f, 1.0f), DelayTime::create(0.1f),
                                       FadeOut::create(0.1f), RemoveSelf::create(), nullptr));
    GameSound::getInstance()->playEffect(kSoundError);
}

void MagicStarLayer::markSelected(Node* item) {
    Sprite* frame = frameSprite("Game/SelectedFrame.png");
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Size size = item->getContentSize();
    frame->setPosition(Vec2(size.width / 2, size.height / 2));
    const float frameWidth = frame->getContentSize().width;
    if (frameWidth > 0 && item->getScale() > 0)
        frame->setScale(phoneValue(94) / frameWidth / item->getScale());
    // At z -1 behind the button's art and tagged so the next choice can remove it.
    item->addChild(frame, -1, kSelectedFrameTag);
    // White undoes any dimming on the chosen button.
    item->setColor(Color3B::WHITE);
    // A 3-point hop up and back down.
    item->runAction(Sequence::create(EaseSineInOut::create(MoveBy::create(0.1f, Vec2(0, 3))),
                                     EaseSineInOut::create(MoveBy::create(0.1f, Vec2(0, -3))), nullptr));
}
