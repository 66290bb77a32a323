#pragma once

#include <vector>

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"
#include "dialogs/pause/PauseLayerDelegate.h"

class MenuItemNormalSprite;

// The pause dialog: the screen dims and a column of switches (sound effects, music, one-tap) and the
// home button slides out above the pause button, which stays where it was and now resumes play.
// The switches change the player's settings at once; a tap anywhere else closes the dialog.
class PauseLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr int kTag = 207;
    static constexpr GLubyte kMaskOpacity = 191;

    // Loads the bottom bar's sheet, which the dialog shares with the play screen and never unloads.
    static PauseLayer* create();

    bool init() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    virtual PauseLayerDelegate* getDelegate() const { return _delegate; }
    // Not retained.
    virtual void setDelegate(PauseLayerDelegate* delegate) { _delegate = delegate; }

    void show(cocos2d::Node* parent, int zOrder);
    void dismiss();
    BackKeyAnswer answerBackKey() override;

    bool isShowing() const { return _frame.isShowing(); }
    bool isDismissing() const { return _frame.isDismissing(); }
    cocos2d::LayerColor* getMask() const { return _frame.mask(); }
    cocos2d::Menu* getMenu() const { return _menu; }
    MenuItemNormalSprite* getResumeButton() const { return _resumeButton; }
    cocos2d::MenuItemToggle* getEffectsSwitch() const { return _effectsSwitch; }
    cocos2d::MenuItemToggle* getMusicSwitch() const { return _musicSwitch; }
    cocos2d::MenuItemToggle* getOneTapSwitch() const { return _oneTapSwitch; }
    MenuItemNormalSprite* getHomeButton() const { return _homeButton; }

private:
    cocos2d::MenuItemToggle* createSwitch(const char* onIcon, const char* offIcon, bool on, bool oneTapIcons,
                                          void (PauseLayer::*onChange)(bool));
    // The column's items that slide, bottom first.
    std::vector<cocos2d::MenuItem*> slidingButtons() const;
    void onResume(cocos2d::Ref* sender);
    void onHome(cocos2d::Ref* sender);
    void effectsSwitched(bool on);
    void musicSwitched(bool on);
    void oneTapSwitched(bool on);
    void didShow();
    void removeSelf();

    ModalFrame _frame;
    cocos2d::Menu* _menu = nullptr;
    MenuItemNormalSprite* _resumeButton = nullptr;
    cocos2d::MenuItemToggle* _effectsSwitch = nullptr;
    cocos2d::MenuItemToggle* _musicSwitch = nullptr;
    cocos2d::MenuItemToggle* _oneTapSwitch = nullptr;
    MenuItemNormalSprite* _homeButton = nullptr;
    PauseLayerDelegate* _delegate = nullptr;
};
