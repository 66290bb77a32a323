#pragma once

#include <functional>
#include <utility>

#include "quoveras/labels/QVLabelSpriteFrame.h"

// A digit label that does not jump to a new value but counts towards it frame by frame, covering a
// share of the remaining gap each second: fast at first, slower near the end.
class ScoreLabel : public quoveras::QVLabelSpriteFrame {
public:
    static ScoreLabel* create(int value, const char* framePrefix, const char* textureFile);

    virtual bool initWithValue(int value, const char* framePrefix, const char* textureFile);
    virtual bool isSnapToTarget() const { return _snapToTarget; }
    // Jump to the target once less than 4 away (counting up).
    virtual void setSnapToTarget(bool snap) { _snapToTarget = snap; }

    void update(float dt) override;
    using QVLabelSpriteFrame::setString;
    void setString(const char* text) override;
    // Told each number the label comes to show, by its own count or by an action that sets its text.
    void setOnShown(std::function<void(int)> onShown) { _onShown = std::move(onShown); }

    // Without animation the label shows the value at once.
    void setValue(int value, bool animated);
    void startCounting();
    void stopCounting() { _counting = false; }
    bool isCounting() const { return _counting; }
    int getShownValue() const { return static_cast<int>(_shown); }
    int getTargetValue() const { return static_cast<int>(_target); }
    // The share of the remaining gap covered per second.
    void setCountSpeed(float speed) { _countSpeed = speed; }

private:
    void countEachFrame();
    void showNumber();

    float _shown = 0.0f;
    float _target = 0.0f;
    bool _scheduled = false;
    bool _counting = false;
    float _countSpeed = 1.2f;
    bool _snapToTarget = false;
    std::function<void(int)> _onShown;
};
