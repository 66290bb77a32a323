/*
 * Implements the engine's timed actions. The ActionInterval base turns each frame's dt into a
 * normalized time t in [0, 1] and calls update(t), and subclasses map t onto a node's rotation,
 * position, scale, visibility or opacity. Sequence and Spawn combine actions as left-nested pairs
 * built by initWithPairs, while Repeat and RepeatForever restart one inner action. Each container
 * retains its children and drives them with startWithTarget, update and stop. Actions that change
 * a node read its starting state in startWithTarget, so that call must come before update; clone
 * and reverse build new actions from the stored parameters.
 */
#include "2d/CCActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "2d/ActionCreation.h"
#include "2d/CCActionInstant.h"
#include "2d/CCNode.h"

NS_CC_BEGIN

namespace {

// Stands in for the missing second action of a one-action Sequence or Spawn.
class ExtraAction : public FiniteTimeAction {
public:
    // Its init lambda only reports success and sets nothing, so clone and reverse each hand back a
    // fresh pad.
    static ExtraAction* create() {
        return createAutoreleased<ExtraAction>([](ExtraAction*) { return true; });
    }
    ExtraAction* clone() const override { return create(); }
    ExtraAction* reverse() const override { return create(); }
};

// Reads actions from the variadic list until the first nullptr. A null first argument yields an
// empty vector, which makes init fail.
Vector<FiniteTimeAction*> collectActions(FiniteTimeAction* first, va_list args) {
    Vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* action = first; action; action = va_arg(args, FiniteTimeAction*))
        actions.pushBack(action);
    return actions;
}

// Folds a list into left-nested pairs, ((a, b), c) ..., and inits `self` with the outermost pair.
template <class Pair> bool initWithPairs(Pair* self, const Vector<FiniteTimeAction*>& actions) {
    // Example with [a, b, c]: prev starts as a, the loop builds Pair(a, b), and self becomes
    // Pair(Pair(a, b), c). With one action the pad fills the second slot; with none, init fails.
    const ssize_t count = actions.size();
    if (count == 0) return false;
    if (count == 1) return self->initWithTwoActions(actions.at(0), ExtraAction::create());
    FiniteTimeAction* prev = actions.at(0);
    for (ssize_t i = 1; i < count - 1; ++i)
        prev = Pair::createWithTwoActions(prev, actions.at(i));
    return self->initWithTwoActions(prev, actions.at(count - 1));
}

// Replaces a retained member.
template <class T> void assignRetained(T*& member, T* value) {
    // Retaining before releasing keeps the object alive when value is the object already held. In
    // the other order, a last reference would be freed and then stored.
    CC_SAFE_RETAIN(value);
    CC_SAFE_RELEASE(member);
    member = value;
}

} // namespace

// ---- ActionInterval ----

bool ActionInterval::initWithDuration(float d) {
    // Resets the clock so that a freshly built action's first step is the start tick. It returns
    // true for any d; a d of 0 or less later yields t = 1.
    _duration = d;
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
    return true;
}

// Clears the clock again, so an action restarted by a container (Sequence, Repeat, RepeatForever)
// begins a new run from t = 0.
void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
}

// Example with duration 2 and frames of 0.5: the first step gives elapsed 0 and update(0), and the
// next ones give update(0.25), (0.5), (0.75) and (1). The last of these also sets _done.
void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }
    // A duration of 0 or less skips the division and goes straight to t = 1. Otherwise the min/max
    // hold t in [0, 1], so a long frame that carries elapsed past the duration still gives 1.
    const float t = _duration > 0.0f ? std::max(0.0f, std::min(1.0f, _elapsed / _duration)) : 1.0f;
    update(t);
    // Set after update(t), so during that call isDone() still reports the previous step's state,
    // which Blink::update reads.
    _done = _elapsed >= _duration;
}

// The base stores only a duration, so it asserts; subclasses that can be copied override this.
ActionInterval* ActionInterval::clone() const {
    CCASSERT(false, "this action cannot be cloned");
    return nullptr;
}

ActionInterval* ActionInterval::reverse() const {
    CCASSERT(false, "this action cannot be reversed");
    return nullptr;
}

// ---- Sequence ----

Sequence* Sequence::create(FiniteTimeAction* action1, ...) {
    // va_start and va_end bracket the list here because createWithVariableList takes an already
    // started va_list.
    va_list params;
    va_start(params, action1);
    Sequence* ret = createWithVariableList(action1, params);
    va_end(params);
    return ret;
}

Sequence* Sequence::createWithVariableList(FiniteTimeAction* action1, va_list args) {
    return create(collectActions(action1, args));
}

// Builds the nested pairs from a vector; an empty vector makes init fail.
Sequence* Sequence::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    return createAutoreleased<Sequence>([&](Sequence* s) { return s->init(arrayOfActions); });
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    return createAutoreleased<Sequence>(
        [&](Sequence* s) { return s->initWithTwoActions(actionOne, actionTwo); });
}

// Releases the pair taken by assignRetained. A slot stays null if initWithTwoActions returned
// early.
Sequence::~Sequence() {
    CC_SAFE_RELEASE(_actions[0]);
    CC_SAFE_RELEASE(_actions[1]);
}

bool Sequence::init(const Vector<FiniteTimeAction*>& arrayOfActions) {
    return initWithPairs(this, arrayOfActions);
}

bool Sequence::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo) {
    CCASSERT(actionOne && actionTwo, "a sequence needs two actions");
    if (!actionOne || !actionTwo) return false;
    // The duration is the sum: 1 s then 3 s gives 4 s. With nested pairs, the outer pair's sum
    // covers every action in the list.
    ActionInterval::initWithDuration(actionOne->getDuration() + actionTwo->getDuration());
    assignRetained(_actions[0], actionOne);
    assignRetained(_actions[1], actionTwo);
    return true;
}

Sequence* Sequence::clone() const {
    // Clones the two slots, so a clone of a longer sequence keeps the same nested shape.
    return createWithTwoActions(_actions[0]->clone(), _actions[1]->clone());
}

Sequence* Sequence::reverse() const {
    // Reverses the order as well as each action: (a, b) becomes (reverse b, reverse a).
    return createWithTwoActions(_actions[1]->reverse(), _actions[0]->reverse());
}

void Sequence::startWithTarget(Node* target) {
    // An instant first action gets no share, so it runs once, as the second action starts.
    if (_duration > FLT_EPSILON)
        _split = _actions[0]->getDuration() > FLT_EPSILON ? _actions[0]->getDuration() / _duration : 0.0f;
    // Example: 1 s then 3 s gives _split 0.25, so any t below 0.25 belongs to the first action.
    ActionInterval::startWithTarget(target);
    // A value of -1 marks that no child has started yet; update and stop both test for it.
    _last = -1;
}

void Sequence::stop() {
    // Only the child that update last started is stopped. With _last = -1, no child has been
    // started, so none is stopped.
    if (_last != -1) _actions[_last]->stop();
    ActionInterval::stop();
}

bool Sequence::isDone() const {
    // An instant last action is done only once it has run.
    if (dynamic_cast<ActionInstant*>(_actions[1])) return _done && _actions[1]->isDone();
    return _done;
}

void Sequence::update(float t) {
    int found = 0;
    float newT = 0.0f;
    if (t < _split) {
        // The guard avoids dividing by a zero _split.
        newT = _split != 0.0f ? t / _split : 1.0f;
    } else {
        found = 1;
        // A _split of 1 would divide by zero here, so the second child just gets 1.
        newT = _split == 1.0f ? 1.0f : (t - _split) / (1.0f - _split);
    }

    if (found == 1) {
        if (_last == -1) {
            // The first action was skipped over: run it to its end first.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            // The first child was running: it is finished at 1 and stopped before the second child
            // starts.
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Going backwards (a reversed time).
        _actions[1]->update(0.0f);
        _actions[1]->stop();
    }

    // An instant action that already ran stays done.
    if (found == _last && _actions[found]->isDone()) return;
    // A child is restarted only when the chosen slot changes, so it keeps its captured start state
    // across frames.
    if (found != _last) _actions[found]->startWithTarget(_target);
    _actions[found]->update(newT);
    _last = found;
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createAutoreleased<Repeat>([&](Repeat* r) { return r->initWithAction(action, times); });
}

Repeat::~Repeat() {
    CC_SAFE_RELEASE(_innerAction);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    CCASSERT(action != nullptr, "action must not be null");
    if (!action) return false;
    // Example: a 1 s action repeated 3 times lasts 3 s; an action of 0 s keeps the repeat at 0 s.
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    _times = times;
    _total = 0;
    assignRetained(_innerAction, action);
    // Remembered so that update gives no leftover time to an instant inner action.
    _actionInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
    return true;
}

Repeat* Repeat::clone() const {
    return create(_innerAction->clone(), _times);
}

Repeat* Repeat::reverse() const {
    // Reverses the inner action and keeps the count.
    return create(_innerAction->reverse(), _times);
}

void Repeat::startWithTarget(Node* target) {
    _total = 0;
    // A repeat of instant actions has no duration: every round is due at once.
    _nextDt = _duration > 0.0f ? _innerAction->getDuration() / _duration : 0.0f;
    ActionInterval::startWithTarget(target);
    // The inner action starts together with the repeat, so round one is already running before the
    // first update; later rounds are restarted inside update.
    _innerAction->startWithTarget(target);
}

void Repeat::stop() {
    _innerAction->stop();
    ActionInterval::stop();
}

// Example, a 1 s action 3 times: _nextDt starts at 1/3, and update(0.2) gives the inner action
// fmod(0.6, 1) = 0.6. update(0.5) crosses 1/3: round one gets update(1), is stopped and restarted,
// _total becomes 1 and _nextDt 2/3. The new round then gets 0.5 * 3 - 1 = 0.5.
void Repeat::update(float dt) {
    // One round's share of the whole, which is 1 / _times when the duration is positive.
    const float share = _duration > 0.0f ? _innerAction->getDuration() / _duration : 0.0f;
    if (dt < _nextDt) {
        _innerAction->update(std::fmod(dt * static_cast<float>(_times), 1.0f));
        return;
    }
    // The loop can finish several rounds in one frame when dt jumps over more than one boundary;
    // _total never passes _times.
    while (dt >= _nextDt && _total < _times) {
        _innerAction->update(1.0f);
        ++_total;
        _innerAction->stop();
        _innerAction->startWithTarget(_target);
        _nextDt = share * static_cast<float>(_total + 1);
    }
    // Float sums can leave the last round a hair short of the end.
    if (std::fabs(dt - 1.0f) < FLT_EPSILON && _total < _times) {
        _innerAction->update(1.0f);
        ++_total;
    }
    // An instant inner action runs only inside the loop and gets no leftover time.
    if (_actionInstant) return;
    // After the last round, the inner action is stopped rather than given leftover time.
    if (_total == _times)
        _innerAction->stop();
    else
        // The time past the round's end goes into the new round.
        _innerAction->update(dt * static_cast<float>(_times) - static_cast<float>(_total));
}

// Counts rounds, not the clock, so a Repeat of 0 times reports done at once.
bool Repeat::isDone() const {
    return _total == _times;
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>([&](RepeatForever* r) { return r->initWithAction(action); });
}

RepeatForever::~RepeatForever() {
    CC_SAFE_RELEASE(_innerAction);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    CCASSERT(action != nullptr, "action must not be null");
    if (!action) return false;
    setInnerAction(action);
    return true;
}

void RepeatForever::setInnerAction(ActionInterval* action) {
    assignRetained(_innerAction, action);
}

RepeatForever* RepeatForever::clone() const {
    return create(_innerAction->clone());
}

RepeatForever* RepeatForever::reverse() const {
    return create(_innerAction->reverse());
}

// Both the wrapper's clock and the inner action start. Only the inner clock drives progress, since
// step below never calls ActionInterval::step.
void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

// Example with a 1 s inner action: a frame that takes its elapsed to 1.3 finishes the round. The
// action is then restarted, stepped by 0 (the start tick, update(0)) and stepped by 0.3, leaving
// it at t = 0.3.
void RepeatForever::step(float dt) {
    _innerAction->step(dt);
    const float duration = _innerAction->getDuration();
    if (!_innerAction->isDone() || duration <= 0.0f) return;
    float overshoot = _innerAction->getElapsed() - duration;
    // Overshoot longer than one round is cut down: elapsed 3.5 gives 2.5, then 0.5, so whole
    // skipped rounds are dropped.
    if (overshoot > duration) overshoot = std::fmod(overshoot, duration);
    _innerAction->startWithTarget(_target);
    // Needed because a restarted action's first step only starts its clock and ignores dt; without
    // it, the overshoot would be lost.
    _innerAction->step(0.0f);
    _innerAction->step(overshoot);
}

// ---- Spawn ----

Spawn* Spawn::create(FiniteTimeAction* action1, ...) {
    va_list params;
    va_start(params, action1);
    Spawn* ret = createWithVariableList(action1, params);
    va_end(params);
    return ret;
}

Spawn* Spawn::createWithVariableList(FiniteTimeAction* action1, va_list args) {
    return create(collectActions(action1, args));
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& arrayOfActions) {
    return createAutoreleased<Spawn>([&](Spawn* s) { return s->init(arrayOfActions); });
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    return createAutoreleased<Spawn>([&](Spawn* s) { return s->initWithTwoActions(action1, action2); });
}

Spawn::~Spawn() {
    CC_SAFE_RELEASE(_one);
    CC_SAFE_RELEASE(_two);
}

bool Spawn::init(const Vector<FiniteTimeAction*>& arrayOfActions) {
    return initWithPairs(this, arrayOfActions);
}

bool Spawn::initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2) {
    CCASSERT(action1 && action2, "a spawn needs two actions");
    if (!action1 || !action2) return false;
    const float d1 = action1->getDuration();
    const float d2 = action2->getDuration();
    // The pair lasts as long as its longer action.
    ActionInterval::initWithDuration(std::max(d1, d2));
    FiniteTimeAction* one = action1;
    FiniteTimeAction* two = action2;
    // Example: 2 s and 0.5 s gives two = Sequence(action2, DelayTime of 1.5 s), so both children
    // last 2 s and one t drives them alike.
    if (d1 > d2)
        two = Sequence::createWithTwoActions(action2, DelayTime::create(d1 - d2));
    else if (d1 < d2)
        one = Sequence::createWithTwoActions(action1, DelayTime::create(d2 - d1));
    assignRetained(_one, one);
    assignRetained(_two, two);
    return true;
}

Spawn* Spawn::clone() const {
    // Clones the padded children, so the clone keeps the padding without recomputing it.
    return createWithTwoActions(_one->clone(), _two->clone());
}

Spawn* Spawn::reverse() const {
    // Reversing a padded child gives Sequence(delay, reversed action), so in the reverse the
    // shorter action runs at the end of the span.
    return createWithTwoActions(_one->reverse(), _two->reverse());
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::stop() {
    _one->stop();
    _two->stop();
    ActionInterval::stop();
}

// Both children get the same t; padding made their durations equal, so t is the same share of time
// for each.
void Spawn::update(float time) {
    _one->update(time);
    _two->update(time);
}

// ---- RotateTo ----

namespace {

// Brings the start angle into (-360, 360) and picks the short way to the destination.
void calculateAngles(float& startAngle, float& diffAngle, float dstAngle) {
    // Example: start 370 and destination 350 gives fmod 10, and diff 340 is over 180, so it
    // becomes -20, turning 20 degrees back. Start -30 to 200 gives diff 230, which becomes -130.
    startAngle = std::fmod(startAngle, startAngle > 0.0f ? 360.0f : -360.0f);
    diffAngle = dstAngle - startAngle;
    if (diffAngle > 180.0f) diffAngle -= 360.0f;
    if (diffAngle < -180.0f) diffAngle += 360.0f;
}

} // namespace

RotateTo* RotateTo::create(float duration, float dstAngle) {
    return create(duration, dstAngle, dstAngle);
}

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY) {
    return createAutoreleased<RotateTo>(
        [&](RotateTo* r) { return r->initWithDuration(duration, dstAngleX, dstAngleY); });
}

bool RotateTo::initWithDuration(float duration, float dstAngleX, float dstAngleY) {
    ActionInterval::initWithDuration(duration);
    _dstAngle.set(dstAngleX, dstAngleY);
    return true;
}

RotateTo* RotateTo::clone() const {
    return create(_duration, _dstAngle.x, _dstAngle.y);
}

RotateTo* RotateTo::reverse() const {
    CCASSERT(false, "RotateTo cannot be reversed");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Captured here, not at creation, so the same action can run on any node or run again.
    _startAngle.set(target->getRotationSkewX(), target->getRotationSkewY());
    calculateAngles(_startAngle.x, _diffAngle.x, _dstAngle.x);
    calculateAngles(_startAngle.y, _diffAngle.y, _dstAngle.y);
}

void RotateTo::update(float time) {
    if (!_target) return;
    // Uses the folded start angle, so a node that began at 370 is set to 10 by update(0).
    _target->setRotationSkewX(_startAngle.x + _diffAngle.x * time);
    _target->setRotationSkewY(_startAngle.y + _diffAngle.y * time);
}

// ---- RotateBy ----

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return create(duration, deltaAngle, deltaAngle);
}

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY) {
    return createAutoreleased<RotateBy>(
        [&](RotateBy* r) { return r->initWithDuration(duration, deltaAngleX, deltaAngleY); });
}

bool RotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle.set(deltaAngleX, deltaAngleY);
    return true;
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _deltaAngle.x, _deltaAngle.y);
}

RotateBy* RotateBy::reverse() const {
    // Negates the delta; the reverse turns back from wherever the node is when it starts.
    return create(_duration, -_deltaAngle.x, -_deltaAngle.y);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startAngle.set(target->getRotationSkewX(), target->getRotationSkewY());
}

void RotateBy::update(float time) {
    if (!_target) return;
    _target->setRotationSkewX(_startAngle.x + _deltaAngle.x * time);
    _target->setRotationSkewY(_startAngle.y + _deltaAngle.y * time);
}

// ---- MoveBy ----

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    return create(duration, Vec3(deltaPosition.x, deltaPosition.y, 0.0f));
}

MoveBy* MoveBy::create(float duration, const Vec3& deltaPosition) {
    return createAutoreleased<MoveBy>(
        [&](MoveBy* m) { return m->initWithDuration(duration, deltaPosition); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    return initWithDuration(duration, Vec3(deltaPosition.x, deltaPosition.y, 0.0f));
}

bool MoveBy::initWithDuration(float duration, const Vec3& deltaPosition) {
    ActionInterval::initWithDuration(duration);
    _positionDelta = deltaPosition;
    return true;
}

Vec3 MoveBy::positionOf(const Node* target) {
    return {target->getPositionX(), target->getPositionY(), 0.0f};
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _positionDelta);
}

MoveBy* MoveBy::reverse() const {
    return create(_duration, -_positionDelta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Start and previous positions both begin at the node, so the first update sees no outside
    // motion.
    _previousPosition = _startPosition = positionOf(target);
}

void MoveBy::update(float time) {
    if (!_target) return;
    // Example: start (0, 0) and delta (100, 0); after update(0.5) the node is at (50, 0). If game
    // code then moves it to (50, 10), update(0.6) shifts the start to (0, 10) and sets (60, 10).
    _startPosition = _startPosition + (positionOf(_target) - _previousPosition);
    const Vec3 newPosition = _startPosition + _positionDelta * time;
    // Only x and y reach the node; z of the delta is not applied.
    _target->setPosition(newPosition.x, newPosition.y);
    // Stores the point just set, which the next update compares with the node's position.
    _previousPosition = newPosition;
}

// ---- MoveTo ----

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return create(duration, Vec3(position.x, position.y, 0.0f));
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    return createAutoreleased<MoveTo>([&](MoveTo* m) { return m->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    return initWithDuration(duration, Vec3(position.x, position.y, 0.0f));
}

bool MoveTo::initWithDuration(float duration, const Vec3& position) {
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _endPosition);
}

MoveTo* MoveTo::reverse() const {
    CCASSERT(false, "MoveTo cannot be reversed");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // MoveBy::startWithTarget runs first so the stacking positions exist before the delta is
    // measured. Example: node at (10, 10) and end (110, 10) gives delta (100, 0).
    _positionDelta = _endPosition - positionOf(target);
}

// ---- BezierBy ----

namespace {

// One coordinate of a cubic Bezier in Bernstein form with u = 1 - t. It returns a at t = 0 and d
// at t = 1; at t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

} // namespace

BezierBy* BezierBy::create(float t, const ccBezierConfig& c) {
    return createAutoreleased<BezierBy>([&](BezierBy* b) { return b->initWithDuration(t, c); });
}

bool BezierBy::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _config = c;
    return true;
}

BezierBy* BezierBy::clone() const {
    return create(_duration, _config);
}

BezierBy* BezierBy::reverse() const {
    // Rebases the path on its end point. With end (100, 0), cp1 (0, 50) and cp2 (100, 50), the
    // reverse has end (-100, 0), cp1 (0, 50) and cp2 (-100, 50), which traces the same curve back
    // to the start.
    ccBezierConfig r;
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return create(_duration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _previousPosition = _startPosition = target->getPosition();
}

void BezierBy::update(float time) {
    if (!_target) return;
    // The first point is 0 because the path is an offset from _startPosition.
    const Vec2 offset(
        bezierAt(0.0f, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, time),
        bezierAt(0.0f, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, time));
    // Stacks with other moves, as MoveBy does.
    _startPosition += _target->getPosition() - _previousPosition;
    const Vec2 newPosition = _startPosition + offset;
    _target->setPosition(newPosition);
    _previousPosition = newPosition;
}

// ---- BezierTo ----

BezierTo* BezierTo::create(float t, const ccBezierConfig& c) {
    return createAutoreleased<BezierTo>([&](BezierTo* b) { return b->initWithDuration(t, c); });
}

bool BezierTo::initWithDuration(float t, const ccBezierConfig& c) {
    ActionInterval::initWithDuration(t);
    _toConfig = c;
    return true;
}

BezierTo* BezierTo::clone() const {
    return create(_duration, _toConfig);
}

BezierTo* BezierTo::reverse() const {
    CCASSERT(false, "BezierTo cannot be reversed");
    return nullptr;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Turns absolute points into offsets from the start so that BezierBy::update draws the curve
    // through them. Example: start (50, 50) and end (150, 50) gives an offset end of (100, 0).
    _config.controlPoint_1 = _toConfig.controlPoint_1 - _startPosition;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - _startPosition;
    _config.endPosition = _toConfig.endPosition - _startPosition;
}

// ---- ScaleTo ----

ScaleTo* ScaleTo::create(float duration, float s) {
    return create(duration, s, s);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleTo>([&](ScaleTo* a) { return a->initWithDuration(duration, sx, sy); });
}

bool ScaleTo::initWithDuration(float duration, float s) {
    return initWithDuration(duration, s, s);
}

bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    ActionInterval::initWithDuration(duration);
    _endScaleX = sx;
    _endScaleY = sy;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endScaleX, _endScaleY);
}

ScaleTo* ScaleTo::reverse() const {
    CCASSERT(false, "ScaleTo cannot be reversed");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    // Example: scale 2 to 0.5 gives delta -1.5, so update(0.5) sets 1.25.
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
}

void ScaleTo::update(float time) {
    if (!_target) return;
    _target->setScaleX(_startScaleX + _deltaX * time);
    _target->setScaleY(_startScaleY + _deltaY * time);
}

// ---- ScaleBy ----

ScaleBy* ScaleBy::create(float duration, float s) {
    return create(duration, s, s);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleBy>([&](ScaleBy* a) { return a->initWithDuration(duration, sx, sy); });
}

ScaleBy* ScaleBy::clone() const {
    return create(_duration, _endScaleX, _endScaleY);
}

ScaleBy* ScaleBy::reverse() const {
    // Uses the reciprocal factor, so 2 becomes 0.5, undoing a run that started from the same
    // scale.
    return create(_duration, 1.0f / _endScaleX, 1.0f / _endScaleY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Here _endScaleX holds a factor, not a final scale: start 2 with factor 1.5 gives delta 1,
    // ending at 3. This overwrites the deltas set by ScaleTo::startWithTarget.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

// ---- Blink ----

Blink* Blink::create(float duration, int blinks) {
    return createAutoreleased<Blink>([&](Blink* b) { return b->initWithDuration(duration, blinks); });
}

bool Blink::initWithDuration(float duration, int blinks) {
    CCASSERT(blinks >= 0, "blinks must not be negative");
    if (blinks < 0) return false;
    ActionInterval::initWithDuration(duration);
    _times = blinks;
    return true;
}

Blink* Blink::clone() const {
    return create(_duration, _times);
}

Blink* Blink::reverse() const {
    // A blink looks the same forwards and backwards, so reverse is a copy.
    return create(_duration, _times);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Saved so that stop can restore visibility whatever state the last update left.
    _originalState = target->isVisible();
}

void Blink::stop() {
    // Restores the visibility captured at start; this is skipped when there is no target.
    if (_target) _target->setVisible(_originalState);
    ActionInterval::stop();
}

void Blink::update(float time) {
    if (!_target || isDone()) return;
    // Each blink: hidden for the first half of its slice, shown for the second.
    const float slice = 1.0f / static_cast<float>(_times);
    // Example with 4 blinks: slice 0.25. At t = 0.1 the remainder 0.1 is not above 0.125, so the
    // node is hidden; at t = 0.2 the remainder is 0.2, so it is shown.
    _target->setVisible(std::fmod(time, slice) > slice / 2.0f);
}

// ---- FadeTo, FadeIn, FadeOut ----

FadeTo* FadeTo::create(float duration, GLubyte opacity) {
    return createAutoreleased<FadeTo>([&](FadeTo* f) { return f->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, GLubyte opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const {
    CCASSERT(false, "FadeTo cannot be reversed");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float time) {
    if (!_target) return;
    // The difference is taken as int after promotion, so fading down works: from 200 to 50 at t =
    // 0.5 gives 200 - 75 = 125.
    const float opacity =
        static_cast<float>(_fromOpacity) + static_cast<float>(_toOpacity - _fromOpacity) * time;
    // Truncated as the engine does; held in range where an overshooting ease leaves it.
    _target->setOpacity(static_cast<GLubyte>(std::clamp(opacity, 0.0f, 255.0f)));
}

FadeIn* FadeIn::create(float d) {
    // A FadeTo with a fixed target of 255; FadeOut below uses 0.
    return createAutoreleased<FadeIn>([&](FadeIn* f) { return f->initWithDuration(d, 255); });
}

FadeIn* FadeIn::clone() const {
    return create(_duration);
}

FadeTo* FadeIn::reverse() const {
    // Returns a FadeOut typed as FadeTo*, the return type FadeIn declares for reverse.
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float d) {
    return createAutoreleased<FadeOut>([&](FadeOut* f) { return f->initWithDuration(d, 0); });
}

FadeOut* FadeOut::clone() const {
    return create(_duration);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float d) {
    return createAutoreleased<DelayTime>([&](DelayTime* a) { return a->initWithDuration(d); });
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

DelayTime* DelayTime::reverse() const {
    // Waiting has no direction, so reverse is another delay of the same length.
    return create(_duration);
}

NS_CC_END
