/*
 * Draws one cat from the sprite frames named by its StarData and switches it between its normal,
 * selected and dimmed looks. create goes through initWithStar, which fails on a null star or a
 * frame missing from the cache.
 */
#include "game/board/StarSprite.h"

#include "game/layout/PhoneValue.h"

USING_NS_CC;

namespace {

// The ring's width in the art, turned into screen units by phoneValue.
constexpr float kSelectedFrameWidthInArt = 79.0f;
constexpr float kHopHeight = 3.0f;
constexpr float kHopHalfTime = 0.1f;
const Color3B kDimmed(80, 80, 80);

} // namespace

StarSprite* StarSprite::create(StarData* star) {
    return createAutoreleased<StarSprite>(&StarSprite::initWithStar, star);
}

bool StarSprite::initWithStar(StarData* star) {
    if (!star || !initWithSpriteFrameName(star->getImageName())) return false;
    _star = star;
    return true;
}

void StarSprite::showSelected() {
    // The tagged ring marks a cat that is already selected, so a second call adds no ring and no
    // hop.
    if (getChildByTag(kSelectedFrameTag)) return;
    if (Sprite* frame = Sprite::createWithSpriteFrameName("Game/SelectedFrame.png")) {
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
        frame->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
        // The ring keeps its on-screen width whatever the cat's own scale.
        frame->setScale(phoneValue(kSelectedFrameWidthInArt) / frame->getContentSize().width / getScale());
        // Example: a 100-wide ring on a cat scaled 0.5 gets 79 / 100 / 0.5 = 1.58, which shows 79
        // wide. A z-order of -1 draws it behind the cat.
        addChild(frame, -1, kSelectedFrameTag);
    }
    setSpriteFrame(_star->getSelectedImageName());
    // Up 3 and back down over 0.2 s, ending where it began.
    runAction(Sequence::create(EaseSineInOut::create(MoveBy::create(kHopHalfTime, Vec2(0, kHopHeight))),
                               EaseSineInOut::create(MoveBy::create(kHopHalfTime, Vec2(0, -kHopHeight))),
                               nullptr));
}

void StarSprite::showUnselected() {
    setSpriteFrame(_star->getImageName());
    removeChildByTag(kSelectedFrameTag, true);
}

void StarSprite::updateFrame() {
    setSpriteFrame(_star->getImageName());
}

void StarSprite::dim() {
    // Multiplies the image by a dark grey; undim's white restores the image's own colours.
    setColor(kDimmed);
}

void StarSprite::undim() {
    setColor(Color3B::WHITE);
}
