/*
 * Runs a particle emitter. addParticles spawns a batch by filling each ParticleData array over the
 * new index range, and update advances emission, ages and removes dead particles, then moves the
 * survivors in gravity or radius mode. Living particles always occupy indices 0 to _particleCount
 * - 1 with no gaps, because each dead one is overwritten by the last one. Updates run only between
 * onEnter and onExit. Texture and blend settings meet in updateBlendFunc, which adapts the
 * premultiplied default to the texture's alpha.
 */
#include "2d/CCParticleSystem.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

namespace {

// A variance in [-1, 1): each batch of new particles draws from a small generator seeded with rand().
float randomMinus1To1(uint32_t* seed) {
    *seed = *seed * 134775813u + 1u;
    return std::bit_cast<float>(((*seed & 0x7fffu) << 8) | 0x40000000u) - 3.0f;
}

float clamp01(float value) {
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

} // namespace

// Lists all 25 property arrays of ParticleData; a new array must be added here and in
// copyParticle, or indices past its size would be read.
void ParticleData::resize(int count) {
    for (auto* array :
         {&posx,       &posy,        &startPosX,       &startPosY,     &colorR,           &colorG,
          &colorB,     &colorA,      &deltaColorR,     &deltaColorG,   &deltaColorB,      &deltaColorA,
          &size,       &deltaSize,   &rotation,        &deltaRotation, &timeToLive,       &dirX,
          &dirY,       &radialAccel, &tangentialAccel, &angle,         &degreesPerSecond, &radius,
          &deltaRadius}) {
        array->resize(count);
    }
}

// Copies both modes' arrays whatever the emitter mode, so a particle keeps its values if the mode
// is switched.
void ParticleData::copyParticle(int to, int from) {
    for (auto* array :
         {&posx,       &posy,        &startPosX,       &startPosY,     &colorR,           &colorG,
          &colorB,     &colorA,      &deltaColorR,     &deltaColorG,   &deltaColorB,      &deltaColorA,
          &size,       &deltaSize,   &rotation,        &deltaRotation, &timeToLive,       &dirX,
          &dirY,       &radialAccel, &tangentialAccel, &angle,         &degreesPerSecond, &radius,
          &deltaRadius}) {
        (*array)[to] = (*array)[from];
    }
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    // nothrow new yields null on allocation failure; on success autorelease hands the caller a
    // pooled reference, on init failure the object is deleted.
    auto* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem::~ParticleSystem() {
    // Drops the one reference taken in setTexture.
    CC_SAFE_RELEASE(_texture);
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    // A negative count fails before Node::init runs; zero is accepted and gives an emitter that
    // never holds a particle.
    if (numberOfParticles < 0 || !Node::init()) return false;
    _totalParticles = numberOfParticles;
    _allocatedParticles = numberOfParticles;
    _particleData.resize(numberOfParticles);
    _isActive = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    return true;
}

void ParticleSystem::setTotalParticles(int totalParticles) {
    if (totalParticles < 0) return;
    // Storage only grows; shrinking the limit keeps the larger arrays so a later increase up to
    // _allocatedParticles needs no reallocation.
    if (totalParticles > _allocatedParticles) {
        _particleData.resize(totalParticles);
        _allocatedParticles = totalParticles;
    }
    _totalParticles = totalParticles;
    resetSystem();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Emission and motion happen only while the node is in a running scene; onExit unschedules
    // before the base class pauses the node.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0;
    // Sets lives to zero instead of dropping _particleCount, so the removal pass in the next
    // update clears them.
    for (int i = 0; i < _particleCount; ++i)
        _particleData.timeToLive[i] = 0;
}

void ParticleSystem::stopSystem() {
    _isActive = false;
    // Setting elapsed to the duration keeps update from stopping the system a second time;
    // clearing the counter drops any partial particle owed.
    _elapsed = _duration;
    _emitCounter = 0;
}

Vec2 ParticleSystem::emitterReference() const {
    // FREE gives the node origin in world space, RELATIVE the position in the parent's space,
    // GROUPED zero; the result is stored per particle as its start position.
    switch (_positionType) {
    case PositionType::FREE:
        return convertToWorldSpace(Vec2::ZERO);
    case PositionType::RELATIVE:
        return _position;
    case PositionType::GROUPED:
        break;
    }
    return Vec2::ZERO;
}

void ParticleSystem::addParticles(int count) {
    // Returns before drawing a seed, so a paused or empty call leaves rand() untouched.
    if (_paused || count <= 0) return;
    uint32_t seed = static_cast<uint32_t>(std::rand());
    auto vary = [&seed](float value, float variance) { return value + variance * randomMinus1To1(&seed); };
    ParticleData& p = _particleData;
    const int start = _particleCount;
    _particleCount += count;
    const int end = _particleCount;
    // Lives are set first because perSecond divides by them. Each pass draws its variances in a
    // fixed order from one seed, so reordering passes changes which random value lands in which
    // property and breaks runs repeated with srand.
    for (int i = start; i < end; ++i)
        p.timeToLive[i] = std::max(0.0f, vary(_life, _lifeVar));
    for (int i = start; i < end; ++i)
        p.posx[i] = vary(_sourcePosition.x, _posVar.x);
    for (int i = start; i < end; ++i)
        p.posy[i] = vary(_sourcePosition.y, _posVar.y);

    // Per-second changes; a particle born dead never moves, so it changes by nothing.
    auto perSecond = [&p](int i, float change) {
        // Example: a life of 2 seconds and an alpha going from 1 to 0 gives a delta of -0.5 a
        // second.
        return p.timeToLive[i] > 0 ? change / p.timeToLive[i] : 0.0f;
    };
    const float Color4F::*channels[4] = {&Color4F::r, &Color4F::g, &Color4F::b, &Color4F::a};
    std::vector<float>* colors[4] = {&p.colorR, &p.colorG, &p.colorB, &p.colorA};
    std::vector<float>* deltas[4] = {&p.deltaColorR, &p.deltaColorG, &p.deltaColorB, &p.deltaColorA};
    for (int c = 0; c < 4; ++c) {
        for (int i = start; i < end; ++i)
            (*colors[c])[i] = clamp01(vary(_startColor.*channels[c], _startColorVar.*channels[c]));
    }
    for (int c = 0; c < 4; ++c) {
        for (int i = start; i < end; ++i) {
            const float target = clamp01(vary(_endColor.*channels[c], _endColorVar.*channels[c]));
            (*deltas[c])[i] = perSecond(i, target - (*colors[c])[i]);
        }
    }

    for (int i = start; i < end; ++i)
        p.size[i] = std::max(0.0f, vary(_startSize, _startSizeVar));
    // The sentinel -1 keeps the size constant instead of shrinking it towards -1, which would
    // clamp to 0.
    if (_endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        for (int i = start; i < end; ++i) {
            p.deltaSize[i] = perSecond(i, std::max(0.0f, vary(_endSize, _endSizeVar)) - p.size[i]);
        }
    } else {
        for (int i = start; i < end; ++i)
            p.deltaSize[i] = 0;
    }

    for (int i = start; i < end; ++i)
        p.rotation[i] = vary(_startSpin, _startSpinVar);
    for (int i = start; i < end; ++i)
        p.deltaRotation[i] = perSecond(i, vary(_endSpin, _endSpinVar) - p.rotation[i]);

    const Vec2 reference = emitterReference();
    for (int i = start; i < end; ++i) {
        p.startPosX[i] = reference.x;
        p.startPosY[i] = reference.y;
    }

    if (_emitterMode == Mode::GRAVITY) {
        for (int i = start; i < end; ++i)
            p.radialAccel[i] = vary(_modeA.radialAccel, _modeA.radialAccelVar);
        for (int i = start; i < end; ++i) {
            p.tangentialAccel[i] = vary(_modeA.tangentialAccel, _modeA.tangentialAccelVar);
        }
        for (int i = start; i < end; ++i) {
            // Example: an angle of 90 and a speed of 100 give a direction of about (0, 100) points
            // a second.
            const float a = CC_DEGREES_TO_RADIANS(vary(_angle, _angleVar));
            const float speed = vary(_modeA.speed, _modeA.speedVar);
            p.dirX[i] = std::cos(a) * speed;
            p.dirY[i] = std::sin(a) * speed;
            // Negated because Node rotation is clockwise while atan2 measures counterclockwise.
            if (_modeA.rotationIsDir)
                p.rotation[i] = -CC_RADIANS_TO_DEGREES(std::atan2(p.dirY[i], p.dirX[i]));
        }
    } else {
        for (int i = start; i < end; ++i)
            p.radius[i] = vary(_modeB.startRadius, _modeB.startRadiusVar);
        for (int i = start; i < end; ++i)
            p.angle[i] = CC_DEGREES_TO_RADIANS(vary(_angle, _angleVar));
        // Converted to radians despite the field's name, since update adds it straight to the
        // radian angle.
        for (int i = start; i < end; ++i) {
            p.degreesPerSecond[i] =
                CC_DEGREES_TO_RADIANS(vary(_modeB.rotatePerSecond, _modeB.rotatePerSecondVar));
        }
        if (_modeB.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS) {
            for (int i = start; i < end; ++i)
                p.deltaRadius[i] = 0;
        } else {
            for (int i = start; i < end; ++i) {
                p.deltaRadius[i] = perSecond(i, vary(_modeB.endRadius, _modeB.endRadiusVar) - p.radius[i]);
            }
        }
    }
}

void ParticleSystem::update(float dt) {
    if (_isActive && _emissionRate > 0) {
        // The counter grows only while there is room, so a full emitter does not build up a burst
        // for when particles die.
        if (_particleCount < _totalParticles) _emitCounter = std::max(0.0f, _emitCounter + dt);
        // An unbounded rate (total over a life of 0) fills every free place at once.
        const float rate = 1.0f / _emissionRate;
        const int room = _totalParticles - _particleCount;
        // Example: a rate of 10 a second, a counter of 0.25 and room for 100 give due 2.5, so 2
        // particles are emitted and the counter keeps 0.05.
        const float due = rate > 0 ? _emitCounter / rate : static_cast<float>(room);
        const int emitCount = due < static_cast<float>(room) ? static_cast<int>(due) : room;
        addParticles(emitCount);
        _emitCounter -= rate * static_cast<float>(emitCount);
        _elapsed = std::max(0.0f, _elapsed + dt);
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }

    ParticleData& p = _particleData;
    // Particles emitted above in this same call are aged by dt too.
    for (int i = 0; i < _particleCount; ++i)
        p.timeToLive[i] -= dt;
    const bool hadParticles = _particleCount > 0;
    // The index is not advanced after a copy, so the particle moved in from the end is checked in
    // turn; order among particles is not kept.
    for (int i = 0; i < _particleCount;) {
        if (p.timeToLive[i] > 0) {
            ++i;
            continue;
        }
        p.copyParticle(i, _particleCount - 1);
        --_particleCount;
    }
    // Removal happens only on the update where the last particle dies, so an emitter that never
    // had a particle is not removed; the return skips the motion passes.
    if (hadParticles && _particleCount == 0 && _isAutoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
        return;
    }

    if (_emitterMode == Mode::GRAVITY) {
        for (int i = 0; i < _particleCount; ++i) {
            float radialX = 0, radialY = 0;
            const float length = std::sqrt(p.posx[i] * p.posx[i] + p.posy[i] * p.posy[i]);
            // Radial direction points from the node origin to the particle; at the origin it stays
            // zero. The tangential term is that direction turned a quarter counterclockwise.
            if (length > 0) radialX = p.posx[i] / length, radialY = p.posy[i] / length;
            const float tangentialX = -radialY * p.tangentialAccel[i];
            const float tangentialY = radialX * p.tangentialAccel[i];
            p.dirX[i] += (radialX * p.radialAccel[i] + tangentialX + _modeA.gravity.x) * dt;
            p.dirY[i] += (radialY * p.radialAccel[i] + tangentialY + _modeA.gravity.y) * dt;
            p.posx[i] += p.dirX[i] * dt;
            p.posy[i] += p.dirY[i] * dt;
        }
    } else {
        for (int i = 0; i < _particleCount; ++i)
            p.angle[i] += p.degreesPerSecond[i] * dt;
        for (int i = 0; i < _particleCount; ++i)
            p.radius[i] += p.deltaRadius[i] * dt;
        for (int i = 0; i < _particleCount; ++i)
            p.posx[i] = -std::cos(p.angle[i]) * p.radius[i];
        for (int i = 0; i < _particleCount; ++i)
            p.posy[i] = -std::sin(p.angle[i]) * p.radius[i];
    }
    for (int i = 0; i < _particleCount; ++i)
        p.colorR[i] += p.deltaColorR[i] * dt;
    for (int i = 0; i < _particleCount; ++i)
        p.colorG[i] += p.deltaColorG[i] * dt;
    for (int i = 0; i < _particleCount; ++i)
        p.colorB[i] += p.deltaColorB[i] * dt;
    for (int i = 0; i < _particleCount; ++i)
        p.colorA[i] += p.deltaColorA[i] * dt;
    for (int i = 0; i < _particleCount; ++i)
        p.size[i] = std::max(0.0f, p.size[i] + p.deltaSize[i] * dt);
    for (int i = 0; i < _particleCount; ++i)
        p.rotation[i] += p.deltaRotation[i] * dt;

    updateParticleQuads();
    // An emitter with no particles before or after does not bump the revision, so the renderer may
    // skip unchanged frames.
    if (hadParticles || _particleCount > 0) markVisualChange();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    // The early return keeps a reassignment of the same texture from releasing it; the new one is
    // retained before the old is released.
    if (_texture == texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    updateBlendFunc();
}

void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc) {
    if (_blendFunc == blendFunc) return;
    _blendFunc = blendFunc;
    updateBlendFunc();
}

void ParticleSystem::updateBlendFunc() {
    if (!_texture) return;
    const bool premultiplied = _texture->hasPremultipliedAlpha();
    _opacityModifyRGB = false;
    // Only the premultiplied default adapts: a premultiplied texture turns on opacityModifyRGB,
    // any other texture switches to plain alpha blending. Other blend functions leave
    // opacityModifyRGB false.
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED) {
        if (premultiplied) {
            _opacityModifyRGB = true;
        } else {
            _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        }
    }
}

bool ParticleSystem::isBlendAdditive() const {
    // Additive means the destination is kept at full weight and the source is added either scaled
    // by its alpha or as is.
    return _blendFunc.dst == GL_ONE && (_blendFunc.src == GL_SRC_ALPHA || _blendFunc.src == GL_ONE);
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = BlendFunc::ADDITIVE;
    } else if (_texture && !_texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    } else {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

NS_CC_END
