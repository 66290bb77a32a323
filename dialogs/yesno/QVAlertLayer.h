#pragma once

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"

class QVAlertLayer;
class QVMenuItemSprite;

// Hears which button of a yes/no alert was pressed; the alert's node tag tells the questions apart.
class QVAlertLayerDelegate {
public:
    static constexpr int kButtonNo = 0;
    static constexpr int kButtonYes = 1;

    virtual ~QVAlertLayerDelegate() = default;
    virtual void alertLayerClickedButton(QVAlertLayer* alert, int buttonTag) = 0;
};

// The game's own question: a message in a panel with a no and a yes button over a dimmed screen.
// It reports the button pressed and closes itself; a touch outside the panel closes it without
// an answer. Presses during its 0.4 s entrance and 0.5 s exit are ignored.
class QVAlertLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr const char* kSheet = "MainMenu/QVAlertLayer.plist";
    static constexpr const char* kSheetTexture = "MainMenu/QVAlertLayer.pvr.ccz";
    static constexpr const char* kBackground = "MainMenu/QVAlertLayerBG.pvr.ccz";
    static constexpr int kZOrder = 300;

    static QVAlertLayer* create(const char* message);

    bool initWithMessage(const char* message);
    // Not retained.
    void setDelegate(QVAlertLayerDelegate* delegate) { _delegate = delegate; }
    QVAlertLayerDelegate* getDelegate() const { return _delegate; }

    void show(cocos2d::Node* parent, int zOrder);
    void dismiss();
    BackKeyAnswer answerBackKey() override;
    void onButton(cocos2d::Ref* sender);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    bool isShowing() const { return _frame.isShowing(); }
    bool isDismissing() const { return _frame.isDismissing(); }
    cocos2d::Node* getPanel() const { return _panel; }
    cocos2d::LayerColor* getMask() const { return _frame.mask(); }
    cocos2d::LabelTTF* getMessageLabel() const { return _messageLabel; }
    QVMenuItemSprite* getNoItem() const { return _noItem; }
    QVMenuItemSprite* getYesItem() const { return _yesItem; }

private:
    void buildPanel();
    QVMenuItemSprite* createButton(const char* textBase, int tag, float dx);
    void didShow();
    void didDismiss();

    QVAlertLayerDelegate* _delegate = nullptr;
    bool _closeOnTouchOutside = true;
    ModalFrame _frame;
    cocos2d::Node* _panel = nullptr;
    cocos2d::Menu* _menu = nullptr;
    cocos2d::LabelTTF* _messageLabel = nullptr;
    QVMenuItemSprite* _noItem = nullptr;
    QVMenuItemSprite* _yesItem = nullptr;
};
