/*
 * Checks the particle emitter by calling update directly with a fixed 1/60 s step and reading the
 * particle arrays that two test subclasses expose. BurstParticle sets up a short, widely varied
 * burst by overriding initWithTotalParticles, while SteadyEmitter uses one life, a rate of 1000
 * per second and an infinite duration. Seeding std::rand makes the random parts repeat. Later
 * tests add emitters to a running scene and drive director frames to check position types, auto
 * removal, blend choices and the recorded draw commands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "cocos2d.h"
#include "drawing_fixture.h"

USING_NS_CC;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Emitters configured the way game code subclasses the engine's: by overriding the initialisation.
class BurstParticle : public ParticleSystemQuad {
public:
    static BurstParticle* create() {
        auto* p = new BurstParticle();
        // create calls the overridden init, so every instance gets the burst settings below.
        if (p->initWithTotalParticles(30)) {
            p->autorelease();
            return p;
        }
        delete p;
        return nullptr;
    }
    bool initWithTotalParticles(int count) override {
        if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
        setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
        setDuration(0.03f);
        setEmitterMode(Mode::GRAVITY);
        setAngle(90);
        setAngleVar(90);
        setGravity(Vec2(0, -1000));
        setSpeed(500);
        setSpeedVar(250);
        setLife(0.001f);
        setLifeVar(2.0f);
        setStartSize(25);
        setEndSize(0);
        setStartColor(Color4F(1, 1, 1, 1));
        setEndColor(Color4F(1, 1, 1, 1));
        // 30 particles over a 0.001 s life is 30000 per second, enough to emit the whole pool in
        // the first update.
        setEmissionRate(getTotalParticles() / getLife());
        return true;
    }
    const ParticleData& data() const { return _particleData; }
};

// Without variances, for checking the motion itself.
class SteadyEmitter : public ParticleSystemQuad {
public:
    static SteadyEmitter* create(int total, float life) {
        auto* p = new SteadyEmitter();
        p->initWithTotalParticles(total);
        p->autorelease();
        p->setLife(life);
        // At 1000 per second one 1/60 s update emits about 16.7 particles, so a total of 16 or
        // fewer fills in one update and 20 needs two.
        p->setEmissionRate(1000);
        p->setDuration(DURATION_INFINITY);
        return p;
    }
    const ParticleData& data() const { return _particleData; }
};

SteadyEmitter* steadyEmitter(int total, float life) {
    return SteadyEmitter::create(total, life);
}

class ParticleSystemTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        useView(Size(200, 200), Size(200, 200));
    }

    // Calls update directly, so an emitter needs no scene or running director.
    static void step(ParticleSystem* p, int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            p->update(dt);
    }
};

TEST_F(ParticleSystemTest, BurstEmitsWithinItsDurationAndEveryParticleShrinksToNothing) {
    std::srand(7);
    BurstParticle* burst = BurstParticle::create();
    int previous = 0, frame = 0;
    for (; frame < 200 && (burst->isActive() || burst->getParticleCount() > 0); ++frame) {
        burst->update(kFrame);
        const ParticleData& d = burst->data();
        EXPECT_LE(burst->getParticleCount(), 30);
        // The 0.03 s duration spans under two 1/60 s updates, so from the third update on the
        // count may only fall.
        if (frame >= 2) {
            EXPECT_LE(burst->getParticleCount(), previous) << "emitted after its duration";
        }
        for (int i = 0; i < burst->getParticleCount(); ++i) {
            // Reaches size 0 exactly when it dies.
            EXPECT_NEAR(d.size[i] + d.deltaSize[i] * d.timeToLive[i], 0, 1e-3);
            EXPECT_LE(d.size[i], 25);
        }
        previous = burst->getParticleCount();
    }
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getParticleCount(), 0);
    // The longest life is 2.001 s.
    EXPECT_LE(frame, static_cast<int>(2.001f / kFrame) + 2);
}

TEST_F(ParticleSystemTest, UnboundedRateFillsEveryPlaceInTheFirstUpdateOnly) {
    std::srand(3);
    auto* p = ParticleSystemQuad::createWithTotalParticles(300);
    p->setLife(1);
    // Dividing by zero gives positive infinity, an unbounded rate.
    p->setEmissionRate(300 / 0.0f);
    p->setDuration(-0.55f);
    p->update(kFrame);
    EXPECT_EQ(p->getParticleCount(), 300);
    // A negative duration other than the infinite one stops after the first update.
    EXPECT_FALSE(p->isActive());
    step(p, 30);
    // Thirty updates are half a second, short of the one-second life, so none have died and none
    // were added.
    EXPECT_EQ(p->getParticleCount(), 300);
}

TEST_F(ParticleSystemTest, SeededRunsRepeat) {
    auto run = [] {
        // Seeding inside the lambda, before creation, makes both runs draw the same random
        // sequence.
        std::srand(42);
        BurstParticle* burst = BurstParticle::create();
        step(burst, 10);
        // Copies only the live prefix of the x positions.
        return std::vector<float>(burst->data().posx.begin(),
                                  burst->data().posx.begin() + burst->getParticleCount());
    };
    const std::vector<float> first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

TEST_F(ParticleSystemTest, GravityAndRadiusModesMoveAsTheyShould) {
    auto* gravity = steadyEmitter(1, 10);
    gravity->setSpeed(100);
    gravity->setGravity(Vec2(0, -10));
    gravity->setTangentialAccel(0);
    step(gravity, 60);
    // Euler steps: velocity first, then position, from the update that emits the particle on.
    const ParticleData* d = &gravity->data();
    ASSERT_EQ(gravity->getParticleCount(), 1);
    // x moves at 100 per second for 60 steps of 1/60 s, reaching 100.
    EXPECT_NEAR(d->posx[0], 100.0f, 1e-2);
    EXPECT_NEAR(d->dirY[0], -10.0f, 1e-3);
    // Velocity gains -10/60 each update before position adds velocity * dt, so after 60 updates y
    // is -10 * (1/60)^2 * (1 + 2 + ... + 60) = -10 * 1830 / 3600, about -5.08.
    EXPECT_NEAR(d->posy[0], -10.0f * kFrame * kFrame * (60 * 61 / 2), 1e-3);

    auto* radius = steadyEmitter(1, 10);
    radius->setEmitterMode(ParticleSystem::Mode::RADIUS);
    radius->setStartRadius(10);
    // The end-radius sentinel keeps the radius at 10 for the whole life.
    radius->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    radius->setRotatePerSecond(90);
    step(radius, 60);
    d = &radius->data();
    EXPECT_NEAR(d->posx[0], 0, 1e-3);
    // One second at 90 degrees per second is a quarter turn on radius 10, ending at (0, -10).
    EXPECT_NEAR(d->posy[0], -10, 1e-3);
}

TEST_F(ParticleSystemTest, InfiniteDurationKeepsEmittingAtItsRate) {
    auto* p = ParticleSystemQuad::createWithTotalParticles(100);
    p->setLife(100);
    p->setEmissionRate(10);
    p->setDuration(ParticleSystem::DURATION_INFINITY);
    step(p, 60);
    // 10 per second for one second gives about 10, four more seconds about 50, and a 100 s life
    // keeps every one alive.
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
    step(p, 240);
    EXPECT_NEAR(p->getParticleCount(), 50, 1);
    EXPECT_TRUE(p->isActive());
    p->stopSystem();
    // stopSystem ends emission but keeps the living particles.
    step(p, 60);
    EXPECT_NEAR(p->getParticleCount(), 50, 1);
    p->resetSystem();
    step(p, 1);
    // resetSystem clears the particles and restarts emission, so one update at 10 per second adds
    // at most one.
    EXPECT_LE(p->getParticleCount(), 1);
    EXPECT_TRUE(p->isActive());
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhetherLivingParticlesFollowTheEmitter) {
    Scene* scene = runScene();
    auto centreX = [](const ParticleSystemQuad* p) {
        // The midpoint of the bottom-left and top-right corners gives the particle's x in the
        // emitter's space.
        return (p->getQuads()[0].bl.vertices.x + p->getQuads()[0].tr.vertices.x) / 2;
    };
    for (auto type : {ParticleSystem::PositionType::FREE, ParticleSystem::PositionType::RELATIVE,
                      ParticleSystem::PositionType::GROUPED}) {
        auto* p = steadyEmitter(1, 10);
        p->setPositionType(type);
        p->setPosition(50, 50);
        scene->addChild(p);
        step(p, 1);
        p->setPosition(80, 50);
        // The particle is born at x 50; once the emitter moves to 80, a particle left in place
        // sits at -30 in the emitter's space.
        step(p, 1);
        // FREE and RELATIVE (the parent is the scene) leave the particle where it was born.
        EXPECT_NEAR(centreX(p), type == ParticleSystem::PositionType::GROUPED ? 0 : -30, 1e-3);
        p->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AutoRemoveTakesTheFinishedEmitterAway) {
    Scene* scene = runScene();
    auto* p = steadyEmitter(5, 0.2f);
    p->setDuration(0.1f);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    // Forty frames, about 0.67 s, outlast the 0.1 s duration plus the 0.2 s life.
    for (int i = 0; i < 40; ++i)
        director->mainLoop();
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(ParticleSystemTest, StraightAlphaTextureTurnsTheDefaultBlendIntoPlainAlpha) {
    Texture2D* straight = director->getTextureCache()->addImage("animation/Flag.png");
    ASSERT_TRUE(straight);
    ASSERT_FALSE(straight->hasPremultipliedAlpha());
    BurstParticle* burst = BurstParticle::create();
    EXPECT_EQ(burst->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    burst->setTexture(straight);
    EXPECT_EQ(burst->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    auto* additive = BurstParticle::create();
    additive->setBlendAdditive(true);
    additive->setTexture(straight);
    // Additive blending survives the texture change; only the default blend is swapped.
    EXPECT_TRUE(additive->isBlendAdditive());
    additive->setBlendAdditive(false);
    // Leaving additive mode with a straight-alpha texture selects the non-premultiplied blend.
    EXPECT_EQ(additive->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

TEST_F(ParticleSystemTest, DrawsOneQuadPerLivingParticleInOneBatch) {
    Scene* scene = runScene();
    renderer()->setCopyFastPath(false);
    auto* p = steadyEmitter(20, 10);
    p->setStartSize(4);
    p->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    p->setStartColor(Color4F(1, 0, 0, 1));
    p->setEndColor(Color4F(1, 0, 0, 1));
    p->setBlendAdditive(true);
    p->setTexture(director->getTextureCache()->addImage("animation/Flag.png"));
    p->setPosition(100, 100);
    scene->addChild(p);
    // The first frame emits about 16 of the 20 particles at 1000 per second and the second the
    // rest.
    director->mainLoop();
    director->mainLoop();
    ASSERT_EQ(p->getParticleCount(), 20);
    ASSERT_EQ(renderer()->getCommands().size(), 1u);
    const RenderCommand& command = renderer()->getCommands()[0];
    EXPECT_EQ(command.blend, BlendMode::ADD);
    // Four vertices per particle quad, all in one command.
    EXPECT_EQ(command.vertexCount, 20u * 4);
    // The constant red start and end colour reach the vertices as (255, 0, 0, 255).
    EXPECT_EQ(renderer()->getVertices()[command.firstVertex].color, Color4B(255, 0, 0, 255));
}

} // namespace
