#pragma once

#include <string>

#include "desktop/overlay/PlatformOverlay.h"

// A heads-up display over the game: a dark box with a label, an activity mark while busy or a
// picture of the caller's choosing, hidden at once or after a delay. It takes no touches.
class ProgressHud : public OverlayWindow {
public:
    static ProgressHud* create(const std::string& label);

    void setLabelText(const std::string& text);
    const std::string& getLabelText() const { return _labelText; }
    // The picture replaces the activity mark (null: no picture).
    void setCustomView(cocos2d::Node* view);
    bool hasCustomView() const { return _customView != nullptr; }
    void show();
    void hide(float delaySeconds = 0.0f);

private:
    ProgressHud() : OverlayWindow(false) {}
    bool initWithLabel(const std::string& label);

    cocos2d::Label* _label = nullptr;
    cocos2d::Node* _activity = nullptr;
    cocos2d::Node* _customView = nullptr;
    std::string _labelText;
};
