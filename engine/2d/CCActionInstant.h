#pragma once

#include <functional>

#include "2d/CCAction.h"
#include "math/Vec2.h"

NS_CC_BEGIN

// An action with no duration: it does its work in one update and is then done. Run on its own it
// acts in the first frame after runAction; in a Sequence, in the frame the sequence reaches it.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override;
    ActionInstant* reverse() const override;
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Subclasses call this first: it marks the action done.
    void update(float time) override;

protected:
    bool _done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float time) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float time) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float time) override;
};

// Removes the target from its parent, with cleanup unless told otherwise.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);

    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float time) override;

    bool init(bool isNeedCleanUp);

protected:
    bool _isNeedCleanUp = true;
};

// Puts the target at a point.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos);

    Place* clone() const override;
    Place* reverse() const override;
    void update(float time) override;

    bool initWithPosition(const Vec2& pos);

protected:
    Vec2 _position;
};

// Calls a function, or a selector on a target object. The target object is retained while the
// action lives.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& func);
    static CallFunc* create(Ref* target, SEL_CallFunc selector);

    virtual void execute();
    Ref* getTargetCallback() const { return _selectorTarget; }
    void setTargetCallback(Ref* sel);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float time) override;

    CallFunc() = default;
    ~CallFunc() override;
    bool initWithFunction(const std::function<void()>& func);
    bool initWithTarget(Ref* target);

protected:
    Ref* _selectorTarget = nullptr;
    SEL_CallFunc _callFunc = nullptr;

private:
    std::function<void()> _function;
};

// Calls a function, or a selector on a target object, with the node the action runs on.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);

    void execute() override;
    CallFuncN* clone() const override;

    bool initWithFunction(const std::function<void(Node*)>& func);
    bool initWithTarget(Ref* target, SEL_CallFuncN selector);

protected:
    SEL_CallFuncN _callFuncN = nullptr;

private:
    std::function<void(Node*)> _functionN;
};

// Calls a selector on a target object with a fixed object, retained while the action lives.
class __CCCallFuncO : public CallFunc {
public:
    static __CCCallFuncO* create(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object);

    void execute() override;
    __CCCallFuncO* clone() const override;
    Ref* getObject() const { return _object; }
    void setObject(Ref* obj);

    ~__CCCallFuncO() override;
    bool initWithTarget(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object);

protected:
    Ref* _object = nullptr;
    SEL_CallFuncO _callFuncO = nullptr;
};

using CallFuncO = __CCCallFuncO;

NS_CC_END
