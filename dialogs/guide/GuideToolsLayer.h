#pragma once

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"

class PropSprite;

// What the props tutorial reports to the play screen; each tap closes the tutorial there.
class GuideToolsDelegate {
public:
    // The magic fish was tapped in the first step of its lesson.
    virtual void guideToolsShowMagicFishAction() = 0;
    // The cat was tapped in the second step of the magic-fish lesson.
    virtual void guideToolsFinishMagicFishAction() = 0;
    // Shuffle, rockets or bombs was tapped (guide type 3, 4 or 5).
    virtual void guideToolsSelectPropAction(int guideType) = 0;

protected:
    // Listeners are never deleted through this interface.
    ~GuideToolsDelegate() = default;
};

// The props tutorial: darkens the screen, says a word from a cat and puts a copy of the new prop's
// button over the real one in the bottom bar, with an arrow bouncing over it. Only that button can
// be tapped. Guide type 2 is the magic fish's second step: one cat of the colour picker to tap,
// without darkening and without words.
class GuideToolsLayer : public cocos2d::Layer, public ModalDialog {
public:
    enum GuideType {
        kGuideMagicFish = 1,
        kGuideMagicFishColour = 2,
        kGuideShuffle = 3,
        kGuideRockets = 4,
        kGuideBombs = 5,
    };
    static constexpr int kTag = 206;
    static constexpr float kShowTime = 0.4f;
    static constexpr GLubyte kMaskOpacity = 204;

    static GuideToolsLayer* create(int guideType);

    virtual bool initWithGuideType(int guideType);
    virtual bool isShowing() const { return _frame.isShowing(); }
    virtual bool isDismissing() const { return _frame.isDismissing(); }
    virtual GuideToolsDelegate* getDelegate() const { return _delegate; }
    virtual void setDelegate(GuideToolsDelegate* delegate) { _delegate = delegate; }

    // Fades the mask in; the button takes taps once the fade is over.
    void onEnter() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // Closes at once, without an animation; a second call is ignored.
    void dismiss();
    // The tutorial stands clear of the banner already.
    void show(cocos2d::Node* parent, int zOrder) { addAtOrigin(this, parent, zOrder); }

    int getGuideType() const { return _guideType; }
    float getMaskOpacityTarget() const { return _maskOpacity; }
    cocos2d::LayerColor* getMask() const { return _frame.mask(); }
    cocos2d::Menu* getMenu() const { return _menu; }
    // The tapable copy: a prop button, or the cat of type 2; null for an unknown type.
    cocos2d::MenuItem* getButton() const;
    cocos2d::Sprite* getArrow() const { return _arrow; }
    cocos2d::Node* getTipPanel() const { return _tipPanel; }

private:
    void buildButton();
    void buildPropButton(int propType, float x);
    void buildStarButton();
    void buildTipPanel();
    void buildArrow();
    void finishShow();

    void magicFishAction(cocos2d::Ref* sender);
    void starAction(cocos2d::Ref* sender);
    void propAction(cocos2d::Ref* sender);

    ModalFrame _frame;
    int _guideType = 0;
    cocos2d::RefPtr<cocos2d::Menu> _menu;
    cocos2d::RefPtr<PropSprite> _magicFishButton;
    cocos2d::RefPtr<cocos2d::MenuItemSprite> _starButton;
    PropSprite* _shuffleButton = nullptr;
    PropSprite* _rocketsButton = nullptr;
    PropSprite* _bombsButton = nullptr;
    cocos2d::RefPtr<cocos2d::Sprite> _arrow;
    cocos2d::RefPtr<cocos2d::Node> _tipPanel;
    GuideToolsDelegate* _delegate = nullptr;
    float _maskOpacity = kMaskOpacity;
};
