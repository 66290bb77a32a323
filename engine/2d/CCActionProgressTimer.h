#pragma once

#include "2d/CCActionInterval.h"

NS_CC_BEGIN

// Moves a ProgressTimer's percentage from where it stands to a value.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);

    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

    bool initWithDuration(float duration, float percent);

protected:
    float _to = 0.0f;
    float _from = 0.0f;
};

// Moves a ProgressTimer's percentage from one value to another.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void update(float time) override;

    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

protected:
    float _to = 0.0f;
    float _from = 0.0f;
};

NS_CC_END
