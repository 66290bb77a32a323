#pragma once

#include <functional>
#include <vector>

#include "base/CCEventListener.h"

NS_CC_BEGIN

class Touch;

// Touches one at a time. onTouchBegan returning true claims the touch: its moves, end or cancel go
// to this listener only. With swallowing on, a claimed touch reaches no listener behind this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerTouchOneByOne* create();

    EventListenerTouchOneByOne() = default;
    bool init();

    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    EventListenerTouchOneByOne* clone() override;
    bool checkAvailable() override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;

    std::vector<Touch*> _claimedTouches;
    bool _needSwallow = false;
};

NS_CC_END
