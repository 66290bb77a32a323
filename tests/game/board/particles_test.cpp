/*
 * Tests the two particle effects. The explosion has fixed gravity-mode settings and no texture of
 * its own, and it stops emitting after its short duration. The sparkle's infinite emission rate
 * puts all its particles out in its first update. Both run in the scene on the fixture's fixed
 * clock.
 */
#include <limits>

#include "game/board/board_fixture.h"
#include "game/effects/CCExplodeParticle.h"
#include "game/effects/CCReplaceParticle.h"

USING_NS_CC;

namespace {

using Particles = BoardTest;

TEST_F(Particles, TheExplosionHasTheBurstSettingsAndNoTexture) {
    CCExplodeParticle* burst = CCExplodeParticle::create();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getTotalParticles(), 30);
    EXPECT_EQ(burst->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(burst->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(burst->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_FLOAT_EQ(burst->getDuration(), 0.03f);
    EXPECT_FLOAT_EQ(burst->getAngle(), 90.0f);
    EXPECT_FLOAT_EQ(burst->getAngleVar(), 90.0f);
    EXPECT_EQ(burst->getGravity(), Vec2(0, -1000.0f));
    EXPECT_FLOAT_EQ(burst->getSpeed(), 500.0f);
    EXPECT_FLOAT_EQ(burst->getSpeedVar(), 250.0f);
    EXPECT_FLOAT_EQ(burst->getLife(), 0.001f);
    EXPECT_FLOAT_EQ(burst->getLifeVar(), 2.0f);
    EXPECT_FLOAT_EQ(burst->getStartSize(), 25.0f);
    EXPECT_FLOAT_EQ(burst->getEndSize(), 0.0f);
    EXPECT_FLOAT_EQ(burst->getEmissionRate(), 30000.0f);
    EXPECT_EQ(burst->getTexture(), nullptr);
}

TEST_F(Particles, AnExplosionEmitsAtMostThirtyInItsFirstFramesThenStops) {
    CCExplodeParticle* burst = CCExplodeParticle::create();
    // The burst has no texture of its own, so the test gives it one and checks that it was set.
    burst->setTexture(director->getTextureCache()->addImage("Game/Explode2.pvr.ccz"));
    ASSERT_NE(burst->getTexture(), nullptr);
    scene->addChild(burst);
    int most = 0;
    // 12 frames is about 0.047 s, past the 0.03 s duration. At 30000 per second one frame of 1/256
    // s would allow about 117 particles, so the cap of 30 is the real limit.
    for (int i = 0; i < 12; ++i) {
        step();
        most = std::max(most, burst->getParticleCount());
    }
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 30);
    EXPECT_FALSE(burst->isActive()) << "done emitting after 0.03 s";
    // A life of 0.001 s plus up to 2 s of variance ends every particle within 2.001 s, so 2.1 s
    // leaves none.
    runFor(2.1);
    EXPECT_EQ(burst->getParticleCount(), 0) << "every particle lives at most 2.001 s";
}

TEST_F(Particles, TheSparkleEmitsAllThreeHundredInItsFirstUpdateAndNoMore) {
    CCReplaceParticle* sparkle = CCReplaceParticle::create();
    ASSERT_NE(sparkle, nullptr);
    EXPECT_FLOAT_EQ(sparkle->getAngle(), 360.0f);
    EXPECT_FLOAT_EQ(sparkle->getSpeed(), 312.5f);
    EXPECT_FLOAT_EQ(sparkle->getStartSizeVar(), 25.0f);
    EXPECT_FLOAT_EQ(sparkle->getEndSize(), 25.0f);
    EXPECT_EQ(sparkle->getGravity(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(sparkle->getEndColor().a, 0.3f);
    // An infinite rate means the first update emits every particle up to the system's total.
    EXPECT_EQ(sparkle->getEmissionRate(), std::numeric_limits<float>::infinity());
    ASSERT_NE(sparkle->getTexture(), nullptr);
    // The texture is cached under the full path of Game/Replace.png and marked purgeable.
    EXPECT_TRUE(sparkle->getTexture()->isPurgeable());
    EXPECT_EQ(sparkle->getTexture(), director->getTextureCache()->getTextureForKey(
                                         FileUtils::getInstance()->fullPathForFilename("Game/Replace.png")));

    scene->addChild(sparkle);
    // Lives spread over ±0.58 s around 0: about half of the 300 die in the update that made them.
    step();
    const int afterFirst = sparkle->getParticleCount();
    EXPECT_GT(afterFirst, 110);
    EXPECT_LT(afterFirst, 190);
    // After its first update the sparkle stops emitting, so later steps can only lower the count.
    EXPECT_FALSE(sparkle->isActive());
    step(4);
    EXPECT_LE(sparkle->getParticleCount(), afterFirst);
}

} // namespace
