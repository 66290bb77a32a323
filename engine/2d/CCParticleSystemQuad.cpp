/*
 * Turns the base particle system's per-particle arrays into one textured quad per particle and
 * hands the live ones to the renderer in one call. Creation sizes the quad vector to the particle
 * count and fills in texture coordinates; growing the total or changing the texture fills them in
 * again. updateParticleQuads places the corners of the first _particleCount quads from position,
 * size and spin according to the emitter's position type, then writes each particle's colour to
 * its four corners. draw submits just those quads.
 */
#include "2d/CCParticleSystemQuad.h"

#include <cmath>

#include "renderer/CCRenderer.h"

NS_CC_BEGIN

namespace {

// Clamps a channel to [0, 1] before scaling, so 1.2 gives 255 and -0.3 gives 0; 0.5 gives 127
// because the cast truncates 127.5.
GLubyte toByte(float value) {
    return static_cast<GLubyte>((value < 0 ? 0 : value > 1 ? 1 : value) * 255.0f);
}

void placeQuad(V3F_C4B_T2F_Quad* quad, const Vec2& center, float size, float rotation) {
    const float half = size / 2;
    // Unturned particles skip the trigonometry: centre (10, 20) with size 4 gives corners from (8,
    // 18) to (12, 22).
    if (rotation == 0) {
        quad->bl.vertices.set(center.x - half, center.y - half, 0);
        quad->br.vertices.set(center.x + half, center.y - half, 0);
        quad->tl.vertices.set(center.x - half, center.y + half, 0);
        quad->tr.vertices.set(center.x + half, center.y + half, 0);
        return;
    }
    // Spin turns clockwise.
    const float r = -CC_DEGREES_TO_RADIANS(rotation);
    // With the negated angle, 90 degrees gives cr 0 and sr -1, so the corner (half, half) lands at
    // (half, -half) from the centre, a clockwise quarter turn in y-up space.
    const float cr = std::cos(r), sr = std::sin(r);
    auto corner = [&](float x, float y) {
        return Vec3(x * cr - y * sr + center.x, x * sr + y * cr + center.y, 0);
    };
    quad->bl.vertices = corner(-half, -half);
    quad->br.vertices = corner(half, -half);
    quad->tr.vertices = corner(half, half);
    quad->tl.vertices = corner(-half, half);
}

} // namespace

ParticleSystemQuad* ParticleSystemQuad::create() {
    // Room for 150 particles.
    return createWithTotalParticles(150);
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    // delete on null does nothing, so this one path covers both a failed allocation and a failed
    // init.
    delete system;
    return nullptr;
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles) {
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    // One quad per allocated particle; quads past _particleCount are kept but never drawn.
    _quads.resize(numberOfParticles);
    updateTexCoords();
    return true;
}

void ParticleSystemQuad::setTotalParticles(int totalParticles) {
    ParticleSystem::setTotalParticles(totalParticles);
    // The vector only grows to match _allocatedParticles; if the allocation stays the same or
    // shrinks, the existing quads are left as they are.
    if (static_cast<int>(_quads.size()) < _allocatedParticles) {
        _quads.resize(_allocatedParticles);
        updateTexCoords();
    }
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    ParticleSystem::setTexture(texture);
    updateTexCoords();
}

// Every particle shows the whole texture (v runs down).
void ParticleSystemQuad::updateTexCoords() {
    for (auto& quad : _quads) {
        quad.bl.texCoords = {0, 1};
        quad.br.texCoords = {1, 1};
        quad.tl.texCoords = {0, 0};
        quad.tr.texCoords = {1, 0};
    }
}

void ParticleSystemQuad::updateParticleQuads() {
    const ParticleData& p = _particleData;
    if (_positionType == PositionType::FREE) {
        // Where the emitter stood when each particle was born, in the emitter's space now.
        const Mat4 worldToNode = getWorldToNodeTransform();
        for (int i = 0; i < _particleCount; ++i) {
            // Converting with the world-to-node transform each frame treats the start position as
            // a world point, so the particle's place follows the node's current transform.
            const Vec2 birth = worldToNode.transformPoint(Vec2(p.startPosX[i], p.startPosY[i]));
            placeQuad(&_quads[i], Vec2(p.posx[i] + birth.x, p.posy[i] + birth.y), p.size[i], p.rotation[i]);
        }
    } else if (_positionType == PositionType::RELATIVE) {
        for (int i = 0; i < _particleCount; ++i) {
            // The particle is shifted back by how far the emitter has moved since it was born: if
            // it was born at startPosX 100, the emitter is now at 130 and posx is 5, the centre x
            // is -25.
            const Vec2 center(p.posx[i] - (_position.x - p.startPosX[i]),
                              p.posy[i] - (_position.y - p.startPosY[i]));
            placeQuad(&_quads[i], center, p.size[i], p.rotation[i]);
        }
    } else {
        // Other position types use the particle's position unchanged.
        for (int i = 0; i < _particleCount; ++i) {
            placeQuad(&_quads[i], Vec2(p.posx[i], p.posy[i]), p.size[i], p.rotation[i]);
        }
    }
    // Colour is written in a separate pass shared by all position types; the four corners get the
    // same colour, so the tint is flat.
    for (int i = 0; i < _particleCount; ++i) {
        const Color4B color(toByte(p.colorR[i]), toByte(p.colorG[i]), toByte(p.colorB[i]),
                            toByte(p.colorA[i]));
        _quads[i].bl.colors = _quads[i].br.colors = _quads[i].tl.colors = _quads[i].tr.colors = color;
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // Only the first _particleCount quads are sent, in one call with the system's texture, blend
    // function and the node's transform.
    if (_particleCount > 0)
        renderer->drawQuads(_quads.data(), _particleCount, _texture, _blendFunc, transform);
}

NS_CC_END
