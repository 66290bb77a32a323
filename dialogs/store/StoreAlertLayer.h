#pragma once

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"
#include "dialogs/widgets/DailyVideoClock.h"
#include "game/records/DailyVideos.h"
#include "services/bridge/RewardedVideo.h"

class QVMenuItemSprite;
namespace quoveras {
class QVLabelSpriteFrame;
}

// The store: the player's gold and 3 free gold for each rewarded video, up to a daily number of
// videos with a cool-down between two, during which a countdown stands in for the button. Opened
// on a screen's main layer under tag and z-order 1000; a reward reaches the other screens through
// "kNotificationDidGetMagicFish".
class StoreAlertLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr int kTag = 1000;
    static constexpr int kZOrder = 1000;
    static constexpr int kGoldPerVideo = 3;

    // The openers' sources; the store's gold bar goes over the opener's.
    static constexpr const char* kSourcePlay = "GameLayer";
    static constexpr const char* kSourceMyRecords = "MyRecords";

    // source labels the analytics events and names the opener (null: no events, over the main menu).
    static StoreAlertLayer* create(cocos2d::__String* source);

    bool initWithSource(cocos2d::__String* source);
    void show(cocos2d::Node* parent, int zOrder);
    void dismiss();
    BackKeyAnswer answerBackKey() override;
    void bannerMoved() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    RewardedVideo::State videoState() const { return _video.state(); }
    bool isShowing() const { return _frame.isShowing(); }
    bool isDismissing() const { return _frame.isDismissing(); }
    bool isLocked() const { return _isLocked; }
    cocos2d::Node* getPanel() const { return _panel; }
    cocos2d::Menu* getMenu() const { return _menu; }
    quoveras::QVLabelSpriteFrame* getGoldLabel() const { return _goldLabel; }
    QVMenuItemSprite* getVideoButton() const { return _videoButton; }
    cocos2d::Node* getLoadingNode() const { return _loadingNode; }
    quoveras::QVLabelSpriteFrame* getCountdownLabel() const { return _countdownLabel; }
    cocos2d::Sprite* getLimitTip() const { return _limitTip; }

private:
    void loadSheets();
    void unloadSheets();
    void createPanel();
    void createGoldBar();
    cocos2d::Vec2 restingPanelCentre() const;
    cocos2d::Vec2 goldBarPosition() const;
    void createCloseButton();
    void createFreeGoldSection();
    cocos2d::Sprite* createVideoButtonImage(bool grey);
    void refreshVideoButton();
    void showVideoCountdownLook();
    void showVideoButton();
    void showVideoLoading();
    void startVideoCountdown();
    void showCoolDownLeft(double seconds);
    void startTick();
    void refreshGoldLabel();
    void showVideoLimitTip();
    void removeVideoLimitTip();
    void playGoldFly();
    void onGoldFlyFinished();
    void removeSelf();
    void logShopEvent(const char* value);

    void onCloseButton(cocos2d::Ref* sender);
    void onVideoButton(cocos2d::Ref* sender);
    void onGoldChanged(cocos2d::Ref* sender);
    void onVideoAdsCompleted();
    void onVideoAdsDidDismiss();
    void onVideoAdsDidCache(cocos2d::Ref* sender);

    ModalFrame _frame;
    cocos2d::RefPtr<cocos2d::Node> _panel;
    cocos2d::RefPtr<cocos2d::Node> _freeGoldNode;
    cocos2d::RefPtr<cocos2d::Node> _goldBar;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _goldLabel;
    cocos2d::Menu* _menu = nullptr;
    cocos2d::RefPtr<QVMenuItemSprite> _videoButton;
    cocos2d::Sprite* _countdownImage = nullptr;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _countdownLabel;
    cocos2d::Node* _loadingNode = nullptr;
    cocos2d::Sprite* _limitTip = nullptr;
    cocos2d::RefPtr<cocos2d::__String> _source;
    bool _isLocked = false;
    RewardedVideo _video;
    DailyVideos _allowance{DailyVideos::Kind::kStore};
    DailyVideoClock _clock{this, _allowance};
    bool _videoDisplayLogged = false;
    std::string _textSheet;
};
