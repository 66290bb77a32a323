#pragma once

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"

// Hears the accept button of the challenge tips; sender is that button, whose tag is the record's
// index in the history list.
class ChallengeTipsLayerDelegate {
public:
    virtual void challengeTipsLayerDidAccept(cocos2d::Ref* sender) = 0;

protected:
    // Listeners are never deleted through this interface.
    ~ChallengeTipsLayerDelegate() = default;
};

// Asks before a finished game is challenged: a cat, the stage to play again and an accept button
// saying whether the challenge is free or what it costs. Accepting is reported to the listener,
// which pays and leaves the screen; closing while the challenge would have been free uses the free
// challenge up. Shows itself when it enters the scene.
class ChallengeTipsLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr int kTag = 100;

    static ChallengeTipsLayer* create(int recordIndex, int stage, int cost);
    ~ChallengeTipsLayer() override;

    virtual bool initWithRecord(int recordIndex, int stage, int cost);
    virtual ChallengeTipsLayerDelegate* getDelegate() const { return _delegate; }
    // Not retained.
    virtual void setDelegate(ChallengeTipsLayerDelegate* delegate) { _delegate = delegate; }
    virtual cocos2d::Menu* getMenu() const { return _menu; }
    virtual void setMenu(cocos2d::Menu* menu);
    virtual bool getIsFree() const { return _isFree; }
    virtual void setIsFree(bool free) { _isFree = free; }
    virtual bool getIsShowing() const { return _frame.isShowing(); }
    virtual bool getIsDismissing() const { return _frame.isDismissing(); }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void show();
    void dismiss(bool animated);
    void show(cocos2d::Node* parent, int zOrder) { addAtOrigin(this, parent, zOrder); }
    BackKeyAnswer answerBackKey() override;

    int getStage() const { return _stage; }
    cocos2d::Node* getContent() const { return _content; }
    cocos2d::LayerColor* getMask() const { return _frame.mask(); }
    cocos2d::MenuItem* getCloseButton() const { return _closeButton; }
    cocos2d::MenuItem* getAcceptButton() const { return _acceptButton; }

private:
    void addTitle();
    void addButtons(int recordIndex, int cost);
    cocos2d::Node* createAcceptButtonContent(int cost, bool pressed) const;
    void removeSelf();
    void closeButtonAction(cocos2d::Ref* sender);
    void acceptButtonAction(cocos2d::Ref* sender);

    cocos2d::Size _contentSize;
    ModalFrame _frame;
    cocos2d::RefPtr<cocos2d::Sprite> _background;
    cocos2d::RefPtr<cocos2d::Node> _content;
    ChallengeTipsLayerDelegate* _delegate = nullptr;
    cocos2d::RefPtr<cocos2d::Menu> _menu;
    bool _isFree = false;
    int _stage = 0;
    cocos2d::MenuItem* _closeButton = nullptr;
    cocos2d::MenuItem* _acceptButton = nullptr;
};
