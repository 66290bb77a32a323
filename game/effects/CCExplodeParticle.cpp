/*
 * Configures the burst of a popped cat as a gravity-mode quad particle system. The particles fly
 * up over a half circle (90 ± 90 degrees), are pulled down by gravity and shrink to nothing;
 * phoneValue scales the sizes and speeds to the screen.
 */
#include "game/effects/CCExplodeParticle.h"

#include "game/effects/ParticleRate.h"
#include "game/layout/PhoneValue.h"

USING_NS_CC;

CCExplodeParticle* CCExplodeParticle::create() {
    return createAutoreleased<CCExplodeParticle>(&CCExplodeParticle::initWithTotalParticles, kTotalParticles);
}

bool CCExplodeParticle::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    // A premultiplied-alpha blend.
    setBlendFunc({GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    setDuration(0.03f);
    setEmitterMode(Mode::GRAVITY);
    setAngle(90.0f);
    setAngleVar(90.0f);
    setGravity(Vec2(0.0f, phoneValue(-1600.0f)));
    setSpeed(phoneValue(800.0f));
    setSpeedVar(phoneValue(400.0f));
    setLife(0.001f);
    setLifeVar(2.0f);
    setStartSize(phoneValue(40.0f));
    setEndSize(0.0f);
    setEndSizeVar(0.0f);
    setStartColor(Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    setStartColorVar(Color4F(0.0f, 0.0f, 0.0f, 0.0f));
    setEndColor(Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    setEndColorVar(Color4F(0.0f, 0.0f, 0.0f, 0.0f));
    // 30 particles over a 0.001 s life gives 30000 per second, so all of them leave well within
    // the 0.03 s duration.
    setEmissionRate(emissionRateFor(getTotalParticles(), getLife()));
    return true;
}
