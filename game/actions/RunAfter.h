#pragma once

#include <functional>

#include "cocos2d.h"

// Runs a call, or an action, on a node once delay seconds of its time have passed: a delay and the
// call in one sequence, which stops with the node's other actions.
cocos2d::Action* runAfter(cocos2d::Node* node, float delay, const std::function<void()>& call);
cocos2d::Action* runAfter(cocos2d::Node* node, float delay, cocos2d::FiniteTimeAction* action);
