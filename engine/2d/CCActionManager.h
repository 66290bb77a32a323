#pragma once

#include <sys/types.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "base/CCRef.h"

NS_CC_BEGIN

class Action;
class Node;

// Runs the actions of every node. The Director owns one and schedules its update() first in every
// frame (Scheduler::PRIORITY_SYSTEM); Node::runAction and the other action calls of Node land here.
//
// A target (a node with actions) is retained while it has actions, its actions while they run.
// update steps the targets in the order they got their first action, and each target's actions in
// the order they were added; a finished action is stopped and removed. Actions added during update
// to a target not yet stepped in this frame, or to the one being stepped, take their first step in
// this frame; a target that only the manager still holds is let go after its step.
// Removing actions (removeAction, removeAllActionsFromTarget ...) does not call their stop.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts action on target; a paused one waits for resumeTarget. `paused` counts only for a
    // target that has no actions yet; otherwise the target keeps its state.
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
    // Some target that is not paused has actions: the next frame moves something.
    bool hasRunningActions() const;

private:
    struct Element;

    Element* findElement(const Node* target) const;
    Element* addElement(Node* target, bool paused);
    void stepActions(Element& element, float dt);
    void removeActionAtIndex(size_t index, Element& element);
    // Keeps the action being stepped alive until its step returns.
    void salvageCurrentAction(Element& element);
    void deleteElement(Element* element);
    void dropEmptySlots();

    // Targets in the order they got their first action. While update walks them, deleted
    // elements leave an empty slot, dropped after the walk.
    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _elementsByTarget;
    // Deleted elements kept for reuse, so starting actions on many nodes allocates nothing.
    std::vector<std::unique_ptr<Element>> _spareElements;
    Element* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
    bool _updating = false;
    bool _hasEmptySlots = false;
};

NS_CC_END
