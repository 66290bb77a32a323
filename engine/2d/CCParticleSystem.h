#pragma once

#include <vector>

#include "2d/CCNode.h"
#include "2d/CCProtocols.h"
#include "base/ccTypes.h"

NS_CC_BEGIN

class Texture2D;

// The particles' state, one array per property so that each pass walks one array.
struct ParticleData {
    std::vector<float> posx, posy, startPosX, startPosY;
    std::vector<float> colorR, colorG, colorB, colorA;
    std::vector<float> deltaColorR, deltaColorG, deltaColorB, deltaColorA;
    std::vector<float> size, deltaSize, rotation, deltaRotation, timeToLive;
    // Gravity mode.
    std::vector<float> dirX, dirY, radialAccel, tangentialAccel;
    // Radius mode.
    std::vector<float> angle, degreesPerSecond, radius, deltaRadius;

    void resize(int count);
    // Particle `from` takes the place of particle `to`.
    void copyParticle(int to, int from);
};

// An emitter of particles, updated every frame once it is in a running scene.
//
// Each frame it emits emissionRate particles a second up to totalParticles alive, until its duration
// has passed (DURATION_INFINITY emits for ever); each particle gets its values from the settings plus
// a random variance in [-1, 1) drawn from a generator seeded with rand(), so a run seeded with srand
// repeats. In gravity mode a particle moves by its speed along its angle and accelerates by gravity and
// by its radial and tangential acceleration; in radius mode it turns around the emitter. Size, colour
// and spin move linearly from their start to their end values over the particle's life. The position
// type decides what moving the emitter does to living particles: FREE leaves them where they are in the
// world, RELATIVE moves them with the emitter's parent, GROUPED with the emitter.
class ParticleSystem : public Node, public TextureProtocol {
public:
    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr int DURATION_INFINITY = -1;
    static constexpr int START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr int START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    bool init() override { return initWithTotalParticles(150); }
    virtual bool initWithTotalParticles(int numberOfParticles);

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // Kills the living particles at the next update and emits again from the start.
    virtual void resetSystem();
    // Stops emitting; living particles run out their lives.
    virtual void stopSystem();
    bool isActive() const { return _isActive; }
    bool isFull() const { return _particleCount == _totalParticles; }
    void pauseEmissions() { _paused = true; }
    void resumeEmissions() { _paused = false; }
    bool isPaused() const { return _paused; }

    int getParticleCount() const { return _particleCount; }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& posVar) { _posVar = posVar; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }

    // Gravity mode.
    const Vec2& getGravity() const { return _modeA.gravity; }
    void setGravity(const Vec2& gravity) { _modeA.gravity = gravity; }
    float getSpeed() const { return _modeA.speed; }
    void setSpeed(float speed) { _modeA.speed = speed; }
    float getSpeedVar() const { return _modeA.speedVar; }
    void setSpeedVar(float speedVar) { _modeA.speedVar = speedVar; }
    float getTangentialAccel() const { return _modeA.tangentialAccel; }
    void setTangentialAccel(float accel) { _modeA.tangentialAccel = accel; }
    float getTangentialAccelVar() const { return _modeA.tangentialAccelVar; }
    void setTangentialAccelVar(float accelVar) { _modeA.tangentialAccelVar = accelVar; }
    float getRadialAccel() const { return _modeA.radialAccel; }
    void setRadialAccel(float accel) { _modeA.radialAccel = accel; }
    float getRadialAccelVar() const { return _modeA.radialAccelVar; }
    void setRadialAccelVar(float accelVar) { _modeA.radialAccelVar = accelVar; }
    bool getRotationIsDir() const { return _modeA.rotationIsDir; }
    void setRotationIsDir(bool rotationIsDir) { _modeA.rotationIsDir = rotationIsDir; }

    // Radius mode.
    float getStartRadius() const { return _modeB.startRadius; }
    void setStartRadius(float radius) { _modeB.startRadius = radius; }
    float getStartRadiusVar() const { return _modeB.startRadiusVar; }
    void setStartRadiusVar(float radiusVar) { _modeB.startRadiusVar = radiusVar; }
    float getEndRadius() const { return _modeB.endRadius; }
    void setEndRadius(float radius) { _modeB.endRadius = radius; }
    float getEndRadiusVar() const { return _modeB.endRadiusVar; }
    void setEndRadiusVar(float radiusVar) { _modeB.endRadiusVar = radiusVar; }
    float getRotatePerSecond() const { return _modeB.rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _modeB.rotatePerSecond = degrees; }
    float getRotatePerSecondVar() const { return _modeB.rotatePerSecondVar; }
    void setRotatePerSecondVar(float degreesVar) { _modeB.rotatePerSecondVar = degreesVar; }

    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float spinVar) { _startSpinVar = spinVar; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float spinVar) { _endSpinVar = spinVar; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    int getTotalParticles() const { return _totalParticles; }
    virtual void setTotalParticles(int totalParticles);
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    // Removes the emitter from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool autoRemove) { _isAutoRemoveOnFinish = autoRemove; }

    // A texture whose alpha is not premultiplied turns the default blend function into the plain alpha
    // one, as the engine does.
    Texture2D* getTexture() const override { return _texture; }
    void setTexture(Texture2D* texture) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) override;
    bool isBlendAdditive() const;
    void setBlendAdditive(bool additive);
    void setOpacityModifyRGB(bool modify) override { _opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    ParticleSystem() = default;
    ~ParticleSystem() override;

protected:
    void addParticles(int count);
    void updateBlendFunc();
    // Hook for drawing subclasses after the particles moved.
    virtual void updateParticleQuads() {}
    // Where new particles start and where living ones are measured from, by position type.
    Vec2 emitterReference() const;

    ParticleData _particleData;
    int _particleCount = 0;
    int _totalParticles = 0;
    int _allocatedParticles = 0;
    float _elapsed = 0;
    float _emitCounter = 0;
    bool _isActive = true;
    bool _paused = false;
    bool _isAutoRemoveOnFinish = false;

    struct {
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        bool rotationIsDir = false;
    } _modeA;
    struct {
        float startRadius = 0, startRadiusVar = 0;
        float endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    } _modeB;

    float _duration = 0;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    Mode _emitterMode = Mode::GRAVITY;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    float _emissionRate = 0;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
    PositionType _positionType = PositionType::FREE;
};

NS_CC_END
