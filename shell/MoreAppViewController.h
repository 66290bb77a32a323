#pragma once

#include <string>

#include "desktop/overlay/PlatformOverlay.h"

// The page of the maker's other games: a title bar with "More Apps" and a back button over a page
// that names the address, which opens in the player's browser (the desktop has no web view of its
// own). Portrait only, with no status bar, as every page of the game.
class MoreAppViewController : public OverlayWindow {
public:
    static constexpr int kPortrait = 2;
    static constexpr const char* kPagePath = "/iphone/MoreApp.html";

    static MoreAppViewController* create();
    static std::string pageUrl();

    // Builds the page and hands its address to the browser.
    void viewDidLoad();
    // Closes the page.
    void backAction();

    int supportedInterfaceOrientations() const { return kPortrait; }
    bool shouldAutorotate() const { return true; }
    bool prefersStatusBarHidden() const { return true; }

    const std::string& getTitle() const { return _title; }
    // Whether the browser took the address.
    bool didLoad() const { return _loaded; }

private:
    MoreAppViewController() : OverlayWindow(true) {}
    void addNavigationBar(const cocos2d::Size& window);
    void addAddress(const cocos2d::Size& window);

    std::string _title;
    bool _loaded = false;
};
