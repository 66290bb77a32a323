#pragma once

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"
#include "services/layers/QVAdLayer.h"

class GuideLayerDelegate;

// Points the player, once, at a feature of his screen: darkens it, puts a copy of the feature's
// button (on the history screen, of the first record) in a panel with a cat's words, and a pulsing
// hand over it. Only the copy takes taps; the tap goes to the screen, which opens the feature.
//   1 main menu: history of records     2 history screen: the first record   3 main menu: lucky spin
//   4 play screen: gift box             5 main menu: mystery box
class GuideLayer : public quoveras::QVAdLayer, public ModalDialog {
public:
    enum GuideType {
        kGuideHistoryRecord = 1,
        kGuideHistorySelf = 2,
        kGuideLuckySpin = 3,
        kGuideGiftBox = 4,
        kGuideMysteryBox = 5,
    };
    static constexpr int kTag = 600;
    static constexpr int kZOrder = 500;
    static constexpr GLubyte kMaskOpacity = 190;
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kGiftBoxSlideTime = 0.5f;
    static constexpr float kBannerMoveTime = 0.5f;

    static GuideLayer* create(int guideType);

    virtual bool initWithGuideType(int guideType);
    // Fades the mask in; the copy takes taps 0.2 s later.
    virtual void show(cocos2d::Node* parent);
    // Enters without the fade (the play screen's gift box slides in first).
    virtual void showImmediately(cocos2d::Node* parent);
    // The gift-box lesson shows at once, the others fade in; the guide keeps its own z.
    void show(cocos2d::Node* parent, int zOrder);
    virtual int getGuideType() const { return _guideType; }
    virtual void setGuideType(int guideType) { _guideType = guideType; }
    virtual GuideLayerDelegate* getDelegate() const { return _delegate; }
    virtual void setDelegate(GuideLayerDelegate* delegate) { _delegate = delegate; }
    virtual bool isShowing() const { return _frame.isShowing(); }
    virtual bool isDismissing() const { return _frame.isDismissing(); }

    void bannerAdWillShow() override;
    void bannerAdWillDismiss() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // The history screen's guide shows a copy of the first of these records (QVGameData).
    void showHistoryRecords(cocos2d::__Array* records);
    // Fades out (at once for the history screen's guide) and removes itself.
    void dismiss();
    void adjustForBanner();

    cocos2d::Menu* getMenu() const { return _menu; }
    cocos2d::LayerColor* getMask() const { return _frame.mask(); }
    cocos2d::Node* getPanel() const { return _panel; }
    cocos2d::Sprite* getHand() const { return _hand; }
    cocos2d::Sprite* getBubble() const { return _bubble; }
    cocos2d::MenuItem* getLuckySpinButton() const { return _luckySpinButton; }
    cocos2d::MenuItem* getGiftBoxButton() const { return _giftBoxButton; }
    // The copy of the feature's button of this guide type, once built.
    cocos2d::Node* getGuideButton() const { return _guideButton; }

private:
    void buildPanel(const cocos2d::Size& size, const cocos2d::Vec2& anchor, const cocos2d::Vec2& position);
    void buildBubble();
    void buildHand();
    void buildRecordsButton();
    cocos2d::Node* buildRecordsButtonLook(const char* backgroundFrame) const;
    void buildLuckySpinButton();
    void buildGiftBoxButton();
    void buildMysteryBoxButton();
    void enter(cocos2d::Node* parent);
    void finishEntry();
    void slideGiftBoxIn();

    void historyRecordAction(cocos2d::Ref* sender);
    void luckySpinAction(cocos2d::Ref* sender);
    void giftBoxAction(cocos2d::Ref* sender);
    void mysteryBoxAction(cocos2d::Ref* sender);

    cocos2d::RefPtr<cocos2d::Menu> _menu;
    ModalFrame _frame;
    cocos2d::RefPtr<cocos2d::Node> _panel;
    cocos2d::MenuItem* _luckySpinButton = nullptr;
    cocos2d::MenuItem* _giftBoxButton = nullptr;
    cocos2d::RefPtr<cocos2d::Sprite> _hand;
    int _guideType = 0;
    GuideLayerDelegate* _delegate = nullptr;
    cocos2d::Sprite* _bubble = nullptr;
    cocos2d::Node* _guideButton = nullptr;
};
