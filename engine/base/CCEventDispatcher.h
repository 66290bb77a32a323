#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/CCEventListener.h"

NS_CC_BEGIN

class Event;
class EventTouch;
class Node;

// Delivers events to listeners in this order: fixed priorities below 0 (lowest first), then the
// scene-graph listeners from the front-most node back (the reverse of drawing order over the whole
// running scene; a higher global z-order comes first), then fixed priorities above 0.
//
// Listeners added during a dispatch receive events from the next dispatch on; listeners removed
// during a dispatch receive nothing more, and are let go when the outermost dispatch ends.
// The Director enables the dispatcher once it has a view.
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // The listener follows node: paused while the node is not running or is paused, removed when
    // the node is destroyed. Retains the listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // fixedPriority must not be 0 (that is the scene graph's place). Retains the listener.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Local change: a fixed-priority listener of the platform's windows over the game (system
    // alerts, the consent form, ads). It hears its events while the dispatcher is disabled too, as
    // a transition leaves it: on the phone those windows are no part of the engine, and a fade
    // between two scenes does not stop their buttons.
    void addPlatformEventListener(EventListener* listener, int fixedPriority);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // Disabled, only the platform's listeners hear anything.
    void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    bool isEnabled() const { return _isEnabled; }

    void dispatchEvent(Event* event);
    bool hasEventListener(const EventListener::ListenerID& listenerID) const;

private:
    struct ListenerGroup {
        std::vector<EventListener*> fixed;
        std::vector<EventListener*> sceneGraph;
        bool fixedNeedsSort = false;
    };

    void addFixedPriorityListener(EventListener* listener, int fixedPriority, bool platform);
    void addEventListener(EventListener* listener);
    void insertIntoGroup(EventListener* listener);
    void associate(Node* node, EventListener* listener);
    void dissociate(Node* node, EventListener* listener);
    void setPausedForTarget(Node* target, bool recursive, bool paused);
    ListenerGroup* findGroup(const EventListener::ListenerID& listenerID);

    void sortGroup(ListenerGroup& group);
    void sortSceneGraphListeners(std::vector<EventListener*>& listeners);
    void collectInDrawingOrder(Node* node, std::vector<Node*>& out);
    void dispatchToListeners(ListenerGroup& group, const std::function<bool(EventListener*)>& onEvent);
    void dispatchTouchEvent(EventTouch* event);
    void finishDispatch();

    std::unordered_map<EventListener::ListenerID, std::unique_ptr<ListenerGroup>> _groups;
    std::unordered_map<Node*, std::vector<EventListener*>> _nodeListeners;
    std::vector<EventListener*> _addedDuringDispatch;
    bool _removedDuringDispatch = false;
    int _inDispatch = 0;
    bool _isEnabled = false;
};

NS_CC_END
