#pragma once

#include <vector>

#include "2d/CCParticleSystem.h"

NS_CC_BEGIN

// Particles drawn as squares of their size, turned by their spin, showing the whole texture tinted by
// their colour (straight alpha), all in one batch.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    bool initWithTotalParticles(int numberOfParticles) override;
    void setTotalParticles(int totalParticles) override;
    void setTexture(Texture2D* texture) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The quads of the living particles, in the emitter's space.
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads.data(); }

    ParticleSystemQuad() = default;

protected:
    void updateParticleQuads() override;
    void updateTexCoords();

    std::vector<V3F_C4B_T2F_Quad> _quads;
};

NS_CC_END
