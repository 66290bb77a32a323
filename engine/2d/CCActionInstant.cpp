/*
 * Instant actions: each does its work in a single update and then reports done. ActionInstant
 * holds the done flag, clears it on start and sets it in its own update, and its step calls
 * update(1), so one frame completes it. Each subclass's update calls the base first, then acts on
 * _target (visibility, removal, position) or calls back. The CallFunc family stores either a
 * std::function or a retained target with a member-function selector; execute uses the selector
 * when both selector and target are set.
 */
#include "2d/CCActionInstant.h"

#include "2d/ActionCreation.h"
#include "2d/CCNode.h"

NS_CC_BEGIN

namespace {

// The same as the no-argument createAutoreleased<T>(): an init that always succeeds.
template <class T> T* createPlain() {
    return createAutoreleased<T>([](T*) { return true; });
}

} // namespace

// ---- ActionInstant ----

ActionInstant* ActionInstant::clone() const {
    CCASSERT(false, "this action cannot be cloned");
    return nullptr;
}

ActionInstant* ActionInstant::reverse() const {
    CCASSERT(false, "this action cannot be reversed");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Clearing the flag here lets the same action run again when it is started again.
    _done = false;
}

void ActionInstant::step(float) {
    // dt is ignored: whatever the frame length, one step finishes the action.
    update(1.0f);
}

void ActionInstant::update(float) {
    _done = true;
}

// ---- visibility ----

Show* Show::create() {
    return createPlain<Show>();
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float time) {
    ActionInstant::update(time);
    // Show and Hide reverse into each other; ToggleVisibility reverses to itself, because toggling
    // twice restores the state.
    _target->setVisible(true);
}

Hide* Hide::create() {
    return createPlain<Hide>();
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float time) {
    ActionInstant::update(time);
    _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createPlain<ToggleVisibility>();
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

void ToggleVisibility::update(float time) {
    ActionInstant::update(time);
    _target->setVisible(!_target->isVisible());
}

// ---- RemoveSelf ----

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
    return createAutoreleased<RemoveSelf>([&](RemoveSelf* r) { return r->init(isNeedCleanUp); });
}

bool RemoveSelf::init(bool isNeedCleanUp) {
    _isNeedCleanUp = isNeedCleanUp;
    return true;
}

RemoveSelf* RemoveSelf::clone() const {
    return create(_isNeedCleanUp);
}

RemoveSelf* RemoveSelf::reverse() const {
    return create(_isNeedCleanUp);
}

void RemoveSelf::update(float time) {
    ActionInstant::update(time);
    // With cleanup on, the engine's cleanup stops the node's actions and scheduled callbacks as it
    // leaves its parent.
    _target->removeFromParentAndCleanup(_isNeedCleanUp);
}

// ---- Place ----

Place* Place::create(const Vec2& pos) {
    return createAutoreleased<Place>([&](Place* p) { return p->initWithPosition(pos); });
}

bool Place::initWithPosition(const Vec2& pos) {
    _position = pos;
    return true;
}

Place* Place::clone() const {
    return create(_position);
}

// No earlier position is recorded, so the reverse places the node at the same point.
Place* Place::reverse() const {
    return create(_position);
}

void Place::update(float time) {
    ActionInstant::update(time);
    _target->setPosition(_position);
}

// ---- CallFunc ----

CallFunc* CallFunc::create(const std::function<void()>& func) {
    return createAutoreleased<CallFunc>([&](CallFunc* c) { return c->initWithFunction(func); });
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    return createAutoreleased<CallFunc>([&](CallFunc* c) {
        // The selector is stored first; initWithTarget only retains the target.
        c->_callFunc = selector;
        return c->initWithTarget(target);
    });
}

CallFunc::~CallFunc() {
    CC_SAFE_RELEASE(_selectorTarget);
}

bool CallFunc::initWithFunction(const std::function<void()>& func) {
    _function = func;
    return true;
}

bool CallFunc::initWithTarget(Ref* target) {
    setTargetCallback(target);
    return true;
}

void CallFunc::setTargetCallback(Ref* sel) {
    // Passing the target already held returns here; otherwise the new one is retained before the
    // old one is released.
    if (sel == _selectorTarget) return;
    CC_SAFE_RETAIN(sel);
    CC_SAFE_RELEASE(_selectorTarget);
    _selectorTarget = sel;
}

CallFunc* CallFunc::clone() const {
    // The selector form is chosen whenever a target is set. reverse returns this same copy, since
    // a call cannot be undone.
    if (_selectorTarget) return create(_selectorTarget, _callFunc);
    return create(_function);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float time) {
    ActionInstant::update(time);
    execute();
}

void CallFunc::execute() {
    // The selector wins: when a target, a selector and a function are all set, only the selector
    // runs.
    if (_callFunc && _selectorTarget)
        (_selectorTarget->*_callFunc)();
    else if (_function)
        _function();
}

// ---- CallFuncN ----

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func) {
    return createAutoreleased<CallFuncN>([&](CallFuncN* c) { return c->initWithFunction(func); });
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    return createAutoreleased<CallFuncN>([&](CallFuncN* c) { return c->initWithTarget(target, selector); });
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func) {
    _functionN = func;
    return true;
}

bool CallFuncN::initWithTarget(Ref* target, SEL_CallFuncN selector) {
    _callFuncN = selector;
    // Only _callFuncN is set here, so the base _callFunc stays null; the overridden execute passes
    // the target node.
    return CallFunc::initWithTarget(target);
}

CallFuncN* CallFuncN::clone() const {
    if (_selectorTarget) return create(_selectorTarget, _callFuncN);
    return create(_functionN);
}

void CallFuncN::execute() {
    if (_callFuncN && _selectorTarget)
        (_selectorTarget->*_callFuncN)(_target);
    else if (_functionN)
        _functionN(_target);
}

// ---- __CCCallFuncO ----

__CCCallFuncO* __CCCallFuncO::create(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object) {
    return createAutoreleased<__CCCallFuncO>(
        [&](__CCCallFuncO* c) { return c->initWithTarget(selectorTarget, selector, object); });
}

__CCCallFuncO::~__CCCallFuncO() {
    CC_SAFE_RELEASE(_object);
}

bool __CCCallFuncO::initWithTarget(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object) {
    _callFuncO = selector;
    // The object is retained here and released when it is replaced or the action is destroyed.
    setObject(object);
    return CallFunc::initWithTarget(selectorTarget);
}

void __CCCallFuncO::setObject(Ref* obj) {
    if (obj == _object) return;
    CC_SAFE_RETAIN(obj);
    CC_SAFE_RELEASE(_object);
    _object = obj;
}

__CCCallFuncO* __CCCallFuncO::clone() const {
    return create(_selectorTarget, _callFuncO, _object);
}

void __CCCallFuncO::execute() {
    // There is no function form: without both a selector and a target, this does nothing.
    if (_callFuncO && _selectorTarget) (_selectorTarget->*_callFuncO)(_object);
}

NS_CC_END
