#pragma once

#include "cocos2d.h"
#include "dialogs/base/CCLayerAlertBase.h"
#include "services/bridge/RewardedVideo.h"

namespace quoveras {
class QVLabelSpriteFrame;
}
class QVMenuItemSprite;

// The picked gift box opens and shows its gold. The player claims the gold, or watches a rewarded
// video for twice as much. Every video also fills one of a row of five boxes; the video that fills
// the fifth pays 20 gold instead and starts the row again. The reward flies into the gold display,
// then the dialog posts "kNotificationDidGetMagicFish" and closes itself. One box pays once.
class OpenGiftBoxLayer : public CCLayerAlertBase {
public:
    static constexpr int kTag = 205;
    static constexpr int kBoxTag = 100;
    static constexpr int kRowLength = 5;
    static constexpr int kBigBoxPrize = 20;

    static OpenGiftBoxLayer* create(int boxIndex, int amount);

    virtual bool initWithBox(int boxIndex, int amount);
    virtual bool isBusy() const { return _busy; }
    virtual void setBusy(bool busy) { _busy = busy; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    cocos2d::Sprite* createBackground() override;
    int getMenuTouchPriority() override { return -269; }
    int getLayerTouchPriority() override { return -268; }
    cocos2d::Vec2 getShowPosition() override;
    void removeSelf() override;
    GLubyte getMaskOpacity() override { return 216; }

    bool isProgressAnimating() const { return _progressAnimating; }
    // Moves the gold display clear of a banner shown or removed.
    void bannerMoved() override;
    // Closed unless the box is still opening or its progress still counting.
    BackKeyAnswer answerBackKey() override;

    RewardedVideo::State videoState() const { return _video.state(); }
    int getShownVideoCount() const { return _shownVideoCount; }
    cocos2d::ProgressTimer* getProgressBar() const { return _progressBar; }
    QVMenuItemSprite* getVideoButton() const { return _videoButton; }
    QVMenuItemSprite* getClaimButton() const { return _claimButton; }
    cocos2d::Node* getVideoButtonOff() const { return _videoButtonOff; }
    cocos2d::Node* getClaimButtonOff() const { return _claimButtonOff; }
    cocos2d::Node* getVideoLoading() const { return _videoLoading; }
    cocos2d::Node* getMoreBoxText() const { return _moreBoxText; }
    cocos2d::Node* getAmazingText() const { return _amazingText; }
    cocos2d::Node* getWatchVideoText() const { return _watchVideoText; }
    quoveras::QVLabelSpriteFrame* getMoreBoxCount() const { return _moreBoxCount; }
    quoveras::QVLabelSpriteFrame* getGoldLabel() const { return _goldLabel; }
    cocos2d::__Array* getBoxes() const { return _boxes; }

private:
    int savedVideoCount() const;
    void buildGoldDisplay();
    void buildOpeningBox();
    void buildRewardNode();
    void buildProgress();
    void buildRow();
    // lift: how far above the panel the display sits without a banner.
    cocos2d::Vec2 goldDisplayPosition();
    cocos2d::Vec2 buttonPosition(bool video) const;
    cocos2d::Sprite* addText(const char* baseName, const cocos2d::Vec2& at);
    void showReward();

    void refreshButtons();
    void showVideoLook(cocos2d::Node* look);
    void showClaimLook(cocos2d::Node* look);
    cocos2d::Node* videoButtonOff();
    void greyButtons();
    int videoReward() const;
    void watchAction(cocos2d::Ref* sender);
    void claimAction(cocos2d::Ref* sender);

    void onVideoCompleted();
    void onVideoDidDismiss();
    void onVideoDidCache(cocos2d::Ref* sender);

    int shownRowCount() const;
    void startProgress();
    void finishProgress();
    void payVideoReward();
    void showVideoReward();
    void showMessage(cocos2d::Node* message);
    void showMoreBoxMessage();
    void flyCoins(const cocos2d::Vec2& from);
    void finishReward();

    cocos2d::RefPtr<cocos2d::Node> _rewardNode;
    int _boxIndex = 0;
    int _amount = 0;
    float _targetPercent = 0.0f;
    bool _progressAnimating = false;
    RewardedVideo _video;
    int _shownVideoCount = 0;
    bool _rewarded = false;
    bool _videoRewarded = false;
    bool _videoButtonLogged = false;
    cocos2d::RefPtr<cocos2d::ProgressTimer> _progressBar;
    cocos2d::RefPtr<QVMenuItemSprite> _videoButton;
    QVMenuItemSprite* _claimButton = nullptr;
    cocos2d::RefPtr<cocos2d::Node> _videoButtonOff;
    cocos2d::Node* _claimButtonOff = nullptr;
    cocos2d::Node* _videoLoading = nullptr;
    quoveras::QVLabelSpriteFrame* _moreBoxCount = nullptr;
    cocos2d::Node* _moreBoxText = nullptr;
    cocos2d::Node* _amazingText = nullptr;
    cocos2d::Node* _watchVideoText = nullptr;
    cocos2d::RefPtr<cocos2d::Node> _goldNode;
    quoveras::QVLabelSpriteFrame* _goldLabel = nullptr;
    cocos2d::RefPtr<cocos2d::__Array> _boxes;
    bool _busy = true;
};
