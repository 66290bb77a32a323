#pragma once

#include "cocos2d.h"
#include "dialogs/base/CCLayerAlertBase.h"

class MenuItemNormalSprite;
namespace quoveras {
class QVLabelSpriteFrame;
}

// What the buy-props dialog asks of the play screen.
class BuyToolsLayerDelegate {
public:
    // The player wants gold: the gold button, or an offer he cannot pay.
    virtual void buyToolsLayerGetGoldAction() = 0;
    // An offer was bought.
    virtual void buyToolsLayerDidBuyProp(int propType) = 0;

protected:
    // Listeners are never deleted through this interface.
    ~BuyToolsLayerDelegate() = default;
};

// Buys more of one prop with gold: the prop's name, picture and use, the player's gold with the way
// to the store, and three offers (1, 3 or 9 pieces). An offer the player can pay is bought at once.
class BuyToolsLayer : public CCLayerAlertBase {
public:
    static constexpr int kTag = 203;
    static constexpr int kZOrder = 10;
    static constexpr float kBannerMoveTime = 0.5f;

    static BuyToolsLayer* create(int propType);

    virtual bool initWithPropType(int propType);
    virtual cocos2d::__Array* getCells() const { return _cells; }
    virtual void setCells(cocos2d::__Array* cells);
    virtual BuyToolsLayerDelegate* getDelegate() const { return _delegate; }
    virtual void setDelegate(BuyToolsLayerDelegate* delegate) { _delegate = delegate; }
    virtual int getPropType() const { return _propType; }
    virtual void setPropType(int propType) { _propType = propType; }

    // Observes purchases while on the stage, to show the gold they leave.
    void onEnter() override;
    void onExit() override;
    cocos2d::Sprite* createBackground() override;
    int getMenuTouchPriority() override { return -998; }
    int getLayerTouchPriority() override { return -997; }
    cocos2d::Vec2 getShowPosition() override;
    void removeSelf() override;

    // Moves the gold button clear of a banner that came or went.
    void bannerMoved() override;
    // Shows the gold held now, also when it changed under the dialog (a video in the store above it).
    void goldChanged() override;
    BackKeyAnswer answerBackKey() override;
    // The rows' action: buys the offer of the sender's row, or asks for gold.
    void buyAction(cocos2d::Ref* sender);

    MenuItemNormalSprite* getGoldButton() const { return _goldButton; }
    quoveras::QVLabelSpriteFrame* getGoldLabel() const { return _goldLabel; }

private:
    void buildTitle();
    void buildCloseButton();
    void buildGoldButton();
    void buildPicture();
    void buildOffers();
    cocos2d::Vec2 goldButtonPosition();
    void refreshGold(cocos2d::Ref* sender = nullptr);
    void closeAction(cocos2d::Ref* sender);
    void goldAction(cocos2d::Ref* sender);

    cocos2d::RefPtr<cocos2d::__Array> _cells;
    BuyToolsLayerDelegate* _delegate = nullptr;
    MenuItemNormalSprite* _goldButton = nullptr;
    quoveras::QVLabelSpriteFrame* _goldLabel = nullptr;
    int _propType = 0;
};
