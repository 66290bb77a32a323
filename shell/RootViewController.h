#pragma once

#include "cocos2d.h"
#include "desktop/ads/AdSdk.h"

struct LaunchOptions;

// Owns the view the game is drawn in (a window, or a surface when headless) and says how the game
// is shown.
class RootViewController : public PresentingViewController {
public:
    static constexpr int kPortraitAndLandscape = 26;
    static constexpr int kBottomEdge = 4;

    ~RootViewController() override;

    // Makes the view from the launch options and the context attributes the application asked for;
    // null when no window can be opened.
    cocos2d::GLViewImpl* loadView(const LaunchOptions& options);
    cocos2d::GLViewImpl* getView() const { return _view; }

    int supportedInterfaceOrientations() const { return kPortraitAndLandscape; }
    bool shouldAutorotate() const { return true; }
    bool prefersStatusBarHidden() const { return true; }
    bool prefersHomeIndicatorAutoHidden() const { return false; }
    int preferredScreenEdgesDeferringSystemGestures() const { return kBottomEdge; }

    void viewDidAppear() override;
    void viewWillDisappear() override;
    // The window changed size (the desktop's rotation).
    void didRotateFromInterfaceOrientation();

private:
    cocos2d::GLViewImpl* _view = nullptr;
};
