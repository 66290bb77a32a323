#pragma once

#include "cocos2d.h"

// The burst of a popped cat: 30 particles thrown up and out in the first 0.03 s, falling and
// shrinking to nothing. The caller sets the texture (the cat's colour) and the position.
class CCExplodeParticle : public cocos2d::ParticleSystemQuad {
public:
    static constexpr int kTotalParticles = 30;

    static CCExplodeParticle* create();
    bool initWithTotalParticles(int numberOfParticles) override;
};
