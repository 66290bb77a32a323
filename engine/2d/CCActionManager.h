#pragma once

#include <sys/types.h>

#include "base/CCRef.h"

NS_CC_BEGIN

class Action;
class Node;

// Runs the actions of every node. The Director owns one and schedules its update() first in every
// frame (Scheduler::PRIORITY_SYSTEM); Node::runAction and the other action calls of Node land here.
//
// This is the engine's interface; the bodies stay empty (no action runs) until the action classes
// are in, which fill them in without changing the interface.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts action on target; a paused one waits for resumeTarget.
    virtual void addAction(Action* action, Node* target, bool paused);
    virtual void removeAllActions();
    virtual void removeAllActionsFromTarget(Node* target);
    virtual void removeAction(Action* action);
    virtual void removeActionByTag(int tag, Node* target);
    virtual void removeAllActionsByTag(int tag, Node* target);
    virtual Action* getActionByTag(int tag, const Node* target) const;
    virtual ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    virtual void pauseTarget(Node* target);
    virtual void resumeTarget(Node* target);
    virtual void update(float dt);
};

NS_CC_END
