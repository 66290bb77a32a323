/*
 * Keeps listeners in one group per listener ID, each with a fixed-priority list and a scene-graph
 * list, plus a map from node to listeners for pausing and removal by target. Each dispatch raises
 * a nesting counter. While it is above zero, additions wait in a pending list and removals only
 * unregister, so the indexed walks in dispatchToListeners see lists of constant size. When the
 * outermost dispatch returns, finishDispatch releases the unregistered listeners and inserts the
 * pending ones. Each group is sorted just before delivery: the fixed list by priority, the
 * scene-graph list by the running scene's current drawing order.
 */
#include "base/CCEventDispatcher.h"

#include <algorithm>

#include "2d/CCNode.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCEventTouch.h"

NS_CC_BEGIN

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Zeroing the counter sends each removal below down the immediate path, which releases its
    // listener instead of waiting for a finishDispatch that would never run.
    _inDispatch = 0;
    removeAllEventListeners();
}

EventDispatcher::ListenerGroup* EventDispatcher::findGroup(const EventListener::ListenerID& listenerID) {
    auto it = _groups.find(listenerID);
    return it == _groups.end() ? nullptr : it->second.get();
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    auto it = _groups.find(listenerID);
    // A group can be left empty by removals, so its lists are checked; a listener waiting for the
    // current dispatch to end counts as present.
    bool registered = it != _groups.end() && (!it->second->fixed.empty() || !it->second->sceneGraph.empty());
    return registered || std::any_of(_addedDuringDispatch.begin(), _addedDuringDispatch.end(),
                                     [&](EventListener* l) { return l->getListenerID() == listenerID; });
}

void EventDispatcher::associate(Node* node, EventListener* listener) {
    _nodeListeners[node].push_back(listener);
}

void EventDispatcher::dissociate(Node* node, EventListener* listener) {
    auto it = _nodeListeners.find(node);
    if (it == _nodeListeners.end()) return;
    std::erase(it->second, listener);
    // The entry goes with its last listener, so a key in _nodeListeners means the node still has
    // listeners, which collectInDrawingOrder relies on.
    if (it->second.empty()) _nodeListeners.erase(it);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    CCASSERT(listener && node, "invalid parameters");
    CCASSERT(!listener->isRegistered(), "the listener has been registered");
    // Without asserts, bad input is dropped silently and the listener is neither retained nor
    // registered.
    if (!listener || !node || listener->isRegistered() || !listener->checkAvailable()) return;
    listener->_isPlatform = false;
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    listener->setRegistered(true);
    // A node that is not running starts its listener paused until resumeEventListenersForTarget is
    // called for it.
    listener->setPaused(!node->isRunning());
    associate(node, listener);
    addEventListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    addFixedPriorityListener(listener, fixedPriority, false);
}

void EventDispatcher::addPlatformEventListener(EventListener* listener, int fixedPriority) {
    addFixedPriorityListener(listener, fixedPriority, true);
}

void EventDispatcher::addFixedPriorityListener(EventListener* listener, int fixedPriority, bool platform) {
    CCASSERT(listener && fixedPriority != 0, "invalid parameters; 0 is reserved for the scene graph");
    CCASSERT(!listener->isRegistered(), "the listener has been registered");
    // 0 is refused because insertIntoGroup and removeEventListener take priority 0 to mean the
    // scene-graph list.
    if (!listener || fixedPriority == 0 || listener->isRegistered() || !listener->checkAvailable()) return;
    listener->_isPlatform = platform;
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setRegistered(true);
    listener->setPaused(false);
    addEventListener(listener);
}

void EventDispatcher::addEventListener(EventListener* listener) {
    // Balanced by the release in removeEventListener or finishDispatch.
    listener->retain();
    // Inserting now could reallocate a vector that an outer dispatch is indexing, so the listener
    // waits for finishDispatch.
    if (_inDispatch > 0) {
        _addedDuringDispatch.push_back(listener);
    } else {
        insertIntoGroup(listener);
    }
}

void EventDispatcher::insertIntoGroup(EventListener* listener) {
    auto& group = _groups[listener->getListenerID()];
    if (!group) group = std::make_unique<ListenerGroup>();
    if (listener->getFixedPriority() == 0) {
        group->sceneGraph.push_back(listener);
    } else {
        group->fixed.push_back(listener);
        // Appending breaks the priority order; the flag makes sortGroup sort again before the next
        // delivery.
        group->fixedNeedsSort = true;
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    // Unregistering first makes dispatchToListeners skip it at once, even while it still sits in a
    // list.
    listener->setRegistered(false);
    if (Node* node = listener->getAssociatedNode()) dissociate(node, listener);

    auto pending = std::find(_addedDuringDispatch.begin(), _addedDuringDispatch.end(), listener);
    // A pending listener is in no list yet, so it is dropped and released at once, even during a
    // dispatch.
    if (pending != _addedDuringDispatch.end()) {
        _addedDuringDispatch.erase(pending);
        listener->release();
        return;
    }
    if (_inDispatch > 0) {
        // The lists are being walked; the listener is let go when the dispatch ends.
        _removedDuringDispatch = true;
        return;
    }
    if (ListenerGroup* group = findGroup(listener->getListenerID())) {
        auto& list = listener->getFixedPriority() == 0 ? group->sceneGraph : group->fixed;
        auto it = std::find(list.begin(), list.end(), listener);
        if (it != list.end()) {
            list.erase(it);
            listener->release();
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    auto it = _nodeListeners.find(target);
    if (it != _nodeListeners.end()) {
        // Copied because each removal dissociates, which edits this vector and erases the map
        // entry once it is empty.
        std::vector<EventListener*> listeners = it->second;
        for (EventListener* listener : listeners)
            removeEventListener(listener);
    }
    if (recursive) {
        for (Node* child : target->getChildren())
            removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Gathered first because each removal may erase from the lists being read.
    std::vector<EventListener*> all;
    for (auto& entry : _groups) {
        all.insert(all.end(), entry.second->fixed.begin(), entry.second->fixed.end());
        all.insert(all.end(), entry.second->sceneGraph.begin(), entry.second->sceneGraph.end());
    }
    all.insert(all.end(), _addedDuringDispatch.begin(), _addedDuringDispatch.end());
    for (EventListener* listener : all)
        removeEventListener(listener);
}

void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    auto it = _nodeListeners.find(target);
    if (it != _nodeListeners.end()) {
        for (EventListener* listener : it->second)
            listener->setPaused(paused);
    }
    if (recursive) {
        for (Node* child : target->getChildren())
            setPausedForTarget(child, true, paused);
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

// ---- ordering ----

void EventDispatcher::collectInDrawingOrder(Node* node, std::vector<Node*>& out) {
    // Sorting puts children with local z below 0 first. Example: children at z -1, 0 and 2 give
    // the -1 subtree, then this node, then the 0 and 2 subtrees.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    ssize_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i)
        collectInDrawingOrder(children.at(i), out);
    if (_nodeListeners.count(node)) out.push_back(node);
    for (; i < children.size(); ++i)
        collectInDrawingOrder(children.at(i), out);
}

void EventDispatcher::sortSceneGraphListeners(std::vector<EventListener*>& listeners) {
    if (listeners.size() < 2) return;
    std::vector<Node*> drawingOrder;
    if (Scene* scene = Director::getInstance()->getRunningScene()) collectInDrawingOrder(scene, drawingOrder);
    // Global z-order first, drawing order among equals; the last drawn is the front-most.
    std::stable_sort(drawingOrder.begin(), drawingOrder.end(), [](const Node* a, const Node* b) {
        return a->getGlobalZOrder() < b->getGlobalZOrder();
    });
    std::unordered_map<const Node*, size_t> rank;
    for (size_t i = 0; i < drawingOrder.size(); ++i)
        rank[drawingOrder[i]] = i + 1;
    auto rankOf = [&rank](const EventListener* l) {
        auto it = rank.find(l->getAssociatedNode());
        return it == rank.end() ? size_t{0} : it->second;
    };
    std::stable_sort(
        listeners.begin(), listeners.end(),
        [&rankOf](const EventListener* a, const EventListener* b) { return rankOf(a) > rankOf(b); });
}

void EventDispatcher::sortGroup(ListenerGroup& group) {
    // Only the outermost dispatch may reorder: an inner one must not move the lists under it.
    if (_inDispatch > 1) return;
    if (group.fixedNeedsSort) {
        std::stable_sort(group.fixed.begin(), group.fixed.end(),
                         [](const EventListener* a, const EventListener* b) {
                             return a->getFixedPriority() < b->getFixedPriority();
                         });
        group.fixedNeedsSort = false;
    }
    // The tree changes without telling the dispatcher, so the scene-graph order is taken afresh.
    sortSceneGraphListeners(group.sceneGraph);
}

// ---- dispatch ----

void EventDispatcher::dispatchToListeners(ListenerGroup& group,
                                          const std::function<bool(EventListener*)>& onEvent) {
    auto deliver = [this, &onEvent](EventListener* l) {
        // Platform listeners ignore the dispatcher's disabled state; a listener removed earlier in
        // this dispatch fails the isRegistered check.
        return (_isEnabled || l->_isPlatform) && l->isEnabled() && !l->isPaused() && l->isRegistered() &&
               onEvent(l);
    };
    // The lists keep their size during a dispatch: additions wait, removals only unregister.
    size_t i = 0;
    // The fixed list is sorted ascending and holds no 0, so this stops at the first positive
    // priority, where the last loop resumes.
    for (; i < group.fixed.size() && group.fixed[i]->getFixedPriority() < 0; ++i) {
        if (deliver(group.fixed[i])) return;
    }
    for (size_t j = 0; j < group.sceneGraph.size(); ++j) {
        // A true from onEvent ends delivery of this event or touch.
        if (deliver(group.sceneGraph[j])) return;
    }
    for (; i < group.fixed.size(); ++i) {
        if (deliver(group.fixed[i])) return;
    }
}

void EventDispatcher::dispatchEvent(Event* event) {
    // Counted before any callback runs, so additions and removals made by callbacks are deferred.
    ++_inDispatch;
    // Only touch and keyboard events are delivered here; other types reach no listener.
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else if (event->getType() == Event::Type::KEYBOARD) {
        if (ListenerGroup* group = findGroup(EventListenerKeyboard::LISTENER_ID)) {
            sortGroup(*group);
            dispatchToListeners(*group, [event](EventListener* listener) {
                event->setCurrentTarget(listener->getAssociatedNode());
                listener->_onEvent(event);
                return event->isStopped();
            });
        }
    }
    --_inDispatch;
    if (_inDispatch == 0) finishDispatch();
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    ListenerGroup* group = findGroup(EventListenerTouchOneByOne::LISTENER_ID);
    if (!group) return;
    sortGroup(*group);
    const EventTouch::EventCode code = event->getEventCode();
    // Each touch gets its own pass over the listeners, so one touch can be swallowed while another
    // goes on.
    for (Touch* touch : event->getTouches()) {
        dispatchToListeners(*group, [event, touch, code](EventListener* l) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
            event->setCurrentTarget(listener->getAssociatedNode());
            auto& claimed = listener->_claimedTouches;
            bool isClaimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                isClaimed = listener->onTouchBegan && listener->onTouchBegan(touch, event);
                // The callback may have removed its own listener; only a listener still registered
                // keeps the claim.
                if (isClaimed && listener->isRegistered()) claimed.push_back(touch);
            } else if (std::find(claimed.begin(), claimed.end(), touch) != claimed.end()) {
                isClaimed = true;
                if (code == EventTouch::EventCode::MOVED) {
                    if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                } else {
                    const auto& handler = code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                               : listener->onTouchCancelled;
                    if (handler) handler(touch, event);
                    std::erase(claimed, touch);
                }
            }
            if (event->isStopped()) return true;
            // A swallowing listener that holds the touch hides it from the listeners after it.
            // Example: front listener A swallows and claims at BEGAN, so listener B behind it is
            // never asked about that touch.
            return isClaimed && listener->isRegistered() && listener->isSwallowTouches();
        });
        // stopPropagation ends the whole event, so the remaining touches are not delivered.
        if (event->isStopped()) return;
    }
}

void EventDispatcher::finishDispatch() {
    std::vector<EventListener*> added;
    added.swap(_addedDuringDispatch);
    if (_removedDuringDispatch) {
        _removedDuringDispatch = false;
        // Drop the removed ones, including any removed and added again, which re-enter below.
        auto leaving = [&added](EventListener* l) {
            return !l->isRegistered() || std::find(added.begin(), added.end(), l) != added.end();
        };
        // Releases wait until every list has been swept, so none runs while _groups is being
        // walked.
        std::vector<EventListener*> released;
        for (auto& entry : _groups) {
            for (auto* list : {&entry.second->fixed, &entry.second->sceneGraph}) {
                std::erase_if(*list, [&](EventListener* l) {
                    if (!leaving(l)) return false;
                    released.push_back(l);
                    return true;
                });
            }
        }
        for (EventListener* listener : released)
            listener->release();
    }
    // Inserted after the sweep, so a listener re-added during the dispatch is not swept out again;
    // fixed ones get their list flagged for sorting.
    for (EventListener* listener : added)
        insertIntoGroup(listener);
}

NS_CC_END
