#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/CCRef.h"
#include "cocostudio/CCDatas.h"

namespace cocostudio {

class Armature;

enum MovementEventType { START, COMPLETE, LOOP_COMPLETE };

typedef void (cocos2d::Ref::*SEL_MovementEventCallFunc)(Armature*, MovementEventType, const std::string&);
#define movementEvent_selector(_SELECTOR) (cocostudio::SEL_MovementEventCallFunc)(&_SELECTOR)

// Plays the movements of an armature: 60 frames a second times the movement's and the animation's
// speed. play() first blends from the pose shown to the movement's first frame over durationTo frames
// (an update with durationTo 0 only arrives at that frame), then fires START and plays; a looping
// movement fires LOOP_COMPLETE at each wrap, another stops on its last frame and fires COMPLETE once.
// Events reach the callbacks after the update that caused them, so a callback may play another
// movement or remove the armature.
class ArmatureAnimation : public cocos2d::Ref {
public:
    static ArmatureAnimation* create(Armature* armature);

    // durationTo and loop of -1 take the movement's own; a loop above 0 loops.
    virtual void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    virtual void pause();
    virtual void resume();
    // Stops where it is, without an event.
    virtual void stop();

    void setSpeedScale(float speedScale) { _speedScale = speedScale; }
    float getSpeedScale() const { return _speedScale; }
    bool isPlaying() const { return _isPlaying; }
    bool isComplete() const { return _isComplete; }
    bool isPause() const { return _isPause; }
    std::string getCurrentMovementID() const { return _movement ? _movement->name : std::string(); }
    // The frame shown, in the movement's frames.
    float getCurrentFrame() const { return _frame; }
    int getMovementCount() const { return _animationData ? _animationData->getMovementCount() : 0; }
    const AnimationData* getAnimationData() const { return _animationData.get(); }

    void setMovementEventCallFunc(cocos2d::Ref* target, SEL_MovementEventCallFunc callFunc);
    void setMovementEventCallFunc(
        std::function<void(Armature* armature, MovementEventType movementType, const std::string& movementID)>
            listener);

    virtual void update(float dt);

protected:
    friend class Armature;

    ArmatureAnimation() = default;
    bool init(Armature* armature, std::shared_ptr<const AnimationData> animationData);
    // The callbacks for the events of the last update.
    void dispatchEvents();
    void applyPose();

    enum class Phase { Idle, Blending, Playing };

    Armature* _armature = nullptr;
    std::shared_ptr<const AnimationData> _animationData;
    const MovementData* _movement = nullptr;
    Phase _phase = Phase::Idle;
    bool _loop = false;
    int _durationTo = 0;
    float _elapsed = 0;
    float _frame = 0;
    float _speedScale = 1;
    bool _isPlaying = false;
    bool _isComplete = true;
    bool _isPause = false;
    // Per bone: its values when the blend began, and its keys in the movement (null: hidden).
    std::vector<FrameData> _blendFrom;
    std::vector<const MovementBoneData*> _tracks;

    struct Event {
        MovementEventType type;
        std::string movementID;
    };
    std::vector<Event> _events;
    std::vector<Event> _dispatching;
    cocos2d::Ref* _eventTarget = nullptr;
    SEL_MovementEventCallFunc _eventCallFunc = nullptr;
    std::function<void(Armature*, MovementEventType, const std::string&)> _eventListener;
};

} // namespace cocostudio
