#pragma once

#include <array>

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"

namespace cocostudio {
class Armature;
}
class MenuItemNormalSprite;

// The mystery box dialog: the box drops onto a glowing stage, "open" grants three drawn rewards at
// once and turns their cards face up, "claim" flies them into a bar of counters, and the dialog
// closes by itself, announcing the rewards through the wallet and posting
// "NotificationCheckMysteryBox". It has no close button and takes every touch while it is shown.
class MysteryBoxLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr int kTag = 210;
    static constexpr int kRewardCount = 3;

    struct Reward {
        int type;
        int amount;
    };
    using Rewards = std::array<Reward, kRewardCount>;

    static MysteryBoxLayer* create(cocos2d::__String* source);
    // Gold first, then two different props, drawn with the game's random numbers.
    static Rewards drawRewards();

    virtual bool initWithSource(cocos2d::__String* source);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // Ignored while showing or dismissing.
    void show(cocos2d::Node* parent, int zOrder);
    void dismiss();

    bool isOpened() const { return _isOpened; }
    bool isShowing() const { return _frame.isShowing(); }
    bool isDismissing() const { return _frame.isDismissing(); }
    cocos2d::__Array* getProducts() const { return _products; }
    cocos2d::Node* getDetailBar() const { return _detailBar; }
    MenuItemNormalSprite* getOpenButton() const { return _openButton; }
    MenuItemNormalSprite* getClaimButton() const { return _claimButton; }
    cocos2d::Menu* getMenu() const { return _menu; }

private:
    // False without the box armature.
    bool buildLayout();
    void addRewards();
    MenuItemNormalSprite* createButton(const char* textBase, cocos2d::SEL_MenuHandler selector);
    void didShow();
    void dropBox();
    void afterDrop();
    void showOpenButton();
    void openButtonAction(cocos2d::Ref* sender);
    void openBox();
    void grantAndRevealRewards();
    void revealProduct(int index);
    void afterOpen();
    void showClaimButton();
    void slideInDetailBar();
    void claimButtonAction(cocos2d::Ref* sender);
    void flyRewardsToDetails();
    float flyReward(int index);
    void hideProducts();
    void hideDecorations();
    void removeSelf();
    // The reward card's resting row, relative to the middle: 1, 0 and -1 for rewards 0, 1 and 2.
    static float sideOf(int index) { return 1.0f - static_cast<float>(index); }

    cocos2d::Size _panelSize;
    cocos2d::Sprite* _background = nullptr;
    cocos2d::Node* _panel = nullptr;
    cocos2d::Node* _detailBar = nullptr;
    cocos2d::Menu* _menu = nullptr;
    MenuItemNormalSprite* _openButton = nullptr;
    MenuItemNormalSprite* _claimButton = nullptr;
    cocos2d::RefPtr<cocos2d::__Array> _products;
    cocos2d::Sprite* _boxShadow = nullptr;
    cocos2d::Sprite* _yellowLight = nullptr;
    cocos2d::Sprite* _circleLight = nullptr;
    cocostudio::Armature* _boxArmature = nullptr;
    cocos2d::RefPtr<cocos2d::__String> _source;
    bool _isOpened = false;
    ModalFrame _frame; // no mask: the dialog's own backdrop darkens the screen
};
