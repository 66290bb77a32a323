#pragma once

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"
#include "dialogs/widgets/DailyVideoClock.h"
#include "game/records/DailyVideos.h"
#include "services/bridge/RewardedVideo.h"

class RefreshTimesLayer;
class SpinItem;
namespace quoveras {
class QVLabelSpriteFrame;
}

// The lucky spin: a wheel of eight prizes turned once for each completed rewarded video, up to a
// daily number of videos with a cool-down between two. The prize is paid at once and flies to its
// counter; other screens hear of it through "kNotificationDidGetMagicFish". The banner is hidden
// while the wheel is open.
class LuckySpinLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr int kTag = 200;
    static constexpr int kGlowTag = 60;

    static LuckySpinLayer* create();

    virtual void show(cocos2d::Node* parent, int zOrder, bool animated);
    virtual void dismiss(bool animated);
    // Animated.
    void show(cocos2d::Node* parent, int zOrder) { show(parent, zOrder, true); }
    BackKeyAnswer answerBackKey() override;
    virtual void didShow();
    virtual void removeSelf();
    // The switches of the wheel's clock. The tick notices a new day; switched on it runs at once,
    // then every second. The countdown shows what is left of the cool-down; switched on it shows it
    // at once, then every second, and it switches itself off when the cool-down is over.
    virtual bool isTickScheduled() const { return _clock.isTickScheduled(); }
    virtual void setTickScheduled(bool scheduled);
    virtual bool isCountdownScheduled() const { return _clock.isCountdownScheduled(); }
    virtual void setCountdownScheduled(bool scheduled);
    RewardedVideo::State videoState() const { return _video.state(); }
    virtual bool isShowing() const { return _frame.isShowing(); }
    virtual bool isDismissing() const { return _frame.isDismissing(); }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // The index of an item drawn by weight, -1 without items.
    virtual int pickSpinItem();

    bool isSpinning() const { return _spinning; }
    int getPickedIndex() const { return _pickedIndex; }
    float getTargetRotation() const { return _targetRotation; }
    float getCruiseTime() const { return _cruiseTime; }
    cocos2d::Node* getContent() const { return _content; }
    cocos2d::Node* getWheel() const { return _wheel; }
    cocos2d::Menu* getMenu() const { return _menu; }
    cocos2d::__Array* getItems() const { return _items; }
    cocos2d::MenuItemSprite* getSpinButton() const { return _spinButton; }
    cocos2d::MenuItemSprite* getRetryButton() const { return _retryButton; }
    cocos2d::Sprite* getLoadingCentre() const { return _loadingCentre; }
    cocos2d::Node* getGreyCover() const { return _greyCover; }
    cocos2d::Sprite* getBottomBar() const { return _bottomBar; }
    RefreshTimesLayer* getCountdown() const { return _countdown; }
    quoveras::QVLabelSpriteFrame* getGoldLabel() const { return _goldLabel; }
    quoveras::QVLabelSpriteFrame* getFishLabel() const { return _fishLabel; }

private:
    void loadResources();
    void unloadResources();
    void createBackdrop();
    void createBackButton();
    void createTitle();
    void createWheel();
    void createGoldBar();
    void createFishBar();
    void createItems();
    void refreshSpinState();
    cocos2d::Vec2 centrePosition() const;
    cocos2d::Sprite* createSpinButtonImage(GLubyte glowOpacity);
    void showSpinButton();
    void showRetryButton();
    void showLoadingCentre();
    void showGreyCover();
    void showSpinningCentre();
    void fadeOutSpinningCentre();
    void replaceBottomBar();
    void showBottomText();
    void showCooldownBottom();
    void startSpin();
    void updateSpin(float dt);
    float spinAdvance(float dt);
    SpinItem* pickedItem() const;
    void payPrize(SpinItem* item);
    void onSpinStopped();
    void showPrize(SpinItem* item);
    void finishSpin();

    void onBackButton(cocos2d::Ref* sender);
    void onSpinButton(cocos2d::Ref* sender);
    void onRetryButton(cocos2d::Ref* sender);
    void onServerTimeLoaded(cocos2d::Ref* sender);
    void onServerTimeFailed(cocos2d::Ref* sender);
    void onVideoAdsCompleted();
    void onVideoAdsDidDismiss();
    void onVideoAdsDidCache(cocos2d::Ref* sender);

    cocos2d::Size _contentSizeValue;
    cocos2d::Sprite* _background = nullptr;
    ModalFrame _frame;
    cocos2d::RefPtr<cocos2d::Node> _content;
    cocos2d::Sprite* _house = nullptr;
    cocos2d::Menu* _menu = nullptr;
    cocos2d::RefPtr<cocos2d::MenuItemSprite> _spinButton;
    cocos2d::RefPtr<cocos2d::MenuItemSprite> _retryButton;
    cocos2d::Sprite* _loadingCentre = nullptr;
    cocos2d::RefPtr<cocos2d::__Array> _items;
    cocos2d::Sprite* _spinningCentre = nullptr;
    cocos2d::RefPtr<cocos2d::Node> _wheel;
    cocos2d::Node* _greyCover = nullptr;
    cocos2d::Sprite* _bottomBar = nullptr;
    cocos2d::RefPtr<RefreshTimesLayer> _countdown;
    cocos2d::RefPtr<cocos2d::Node> _goldBar;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _goldLabel;
    cocos2d::RefPtr<cocos2d::Node> _fishBar;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _fishLabel;
    bool _spinning = false;
    int _pickedIndex = -1;
    float _targetRotation = 0;
    float _speed = 0;
    float _elapsed = 0;
    float _acceleration = 0;
    float _deceleration = 0;
    float _accelerationTime = 0;
    float _decelerationTime = 0;
    float _cruiseTime = 0;
    float _maxSpeed = 0;
    RewardedVideo _video;
    DailyVideos _allowance{DailyVideos::Kind::kLuckySpin};
    DailyVideoClock _clock{this, _allowance};
    bool _displayVideoLogged = false;
    bool _pressVideoLogged = false;
};
