#pragma once

#include "cocos2d.h"
#include "dialogs/alert/AlertLayerDelegate.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"

class MenuItemNormalSprite;
class ScoreLabel;

// The stage-clear dialog: the score counts up from 0, the next stage and its target are named, and
// one button goes on. A new best score brings a trophy cup first and a crown that flies onto the
// panel; the count starts when the crown lands. The button reports through AlertLayerDelegate;
// the play screen removes the dialog.
class GameSuccessLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr int kTag = 214;
    static constexpr GLubyte kMaskOpacity = 150;

    // Loads the dialog's sheet; the destructor unloads it.
    static GameSuccessLayer* create(int score, int stage, int targetScore);
    ~GameSuccessLayer() override;

    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    virtual bool initWithValues(int score, int stage, int targetScore);
    virtual void disableMenu();
    virtual void enableMenu();
    virtual void show(cocos2d::Node* parent, int zOrder);
    virtual void didShow();
    virtual AlertLayerDelegate* getDelegate() const { return _delegate; }
    // Not retained.
    virtual void setDelegate(AlertLayerDelegate* delegate) { _delegate = delegate; }
    virtual const cocos2d::Size& getContentSizeValue() const { return _contentSizeValue; }
    virtual void setContentSizeValue(const cocos2d::Size& size) { _contentSizeValue = size; }
    virtual bool isShowing() const { return _frame.isShowing(); }
    virtual bool isDismissing() const { return _frame.isDismissing(); }

    cocos2d::LayerColor* getMask() const { return _frame.mask(); }
    cocos2d::Node* getContent() const { return _content; }
    ScoreLabel* getScoreLabel() const { return _scoreLabel; }
    cocos2d::Menu* getMenu() const { return _menu; }
    MenuItemNormalSprite* getNextButton() const { return _nextButton; }
    cocos2d::Sprite* getCrown() const { return _crown; }

private:
    void addPanelParts(int stage, int targetScore);
    void showPlain();
    void showNewBest();
    void playCup();
    void flyCrown();
    void crownLanded();
    void playFlower();
    void countUp();
    void showNextButton();
    void onNext(cocos2d::Ref* sender);

    ModalFrame _frame;
    cocos2d::Sprite* _background = nullptr;
    cocos2d::Node* _content = nullptr;
    ScoreLabel* _scoreLabel = nullptr;
    cocos2d::Menu* _menu = nullptr;
    MenuItemNormalSprite* _nextButton = nullptr;
    cocos2d::Sprite* _crown = nullptr;
    int _score = 0;
    AlertLayerDelegate* _delegate = nullptr;
    cocos2d::Size _contentSizeValue;
};
