/*
 * Plays an Armature's movements by writing each bone's tween data. play finds the movement, keeps
 * each bone's current pose as the blend start along with its key track, and enters the Blending
 * phase. update turns seconds into frames, ends the blend, wraps or clamps at durationTween, maps
 * the elapsed time to the movement's frame and poses the bones. Events are only queued there;
 * dispatchEvents, which Armature::update calls next, delivers them.
 */
#include "cocostudio/CCArmatureAnimation.h"

#include <cmath>

#include "base/ccMacros.h"
#include "cocostudio/CCArmature.h"
#include "cocostudio/CCBone.h"
#include "cocostudio/CCTween.h"

namespace cocostudio {
namespace {

constexpr float kFramesPerSecond = 60.0f;
constexpr float kHalfPi = 1.57079632679489661923f;

} // namespace

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* animation = new (std::nothrow) ArmatureAnimation();
    // A null armature is refused, and init fails when the armature has no animation data.
    if (animation && armature && animation->init(armature, armature->getSharedAnimationData())) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

bool ArmatureAnimation::init(Armature* armature, std::shared_ptr<const AnimationData> animationData) {
    _armature = armature;
    _animationData = std::move(animationData);
    return _animationData != nullptr;
}

void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    const MovementData* movement = _animationData->getMovement(animationName);
    if (!movement) {
        CCLOGERROR("Armature '%s' has no movement '%s'", _armature->getName().c_str(), animationName.c_str());
        return;
    }
    _movement = movement;
    _durationTo = durationTo < 0 ? movement->durationTo : durationTo;
    // -1 takes the movement's own setting, 0 plays once, and any positive value loops.
    _loop = loop < 0 ? movement->loop : loop > 0;
    _elapsed = 0;
    _frame = 0;
    _isPlaying = true;
    _isComplete = false;
    _isPause = false;
    const auto& bones = _armature->getBoneList();
    // Both vectors are indexed like the armature's bone list, so the bones must not change between
    // play and later updates.
    _blendFrom.resize(bones.size());
    _tracks.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        _blendFrom[i] = bones[i]->getTweenData();
        _tracks[i] = movement->getMovementBoneData(bones[i]->getName());
    }
    // _frame is 0 and update returns early for such a movement, so START and COMPLETE are never
    // queued.
    if (movement->duration <= 0) {
        // A single frame: shown at once, with no events.
        _phase = Phase::Playing;
        applyPose();
        return;
    }
    _phase = Phase::Blending;
}

void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    if (animationIndex < 0 || animationIndex >= getMovementCount()) {
        CCLOGERROR("Armature '%s' has no movement %d", _armature->getName().c_str(), animationIndex);
        return;
    }
    play(_animationData->movements[animationIndex].name, durationTo, loop);
}

void ArmatureAnimation::pause() {
    _isPause = true;
}
void ArmatureAnimation::resume() {
    _isPause = false;
}

// The phase and the pose are left as they are; only update is stopped.
void ArmatureAnimation::stop() {
    _isComplete = true;
    _isPlaying = false;
}

void ArmatureAnimation::setMovementEventCallFunc(cocos2d::Ref* target, SEL_MovementEventCallFunc callFunc) {
    _eventTarget = target;
    _eventCallFunc = callFunc;
}

void ArmatureAnimation::setMovementEventCallFunc(
    std::function<void(Armature*, MovementEventType, const std::string&)> listener) {
    _eventListener = std::move(listener);
}

// A frame longer than a second is skipped, as the engine does after a stall.
void ArmatureAnimation::update(float dt) {
    // At 60 frames a second, speed scale 1 and movement scale 1, a dt of 1/60 advances exactly one
    // frame.
    if (!_movement || _isComplete || _isPause || _movement->duration <= 0 || dt > 1) return;
    const float frames = dt * kFramesPerSecond * _speedScale * _movement->scale;
    _elapsed += frames;
    if (_phase == Phase::Blending) {
        if (_elapsed < _durationTo) {
            applyPose();
            return;
        }
        // A blend of 0 frames takes its whole update; a longer one hands its overflow on.
        _elapsed = _durationTo > 0 ? _elapsed - _durationTo : 0;
        _phase = Phase::Playing;
        _events.push_back({START, _movement->name});
    }
    const float length = static_cast<float>(_movement->durationTween);
    if (_elapsed >= length) {
        if (_loop) {
            // fmod queues a single LOOP_COMPLETE even when one update spans several lengths: with
            // length 30, 33 becomes 3.
            _elapsed = std::fmod(_elapsed, length);
            _events.push_back({LOOP_COMPLETE, _movement->name});
        } else {
            // Clamping holds the last frame on screen for good.
            _elapsed = length;
            _isComplete = true;
            _isPlaying = false;
            _events.push_back({COMPLETE, _movement->name});
        }
    }
    // Maps elapsed tween frames onto the movement's frames: duration 20, durationTween 40 and
    // elapsed 10 give frame 5.
    _frame = _elapsed * static_cast<float>(_movement->duration) / length;
    applyPose();
}

void ArmatureAnimation::applyPose() {
    const auto& bones = _armature->getBoneList();
    // The sine eases the blend out: halfway through the blend it weights the target by about
    // 0.707; after the blend, or with no blend at all, the weight is 1.
    const float blend = _phase == Phase::Blending && _durationTo > 0
                            ? std::sin(std::min(_elapsed / static_cast<float>(_durationTo), 1.0f) * kHalfPi)
                            : 1.0f;
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& bone = *bones[i];
        const MovementBoneData* track = _tracks[i];
        // A bone without keys in this movement is hidden by display index -1, while its other
        // values stay as they were.
        if (!track || track->frameList.empty()) {
            FrameData hidden = bone.getTweenData();
            hidden.displayIndex = -1;
            bone.setTweenData(hidden);
            continue;
        }
        if (_phase == Phase::Blending) {
            const FrameData target = Tween::sample(*track, 0);
            const FrameData& from = _blendFrom[i];
            // A hidden bone jumps to the target rather than blending from a pose it never showed;
            // display, blend and z are taken from the target as they cannot be interpolated.
            FrameData pose = from.displayIndex < 0 ? target : Tween::between(from, target, blend);
            pose.displayIndex = target.displayIndex;
            pose.blendFunc = target.blendFunc;
            pose.zOrder = target.zOrder;
            bone.setTweenData(pose);
        } else {
            bone.setTweenData(Tween::sample(*track, _frame));
        }
    }
    // Transforms are rebuilt once, after every bone has its new values.
    _armature->updateBoneTransforms();
}

void ArmatureAnimation::dispatchEvents() {
    if (_events.empty()) return;
    // The swap lets a callback that plays or updates queue new events into the emptied list rather
    // than the one being walked; those go out on the next dispatch.
    _dispatching.swap(_events);
    for (const Event& event : _dispatching) {
        if (_eventTarget && _eventCallFunc)
            (_eventTarget->*_eventCallFunc)(_armature, event.type, event.movementID);
        if (_eventListener) _eventListener(_armature, event.type, event.movementID);
    }
    _dispatching.clear();
}

} // namespace cocostudio
