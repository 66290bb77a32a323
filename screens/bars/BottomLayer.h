#pragma once

#include <array>

#include "cocos2d.h"
#include "game/props/PropTable.h"

class BottomLayerDelegate;
class PropSprite;
class QVGameData;

// The bar at the bottom of the play screen: the pause button, the four prop buttons, and prop mode.
// Tapping an owned prop dims the bar, shows a hint bar at the top of the screen and from then on
// sends every touch outside the bar to the play screen as a touch for that prop, until the prop is
// used or cancelled. The layer is window-sized, so its coordinates are window coordinates.
class BottomLayer : public cocos2d::Layer {
public:
    static constexpr float kPropModeEnterTime = 0.3f;
    static constexpr float kPropModeExitTime = 0.2f;
    static constexpr int kHintTextTag = 100;

    static BottomLayer* create(QVGameData* game);

    virtual bool initWithGameData(QVGameData* game);
    virtual BottomLayerDelegate* getDelegate() const { return _delegate; }
    // Not retained.
    virtual void setDelegate(BottomLayerDelegate* delegate) { _delegate = delegate; }
    virtual bool isButtonsDisabled() const { return _buttonsDisabled; }
    virtual void setButtonsDisabled(bool disabled) { _buttonsDisabled = disabled; }
    virtual bool isSlidingIn() const { return _slidingIn; }
    virtual void setSlidingIn(bool sliding) { _slidingIn = sliding; }
    virtual bool isSlidingOut() const { return _slidingOut; }
    virtual void setSlidingOut(bool sliding) { _slidingOut = sliding; }
    virtual bool isEnteringPropMode() const { return _enteringPropMode; }
    virtual void setEnteringPropMode(bool entering) { _enteringPropMode = entering; }
    virtual bool isExitingPropMode() const { return _exitingPropMode; }
    virtual void setExitingPropMode(bool exiting) { _exitingPropMode = exiting; }
    // True while the prop mode belongs to the props tutorial, whose uses are free.
    virtual bool isGuideMode() const { return _guideMode; }
    virtual void setGuideMode(bool guideMode) { _guideMode = guideMode; }

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    // Releases the hint bar's star animation when the screen goes away in prop mode.
    void onExit() override;

    void disableButtons();
    void enableButtons();
    void slideIn();
    void slideOut();
    // Moves the hint bar clear of a banner shown or removed.
    void adjustForBanner();
    void selectPropInGuide(int propType);
    void showReplaceCatHint();
    // Leaves prop mode after a use or a cancel; the bar button shows its new count.
    void exitPropModeForProp(int propType, bool enableButtons);
    void refreshPropCount(int propType, bool animated);
    // The prop's button counts a use gone before the player's record is charged with it, until
    // settlePendingPropUse (charged or dropped).
    void addPendingPropUse(int propType);
    void settlePendingPropUse(int propType);
    // Builds the bar button again (after an unlock).
    void rebuildPropButton(int propType);
    bool needsUnlockNotice(int propType) const;
    bool needsGuide(int propType) const;

    // The touch lies on the magic fish's copy above the mask while that copy takes taps (not in
    // the tutorial), so the tap cancels the fish.
    bool isOnSelectedMagicFish(cocos2d::Touch* touch) const;
    // The bar button of a prop, or its copy above the mask in prop mode; null for another value.
    PropSprite* getPropButton(int propType) const;
    PropSprite* getPropCopy(int propType) const;
    cocos2d::Node* getContainer() const { return _container; }
    cocos2d::Menu* getMenu() const { return _menu; }
    cocos2d::Node* getHintBar() const { return _hintBar; }
    cocos2d::LayerColor* getPropModeMask() const { return _propModeMask; }
    cocos2d::Sprite* getGuideHand() const { return _guideHand; }

private:
    void loadResources();
    void unloadResources();
    void buildBackground();
    void buildPauseButton();
    void onPauseButton(cocos2d::Ref* sender);
    void onPropButton(cocos2d::Ref* sender);
    void onPropCopy(cocos2d::Ref* sender);
    void enterPropMode(int propType);
    void exitPropMode(bool enableButtons);
    void finishExitPropMode(bool enableButtons);
    void releaseRotatingStar();
    void showPropHintBar(int propType);
    void addRotatingStar(float hintBarWidth, float hintBarHeight);
    void showGuideHand();
    // Where the hint bar rests: under the top inset and any banner.
    cocos2d::Vec2 hintBarRestingPosition() const;
    PropSprite*& buttonSlot(int propType);
    PropSprite*& copySlot(int propType);
    cocos2d::Vec2 buttonPosition(int propType) const;

    cocos2d::RefPtr<QVGameData> _game;
    cocos2d::LayerColor* _propModeMask = nullptr;
    cocos2d::RefPtr<cocos2d::Node> _container;
    cocos2d::Node* _hintBar = nullptr;
    cocos2d::Menu* _menu = nullptr;
    cocos2d::Menu* _propMenu = nullptr;
    // Each prop's bar button and its copy above the mask in prop mode, by prop index.
    std::array<PropSprite*, kPropCount> _propButtons{};
    std::array<PropSprite*, kPropCount> _propCopies{};
    cocos2d::Sprite* _guideHand = nullptr;
    BottomLayerDelegate* _delegate = nullptr;
    bool _buttonsDisabled = false;
    bool _slidingIn = false;
    bool _slidingOut = false;
    bool _enteringPropMode = false;
    bool _exitingPropMode = false;
    bool _guideMode = false;
    // The hint bar's rotating star holds the star armature's file until prop mode ends.
    bool _starLoaded = false;
};
