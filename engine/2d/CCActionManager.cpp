/*
 * Keeps a list of running actions for each target node and steps them every frame in update. Each
 * target has one Element, owned by _elements in the order of its first action and found through
 * _elementsByTarget; deleted elements are reset and kept in _spareElements for reuse. Actions can
 * be removed from inside an action's own step. For that reason the code tracks the element being
 * stepped (_currentTarget) and the action being stepped (currentAction). Such an element is only
 * marked, and such an action gets an extra retain that stepActions drops once the step returns.
 * While update runs, deleted elements leave null slots in _elements, which dropEmptySlots erases
 * at the end.
 */
#include "2d/CCActionManager.h"

#include <algorithm>

#include "2d/CCAction.h"
#include "2d/CCNode.h"

NS_CC_BEGIN

struct ActionManager::Element {
    Node* target = nullptr;
    std::vector<Action*> actions;
    // Signed: removing actions before the one being stepped moves it back, to -1 at worst.
    ssize_t actionIndex = 0;
    // currentAction is the action whose step is running; currentActionSalvaged tells stepActions
    // that it was removed and holds one extra retain to drop.
    Action* currentAction = nullptr;
    bool currentActionSalvaged = false;
    bool paused = false;
};

namespace {

// Empties `actions` into the result (nothing is allocated when it is already empty).
std::vector<Action*> takeActions(std::vector<Action*>& actions) {
    std::vector<Action*> taken;
    if (!actions.empty()) taken.swap(actions);
    return taken;
}

void releaseAll(const std::vector<Action*>& actions) {
    for (Action* action : actions)
        action->release();
}

} // namespace

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

bool ActionManager::hasRunningActions() const {
    return std::any_of(_elements.begin(), _elements.end(), [](const std::unique_ptr<Element>& element) {
        // Null slots appear only while update runs, left behind by elements deleted during the
        // walk.
        return element && !element->paused && !element->actions.empty();
    });
}

ActionManager::Element* ActionManager::findElement(const Node* target) const {
    auto it = _elementsByTarget.find(target);
    return it == _elementsByTarget.end() ? nullptr : it->second;
}

// A spare element still holds its old per-step fields, so every one is reset here; deleteElement
// has already emptied its actions and cleared its target.
ActionManager::Element* ActionManager::addElement(Node* target, bool paused) {
    std::unique_ptr<Element> element;
    if (_spareElements.empty()) {
        element = std::make_unique<Element>();
    } else {
        element = std::move(_spareElements.back());
        _spareElements.pop_back();
    }
    element->target = target;
    element->paused = paused;
    element->actionIndex = 0;
    element->currentAction = nullptr;
    element->currentActionSalvaged = false;
    // Matched by the target release at the end of deleteElement.
    target->retain();
    Element* raw = element.get();
    _elements.push_back(std::move(element));
    _elementsByTarget.emplace(target, raw);
    return raw;
}

void ActionManager::deleteElement(Element* element) {
    _elementsByTarget.erase(element->target);
    auto slot = std::find_if(_elements.begin(), _elements.end(),
                             [element](const std::unique_ptr<Element>& e) { return e.get() == element; });
    std::unique_ptr<Element> owned = std::move(*slot);
    // During update the slot is only nulled, so the update loop's indices stay valid;
    // dropEmptySlots erases it afterwards.
    if (_updating)
        _hasEmptySlots = true;
    else
        _elements.erase(slot);

    // Detached first: releasing may destroy nodes, whose clean-up comes back here.
    const std::vector<Action*> actions = takeActions(element->actions);
    Node* target = element->target;
    element->target = nullptr;
    // The element is emptied and put among the spares before any release runs, so an addAction
    // made from a node's clean-up can reuse it.
    _spareElements.push_back(std::move(owned));
    releaseAll(actions);
    target->release();
}

// Does nothing unless deleteElement left a null slot during update.
void ActionManager::dropEmptySlots() {
    if (!_hasEmptySlots) return;
    std::erase(_elements, nullptr);
    _hasEmptySlots = false;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    CCASSERT(action != nullptr && target != nullptr, "an action needs an action and a target");
    if (!action || !target) return;
    Element* element = findElement(target);
    // The paused flag is applied only here, when the target gets its element.
    if (!element) element = addElement(target, paused);
    CCASSERT(std::find(element->actions.begin(), element->actions.end(), action) == element->actions.end(),
             "the action is already running");
    // This retain is dropped again by removeActionAtIndex, removeAllActionsFromTarget or
    // deleteElement.
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

// A second removal of the same action during one step adds no second retain, so the single release
// in stepActions balances it.
void ActionManager::salvageCurrentAction(Element& element) {
    if (element.currentActionSalvaged) return;
    element.currentAction->retain();
    element.currentActionSalvaged = true;
}

void ActionManager::removeActionAtIndex(size_t index, Element& element) {
    Action* action = element.actions[index];
    // The action being stepped must outlive the release below, because its step is still running.
    if (action == element.currentAction) salvageCurrentAction(element);
    element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    // Keeps the loop in stepActions on the next unstepped action. Example: with [A, B, C] and B
    // (index 1) being stepped, removing A gives [B, C] and actionIndex 0, and the loop's increment
    // reaches C at 1. Removing B itself gives the same result. Removing C leaves actionIndex at 1,
    // so the loop ends.
    if (element.actionIndex >= static_cast<ssize_t>(index)) --element.actionIndex;
    if (element.actions.empty()) {
        // The element being stepped stays until its step is over: its own actions may add more.
        if (_currentTarget == &element)
            _currentTargetSalvaged = true;
        else
            deleteElement(&element);
    }
    action->release();
}

void ActionManager::removeAllActions() {
    // Targets are copied first because each removal may erase from _elements.
    std::vector<Node*> targets;
    for (const auto& element : _elements)
        if (element) targets.push_back(element->target);
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = findElement(target);
    if (!element) return;
    // Removing every action of the target being stepped includes its current action, which must
    // survive its own step.
    if (element->currentAction) salvageCurrentAction(*element);
    const std::vector<Action*> actions = takeActions(element->actions);
    if (_currentTarget == element)
        _currentTargetSalvaged = true;
    else
        deleteElement(element);
    // Released only after the element is deleted or marked, so a re-entrant call made while
    // releasing finds the target already without actions.
    releaseAll(actions);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // An action whose original target has no element, or that is not listed there, is ignored.
    Element* element = findElement(action->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end())
        removeActionAtIndex(static_cast<size_t>(it - element->actions.begin()), *element);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    CCASSERT(tag != Action::INVALID_TAG, "invalid tag");
    Element* element = findElement(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        const Action* action = element->actions[i];
        if (action->getTag() == tag && action->getOriginalTarget() == target) {
            removeActionAtIndex(i, *element);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    CCASSERT(tag != Action::INVALID_TAG, "invalid tag");
    Element* element = findElement(target);
    if (!element) return;
    // i advances only past non-matching actions, since a removal shifts the next action into slot
    // i.
    for (size_t i = 0; i < element->actions.size();) {
        const Action* action = element->actions[i];
        if (action->getTag() != tag || action->getOriginalTarget() != target) {
            ++i;
            continue;
        }
        // Removing the last action may delete the element.
        const bool wasLast = element->actions.size() == 1;
        removeActionAtIndex(i, *element);
        if (wasLast) return;
    }
}

// Returns the first action with the tag in the order added, or nullptr; unlike the removals, it
// does not compare original targets.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    CCASSERT(tag != Action::INVALID_TAG, "invalid tag");
    const Element* element = findElement(target);
    if (!element) return nullptr;
    for (Action* action : element->actions)
        if (action->getTag() == tag) return action;
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = findElement(target);
    return element ? static_cast<ssize_t>(element->actions.size()) : 0;
}

// Pausing only makes update skip stepping; the element and its retains stay, and a target held
// only by the manager is still let go.
void ActionManager::pauseTarget(Node* target) {
    if (Element* element = findElement(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = findElement(target)) element->paused = false;
}

void ActionManager::stepActions(Element& element, float dt) {
    // By index: the actions may add or remove actions of this target.
    for (element.actionIndex = 0; element.actionIndex < static_cast<ssize_t>(element.actions.size());
         ++element.actionIndex) {
        Action* action = element.actions[static_cast<size_t>(element.actionIndex)];
        // With currentAction set, removals made during step can see that this action is running.
        element.currentAction = action;
        element.currentActionSalvaged = false;
        action->step(dt);
        if (element.currentActionSalvaged) {
            // Removed during its own step: its last reference goes now.
            element.currentAction = nullptr;
            action->release();
        } else if (action->isDone()) {
            // A finished action is stopped first. currentAction is then cleared so that
            // removeAction releases it without salvaging, which would otherwise leave an extra
            // retain behind.
            action->stop();
            element.currentAction = nullptr;
            removeAction(action);
        }
        element.currentAction = nullptr;
    }
}

void ActionManager::update(float dt) {
    _updating = true;
    // By index: targets that get their first action during the walk join its end.
    for (size_t i = 0; i < _elements.size(); ++i) {
        Element* element = _elements[i].get();
        if (!element) continue;
        // While _currentTarget points here, a removal that empties this element only marks it, so
        // the element stays readable below.
        _currentTarget = element;
        _currentTargetSalvaged = false;
        if (!element->paused) stepActions(*element, dt);
        _currentTarget = nullptr;
        // An element emptied during its own step is deleted now unless its actions added more. A
        // target whose reference count is 1 is held only by the retain from addElement and is let
        // go, which may destroy the node.
        const bool emptied = _currentTargetSalvaged && element->actions.empty();
        const bool onlyHeldHere = element->target->getReferenceCount() == 1;
        if (emptied || onlyHeldHere) deleteElement(element);
    }
    _updating = false;
    // Slots nulled during the walk are erased only now, after _updating is cleared.
    dropEmptySlots();
}

NS_CC_END
