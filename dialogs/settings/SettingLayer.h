/*
 * Declares the main menu's settings panel and the delegate through which it reports the language
 * and rate taps. SettingLayer is both a cocos2d Layer and a ModalDialog. Its ModalFrame holds the
 * mask and the show and dismiss state that getIsShowing and getIsDismissing report. Callers create
 * it, may set a delegate, then show it; dismiss or removeSelf takes it away.
 */
#pragma once

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"

class MenuItemNormalSprite;

// Hears the settings buttons that the main menu handles.
class SettingLayerDelegate {
public:
    virtual void settingLayerRateUsAction() = 0;
    virtual void settingLayerLanguageAction() = 0;

protected:
    // Listeners are never deleted through this interface.
    ~SettingLayerDelegate() = default;
};

// The settings panel of the main menu: slides in from the left over a dimmed screen with the
// effects, music and one-tap switches (stored at once in the player's settings), the language,
// support and rate buttons, the terms and privacy links and the application's version.
class SettingLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr int kTag = 201;
    // Loaded in init and released in removeSelf, together with the background and the sheet's
    // texture.
    static constexpr const char* kSheet = "MainMenu/SettingLayer.plist";
    static constexpr const char* kSheetTexture = "MainMenu/SettingLayer.pvr.ccz";
    static constexpr const char* kBackground = "MainMenu/SettingLayerBG.webp";

    static SettingLayer* create();

    bool init() override;
    virtual void show(cocos2d::Node* parent, int zOrder, bool animated);
    virtual void dismiss(bool animated);
    // Animated.
    void show(cocos2d::Node* parent, int zOrder) { show(parent, zOrder, true); }
    BackKeyAnswer answerBackKey() override;
    virtual void disableMenu();
    virtual void enableMenu();
    virtual void didShow();
    virtual void removeSelf();
    virtual const cocos2d::Size& getPanelSize() const { return _panelSize; }
    // buildPanel sets the size during init; changing it later does not move parts already placed.
    virtual void setPanelSize(const cocos2d::Size& size) { _panelSize = size; }
    virtual SettingLayerDelegate* getDelegate() const { return _delegate; }
    // Not retained.
    virtual void setDelegate(SettingLayerDelegate* delegate) { _delegate = delegate; }
    virtual bool getIsShowing() const { return _frame.isShowing(); }
    virtual bool getIsDismissing() const { return _frame.isDismissing(); }
    // Set in init from the stored one-tap setting; the switch does not update it.
    virtual bool getOneClickedAtOpen() const { return _oneClickedAtOpen; }
    virtual void setOneClickedAtOpen(bool oneClicked) { _oneClickedAtOpen = oneClicked; }

    // Moves the close button and the cat clear of the banner now shown or gone.
    void bannerMoved() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // These accessors hand out the built nodes; they are null before init.
    cocos2d::Node* getPanel() const { return _panel; }
    cocos2d::Sprite* getCat() const { return _cat; }
    cocos2d::LayerColor* getMask() const { return _frame.mask(); }
    cocos2d::Menu* getMenu() const { return _menu; }
    MenuItemNormalSprite* getCloseItem() const { return _closeItem; }
    cocos2d::MenuItemToggle* getEffectToggle() const { return _effectToggle; }
    cocos2d::MenuItemToggle* getMusicToggle() const { return _musicToggle; }
    cocos2d::MenuItemToggle* getOneClickToggle() const { return _oneClickToggle; }

private:
    // The cat's bottom-centre position and its absolute scale, which already includes the
    // resolution scale.
    struct CatPlace {
        cocos2d::Vec2 position;
        float scale;
    };

    void buildPanel();
    void addCat();
    CatPlace catPlace() const;
    void addCloseButton();
    void addTitle();
    void addSwitches();
    void addWideButtons();
    void addLinks();
    void addVersion(bool privacyOptionsShown);
    cocos2d::MenuItemToggle* addSwitch(cocos2d::Node* onLook, cocos2d::Node* onPressed,
                                       cocos2d::Node* offLook, cocos2d::Node* offPressed,
                                       cocos2d::SEL_MenuHandler selector, const cocos2d::Vec2& position,
                                       bool on);
    float closeButtonY() const;

    void onClose(cocos2d::Ref* sender);
    void onEffectSwitch(cocos2d::Ref* sender);
    void onMusicSwitch(cocos2d::Ref* sender);
    void onOneClickSwitch(cocos2d::Ref* sender);
    void onLanguage(cocos2d::Ref* sender);
    void onSupport(cocos2d::Ref* sender);
    void onRateUs(cocos2d::Ref* sender);
    void onTerms(cocos2d::Ref* sender);
    void onPrivacy(cocos2d::Ref* sender);
    void onPrivacyOptions(cocos2d::Ref* sender);

    // Width of the scaled background and height of the window; every layout step measures from it.
    cocos2d::Size _panelSize;
    ModalFrame _frame;
    // The RefPtr members keep the nodes retained for the layer's lifetime, beyond their place in
    // the scene tree.
    cocos2d::RefPtr<cocos2d::Node> _panel;
    cocos2d::RefPtr<cocos2d::Menu> _menu;
    cocos2d::RefPtr<MenuItemNormalSprite> _closeItem;
    cocos2d::RefPtr<cocos2d::MenuItemToggle> _effectToggle;
    cocos2d::RefPtr<cocos2d::MenuItemToggle> _musicToggle;
    cocos2d::RefPtr<cocos2d::MenuItemToggle> _oneClickToggle;
    cocos2d::RefPtr<cocos2d::Sprite> _cat;
    // Held as a raw pointer and never deleted here.
    SettingLayerDelegate* _delegate = nullptr;
    bool _oneClickedAtOpen = false;
};
