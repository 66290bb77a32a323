#pragma once

#include <functional>
#include <utility>

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"

class MagicStarLayerDelegate;
class StarData;

// The magic fish's colour picker: a full-window layer with a panel of the five cat colours and an
// arrow at the chosen cat. A colour other than the cat's own is reported to the play screen, which
// spends the fish and dismisses the picker; the cat's own colour shows a forbid mark. While shown it
// swallows every touch but those the play screen lets through, so the board below cannot be played.
class MagicStarLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr int kTag = 216;
    static constexpr int kSelectedFrameTag = 100;
    static constexpr int kZOrder = 9;
    static constexpr const char* kBackgroundFile = "Game/MagicFishLayerBG.pvr.ccz";

    // pos is the centre of the cat's cell in world coordinates.
    static MagicStarLayer* create(StarData* star, cocos2d::Vec2 pos);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    virtual bool init(StarData* star, cocos2d::Vec2 pos);
    virtual cocos2d::Menu* getMenu() const { return _menu; }
    virtual void setMenu(cocos2d::Menu* menu);
    virtual bool isGuideMode() const { return _guideMode; }
    virtual void setGuideMode(bool guideMode) { _guideMode = guideMode; }

    // A null delegate leaves the stored one.
    void setDelegate(MagicStarLayerDelegate* delegate);
    // Touches the test accepts go on to the layers below: the selected fish in the bottom bar,
    // whose tap takes the fish back.
    void letTouchesThrough(std::function<bool(cocos2d::Touch*)> test) { _letThrough = std::move(test); }
    void showInNode(cocos2d::Node* parent);
    void dismiss();
    void disableColors();
    void setColorsDimmed(bool dimmed);
    // Every colour grey but colour 1 (the tutorial's choice).
    void highlightFirstColor();

    cocos2d::Node* getPanel() const { return _panel; }
    cocos2d::Sprite* getArrow() const { return _arrow; }
    cocos2d::__Array* getColorItems() const { return _colorItems; }
    bool isShowing() const { return _showing; }
    bool isDismissing() const { return _dismissing; }

private:
    using cocos2d::Layer::init;
    void addArrow(bool below, float x);
    void onShowFinished();
    void onDismissFinished();
    void onColorSelected(cocos2d::Ref* sender);
    void showForbidden(cocos2d::Node* item);
    void markSelected(cocos2d::Node* item);

    bool _showing = false;
    bool _dismissing = false;
    cocos2d::RefPtr<cocos2d::Menu> _menu;
    bool _guideMode = false;
    cocos2d::RefPtr<cocos2d::Node> _panel;
    cocos2d::RefPtr<StarData> _star;
    MagicStarLayerDelegate* _delegate = nullptr;
    cocos2d::Node* _selectedItem = nullptr;
    cocos2d::Sprite* _arrow = nullptr;
    cocos2d::RefPtr<cocos2d::__Array> _colorItems;
    std::function<bool(cocos2d::Touch*)> _letThrough;
};
