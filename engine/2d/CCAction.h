#pragma once

#include "base/CCRef.h"

NS_CC_BEGIN

class ActionInterval;
class Node;

// Something that changes a node over time. The ActionManager calls startWithTarget when the action
// is run, step(dt) once a frame until isDone, then stop. step turns time into update(t), which does
// the work; container actions (Sequence, the eases ...) call their members' update directly.
//
// Removing an action (stopAction, stopAllActions, cleanup) does not call stop: only an action that
// finishes, or a container that moves past a member, calls it.
class Action : public Ref, public Clonable {
public:
    static const int INVALID_TAG = -1;

    // A copy that has not run yet; the base has none.
    Action* clone() const override;
    // The action that undoes this one; the base has none.
    virtual Action* reverse() const;
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);
    // t runs from 0 to 1 over the action's duration (beyond for eases that overshoot).
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    // The node the action was run on; _target is cleared by stop.
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* originalTarget) { _originalTarget = originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

    Action() = default;
    ~Action() override = default;

protected:
    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Action);
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;

protected:
    float _duration = 0.0f;
};

// Runs an interval action at another rate: every dt reaches the inner action multiplied by the speed.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _innerAction; }
    void setInnerAction(ActionInterval* action);

    Speed* clone() const override;
    Speed* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;

    Speed() = default;
    ~Speed() override;
    bool initWithAction(ActionInterval* action, float speed);

protected:
    float _speed = 0.0f;
    ActionInterval* _innerAction = nullptr;
};

NS_CC_END
