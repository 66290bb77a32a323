#pragma once

#include "cocos2d.h"

// The sparkle of a recoloured cat: 300 particles in every direction, all in the first update. The
// caller sets the position.
class CCReplaceParticle : public cocos2d::ParticleSystemQuad {
public:
    static constexpr int kTotalParticles = 300;
    static constexpr const char* kTextureFile = "Game/Replace.png";

    static CCReplaceParticle* create();
    bool initWithTotalParticles(int numberOfParticles) override;
};
