#pragma once

#include "2d/CCActionInterval.h"

NS_CC_BEGIN

// Runs an interval action on a bent clock: update(t) hands the inner action curve(t) (see
// CCTweenFunction.h). The ease lasts as long as the inner action.
class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return _inner; }

    ActionEase* clone() const override;
    ActionEase* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    ActionEase() = default;
    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);

protected:
    ActionInterval* _inner = nullptr;
};

// An ease whose curve has a rate (the power of the polynomial eases).
class EaseRateAction : public ActionEase {
public:
    static EaseRateAction* create(ActionInterval* action, float rate);

    void setRate(float rate) { _rate = rate; }
    float getRate() const { return _rate; }

    EaseRateAction* clone() const override;
    EaseRateAction* reverse() const override;

    bool initWithAction(ActionInterval* action, float rate);

protected:
    float _rate = 1.0f;
};

// One class per curve, each with the engine's create, clone, reverse and update.
#define CC_EASE_CLASS(CLASSNAME)                                                                             \
    class CLASSNAME : public ActionEase {                                                                    \
    public:                                                                                                  \
        static CLASSNAME* create(ActionInterval* action);                                                    \
        CLASSNAME* clone() const override;                                                                   \
        ActionEase* reverse() const override;                                                                \
        void update(float time) override;                                                                    \
    };

#define CC_EASE_RATE_CLASS(CLASSNAME)                                                                        \
    class CLASSNAME : public EaseRateAction {                                                                \
    public:                                                                                                  \
        static CLASSNAME* create(ActionInterval* action, float rate);                                        \
        CLASSNAME* clone() const override;                                                                   \
        EaseRateAction* reverse() const override;                                                            \
        void update(float time) override;                                                                    \
    };

// t^rate; its reverse is EaseIn with 1/rate.
CC_EASE_RATE_CLASS(EaseIn)
// t^(1/rate); its reverse is EaseOut with 1/rate.
CC_EASE_RATE_CLASS(EaseOut)
// EaseIn over the first half, mirrored over the second.
CC_EASE_RATE_CLASS(EaseInOut)

CC_EASE_CLASS(EaseSineIn)
CC_EASE_CLASS(EaseSineOut)
CC_EASE_CLASS(EaseSineInOut)

CC_EASE_CLASS(EaseExponentialIn)
CC_EASE_CLASS(EaseExponentialOut)
CC_EASE_CLASS(EaseExponentialInOut)

// The back eases overshoot: t leaves [0, 1] on the way.
CC_EASE_CLASS(EaseBackIn)
CC_EASE_CLASS(EaseBackOut)
CC_EASE_CLASS(EaseBackInOut)

#undef CC_EASE_CLASS
#undef CC_EASE_RATE_CLASS

NS_CC_END
