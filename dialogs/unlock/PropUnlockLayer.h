#pragma once

#include "dialogs/base/CCLayerAlertBase.h"

class QVMenuItemSprite;

// Opened when a prop becomes available: the prop's picture on a turning star burst, a short
// explanation and one "collect" button. Opening it marks the prop unlocked in the player's record;
// collecting tells the play screen ("NotificationPropIsUnlcok" with the prop type), which enables
// the prop's button and starts its tutorial.
class PropUnlockLayer : public CCLayerAlertBase {
public:
    static constexpr int kTag = 208;
    // Null when it cannot be built.
    static PropUnlockLayer* create(int propType);

    virtual bool initWithPropType(int propType);
    cocos2d::Sprite* createBackground() override;
    int getMenuTouchPriority() override { return -130; }
    int getLayerTouchPriority() override { return -129; }
    void removeSelf() override;

    int getPropType() const { return _propType; }
    QVMenuItemSprite* getCollectButton() const { return _collectButton; }

private:
    void addPanelParts();
    cocos2d::Node* createCollectImage();
    void onCollect(cocos2d::Ref* sender);

    int _propType = 0;
    QVMenuItemSprite* _collectButton = nullptr;
};
