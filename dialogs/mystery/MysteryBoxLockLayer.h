#pragma once

#include "cocos2d.h"
#include "dialogs/base/CCLayerAlertBase.h"

namespace quoveras {
class QVLabelSpriteFrame;
}

// Tells the player that the mystery box is locked: the box over a turning star, the level that
// opens the next box, and a bar of the stages done towards it. Its only action is closing.
class MysteryBoxLockLayer : public CCLayerAlertBase {
public:
    static constexpr int kTag = 211;
    // Every fifth level opens a box.
    static constexpr int kLevelsPerBox = 5;

    static MysteryBoxLockLayer* create(cocos2d::__String* source);

    virtual bool init(cocos2d::__String* source);
    cocos2d::Sprite* createBackground() override;
    int getMenuTouchPriority() override { return -258; }
    int getLayerTouchPriority() override { return -257; }
    void removeSelf() override;
    BackKeyAnswer answerBackKey() override;

    quoveras::QVLabelSpriteFrame* getLevelLabel() const { return _levelLabel; }
    cocos2d::ProgressTimer* getProgressBar() const { return _progressBar; }
    cocos2d::MenuItemSprite* getCloseButton() const { return _closeButton; }

private:
    using CCLayerAlertBase::init;
    void addCloseButton();
    void addBoxOverStar();
    void addLevelTarget(int level);
    void closeAction(cocos2d::Ref* sender);

    cocos2d::RefPtr<cocos2d::__String> _source;
    quoveras::QVLabelSpriteFrame* _levelLabel = nullptr;
    cocos2d::ProgressTimer* _progressBar = nullptr;
    cocos2d::MenuItemSprite* _closeButton = nullptr;
};
