#pragma once

#include "cocos2d.h"
#include "dialogs/alert/AlertLayerDelegate.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"
#include "services/bridge/RewardedVideo.h"

class MenuItemNormalSprite;
class QVGameData;
namespace quoveras {
class QVLabelSpriteFrame;
}

// The game-over dialog: the score reached against the stage's target, a close button to give up,
// a play-on button (free the first time since the last cleared stage, then for gold) and, once per
// stage while a rewarded video is loaded, a button to play on after watching it. It only reports
// the player's choice; charging gold and replaying the stage are the play screen's.
class AlertLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr int kTag = 200;

    static constexpr GLubyte kMaskOpacity = 178;

    // Loads the dialog's sheet; the dialog unloads it when it removes itself.
    static AlertLayer* create(QVGameData* game);
    AlertLayer();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    virtual bool initWithGameData(QVGameData* game);
    virtual AlertLayerDelegate* getDelegate() const { return _delegate; }
    // Not retained; cleared when the dialog removes itself.
    virtual void setDelegate(AlertLayerDelegate* delegate) { _delegate = delegate; }
    virtual int getStage() const { return _stage; }
    virtual void setStage(int stage) { _stage = stage; }
    virtual QVGameData* getGame() const { return _game; }
    virtual void setGame(QVGameData* game);
    virtual cocos2d::Node* getGoldBar() const { return _goldBar; }
    virtual void setGoldBar(cocos2d::Node* goldBar);
    virtual quoveras::QVLabelSpriteFrame* getGoldLabel() const { return _goldLabel; }
    virtual void setGoldLabel(quoveras::QVLabelSpriteFrame* goldLabel);
    virtual bool isShowing() const { return _frame.isShowing(); }
    virtual bool isDismissing() const { return _frame.isDismissing(); }
    virtual bool isVideoOffered() const { return _videoOffered; }
    virtual void setVideoOffered(bool offered) { _videoOffered = offered; }
    virtual bool isVideoPlayOnGranted() const { return _videoPlayOnGranted; }
    virtual void setVideoPlayOnGranted(bool granted) { _videoPlayOnGranted = granted; }

    // Shows the player's gold as it is now.
    void goldChanged() override;
    // Moves the gold bar clear of the banner, or back when it is gone.
    void bannerMoved() override;
    // Closed as the game-over button would, unless busy or a play-on is on its way.
    BackKeyAnswer answerBackKey() override;
    void show(cocos2d::Node* parent, int zOrder) { addAtOrigin(this, parent, zOrder); }
    void dismiss(bool animated);

    cocos2d::Node* getContent() const { return _content; }
    cocos2d::LayerColor* getMask() const { return _frame.mask(); }
    cocos2d::Menu* getMenu() const { return _menu; }
    MenuItemNormalSprite* getCloseButton() const { return _closeButton; }
    MenuItemNormalSprite* getPlayOnButton() const { return _playOnButton; }
    MenuItemNormalSprite* getVideoButton() const { return _videoButton; }
    cocos2d::Sprite* getVideoLoading() const { return _videoLoading; }
    cocos2d::Node* getScorePlate() const { return _scorePlate; }
    RewardedVideo::State videoState() const { return _video.state(); }

private:
    void endGame();
    void buildPanel();
    cocos2d::Node* createGoldBar();
    cocos2d::Vec2 goldBarPosition() const;
    cocos2d::Node* createPlayOnButtonImage();
    void addFreeLook(cocos2d::Sprite* button);
    void addGoldLook(cocos2d::Sprite* button);
    void addScorePlate(float y);
    void showVideoButton();
    void showVideoLoading();
    void refreshVideoButton();
    void onCloseAction(cocos2d::Ref* sender);
    void onPlayOnAction(cocos2d::Ref* sender);
    void onVideoAction(cocos2d::Ref* sender);
    void onVideoCompleted();
    void onVideoDidDismiss();
    void onVideoDidCache(cocos2d::Ref* sender);
    void didShow();
    void removeSelf();
    void unloadResources();

    cocos2d::Size _contentSizeValue;
    ModalFrame _frame;
    cocos2d::Sprite* _background = nullptr;
    cocos2d::RefPtr<cocos2d::Node> _content;
    cocos2d::Menu* _menu = nullptr;
    MenuItemNormalSprite* _closeButton = nullptr;
    MenuItemNormalSprite* _playOnButton = nullptr;
    MenuItemNormalSprite* _videoButton = nullptr;
    cocos2d::Sprite* _videoLoading = nullptr;
    cocos2d::Node* _scorePlate = nullptr;
    RewardedVideo _video;
    bool _videoPressLogged = false;
    bool _videoDisplayLogged = false;
    AlertLayerDelegate* _delegate = nullptr;
    int _stage = 0;
    cocos2d::RefPtr<QVGameData> _game;
    cocos2d::RefPtr<cocos2d::Node> _goldBar;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _goldLabel;
    bool _videoOffered = false;
    bool _videoPlayOnGranted = false;
};
