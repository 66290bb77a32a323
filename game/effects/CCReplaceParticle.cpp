/*
 * Configures the sparkle of a recoloured cat: a quad particle system that throws particles in
 * every direction from the Replace texture. Their size is set by phoneValue, and their end colour
 * fades to 0.3 alpha.
 */
#include "game/effects/CCReplaceParticle.h"

#include "game/effects/ParticleRate.h"
#include "game/layout/PhoneValue.h"

USING_NS_CC;

namespace {

// Negative but not "infinite": the system stops after its first update.
constexpr float kDuration = -0.55f;

} // namespace

CCReplaceParticle* CCReplaceParticle::create() {
    return createAutoreleased<CCReplaceParticle>(&CCReplaceParticle::initWithTotalParticles, kTotalParticles);
}

bool CCReplaceParticle::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
    setDuration(kDuration);
    setAngle(360.0f);
    setAngleVar(360.0f);
    setSpeed(phoneValue(500.0f));
    setSpeedVar(phoneValue(100.0f));
    // A life of 0 makes emissionRateFor return infinity, so all 300 particles appear in the first
    // update. The variance gives each particle a life of up to 0.58 s.
    setLife(0.0f);
    setLifeVar(0.58f);
    setStartSize(phoneValue(40.0f));
    setStartSizeVar(phoneValue(40.0f));
    setEndSize(phoneValue(40.0f));
    setStartColor(Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    setStartColorVar(Color4F(0.0f, 0.0f, 0.0f, 0.0f));
    setEndColor(Color4F(1.0f, 1.0f, 1.0f, 0.3f));
    setEndColorVar(Color4F(0.0f, 0.0f, 0.0f, 0.0f));
    setEmissionRate(emissionRateFor(getTotalParticles(), getLife()));
    // The texture is loaded through the cache and marked purgeable. If it fails to load, the
    // system is still returned, without it.
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(kTextureFile)) {
        texture->setPurgeable(true);
        setTexture(texture);
    }
    return true;
}
