/*
 * Sends one spinning coin to a target point. A spine coin appears at a random spot near the start,
 * grows in, waits, drops a little, then flies to the target with the coin sound and removes
 * itself. The action's length is returned so callers can time what follows, and nothing is kept
 * between calls.
 */
#include "screens/bars/GoldBarSprite.h"

#include "game/animation/GameAnimationHelper.h"
#include "game/model/Random.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "spine/spine-cocos2dx.h"

USING_NS_CC;

namespace {

constexpr int kCoinEffect = 1;
// How far around the start point a coin may appear.
constexpr float kScatter = 32.0f;

// Both bounds are cut to whole numbers before randomBetween. A centre of 100.7 gives bounds 68 and
// 132.
float scatterAround(float centre) {
    return static_cast<float>(
        randomBetween(static_cast<int>(centre - kScatter), static_cast<int>(centre + kScatter)));
}

} // namespace

float GoldBarSprite::showGoldFlyAction(float delay, Node* parent, Vec2 from, Vec2 to, int zOrder) {
    spine::SkeletonAnimation* coin = GameAnimationHelper::getInstance()->createSkeletonAnimation(kCoinEffect);
    // With no coin or no parent, nothing is added and the length is 0.
    if (!coin || !parent) return 0.0f;
    coin->setCascadeOpacityEnabled(true);
    coin->setAnchorPoint(Vec2(0.5f, 0.5f));
    const float x = scatterAround(from.x);
    coin->setPosition(Vec2(x, scatterAround(from.y)));
    coin->setOpacity(0);
    coin->setScale(0.0f);
    parent->addChild(coin, zOrder);
    coin->setAnimation(0, "idle", true);

    // With delay d: wait 0.5d, grow to 0.252 in 0.15 s, wait 2.5d, drop 60 points in 0.27 s, play
    // the sound, then fly to the target in 0.45 s while growing to 0.336. The total is 3d + 0.87
    // s; d = 0.1 gives 1.17 s.
    auto* fly = Sequence::create(DelayTime::create(0.5f * delay),
                                 Spawn::create(EaseSineOut::create(FadeIn::create(0.15f)),
                                               EaseSineOut::create(ScaleTo::create(0.15f, 0.252f)), nullptr),
                                 DelayTime::create(2.5f * delay),
                                 EaseSineOut::create(MoveBy::create(0.27f, Vec2(0, -60))),
                                 CallFunc::create([] { GameSound::getInstance()->playEffect(kSoundCoins); }),
                                 Spawn::create(EaseSineIn::create(MoveTo::create(0.45f, to)),
                                               EaseSineIn::create(ScaleTo::create(0.45f, 0.336f)), nullptr),
                                 RemoveSelf::create(), nullptr);
    coin->runAction(fly);
    // The sequence's duration is the sum of its steps; CallFunc and RemoveSelf add nothing.
    return fly->getDuration();
}
