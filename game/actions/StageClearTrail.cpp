#include "game/actions/StageClearTrail.h"

USING_NS_CC;

namespace {

constexpr float kTrailFadeTime = 0.2f;

} // namespace

void leaveStageClearTrail(Node* banner) {
    Node* parent = banner->getParent();
    if (!parent) return;
    Sprite* copy = Sprite::createWithSpriteFrameName("GameText/StageClear.png");
    if (!copy) return;
    copy->setAnchorPoint(banner->getAnchorPoint());
    copy->setPosition(banner->getPosition());
    copy->setScale(banner->getScaleX(), banner->getScaleY());
    copy->setOpacity(banner->getOpacity());
    parent->addChild(copy, banner->getLocalZOrder());
    // The banner stays in front of its trail: a copy drawn over it would blur it into steps.
    parent->reorderChild(banner, banner->getLocalZOrder());
    copy->runAction(Sequence::create(FadeTo::create(kTrailFadeTime, 0), RemoveSelf::create(), nullptr));
}
