#pragma once

#include "cocos2d.h"
#include "dialogs/base/CCLayerAlertBase.h"

// Told where the welcome gift's coins start their flight, in world coordinates.
class NewUserLayerDelgate {
public:
    virtual void newUserLayerDidClaimGold(cocos2d::Vec2 worldPoint) = 0;

protected:
    ~NewUserLayerDelgate() = default;
};

// The welcome gift: 100 gold, credited once per player as soon as the dialog is built. Its two
// buttons only start the coins' flight; the listener closes the dialog when they have landed.
class NewUserLayer : public CCLayerAlertBase {
public:
    static constexpr int kTag = 202;
    static constexpr int kGiftGold = 100;

    static NewUserLayer* create();

    bool init() override;
    cocos2d::Sprite* createBackground() override;
    void removeSelf() override;
    int getMenuTouchPriority() override { return -258; }
    int getLayerTouchPriority() override { return -257; }

    // Not retained.
    virtual void setDelegate(NewUserLayerDelgate* delegate) { _delegate = delegate; }
    virtual NewUserLayerDelgate* getDelegate() const { return _delegate; }

    void onClaim(cocos2d::Ref* sender);

private:
    void addPictures();
    void addButtons();
    void creditGift();

    NewUserLayerDelgate* _delegate = nullptr;
};
