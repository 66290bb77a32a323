/*
 * Puts a DelayTime and the action, or a CallFunc made from the call, in one Sequence run on the
 * node, and returns that sequence.
 */
#include "game/actions/RunAfter.h"

USING_NS_CC;

Action* runAfter(Node* node, float delay, const std::function<void()>& call) {
    return runAfter(node, delay, CallFunc::create(call));
}

Action* runAfter(Node* node, float delay, FiniteTimeAction* action) {
    return node->runAction(Sequence::create(DelayTime::create(delay), action, nullptr));
}
