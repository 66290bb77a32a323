#pragma once

#include "cocos2d.h"

namespace cocostudio {
class Armature;
}
namespace quoveras {
class QVLabelSpriteFrame;
}
class PropData;

// One prop button: the prop's icon (or a lock while the prop is locked), the number the player owns
// in a small badge, or a gold "+" when the player owns none. It only shows counts; it never changes
// them.
class PropSprite : public cocos2d::MenuItemSprite {
public:
    static constexpr float kPressedScale = 0.93f;
    // Between two steps of a count increase.
    static constexpr float kIncreaseStep = 0.2f;
    // From the last step of a count increase until the button takes taps again.
    static constexpr float kReenableDelay = 0.4f;

    // Null when the player's record has no such prop.
    static PropSprite* create(int propType, cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector);
    static const char* getIconFrameName(int propType);

    // Drops the selected look, so its animation file is released also when the screen goes away
    // in prop mode.
    void onExit() override;

    virtual bool initWithPropType(int propType, cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector);
    virtual int getShownCount() const { return _shownCount; }
    virtual void setShownCount(int count) { _shownCount = count; }
    virtual int getTargetCount() const { return _targetCount; }
    virtual void setTargetCount(int count) { _targetCount = count; }
    virtual bool isIncreasing() const { return _increasing; }
    virtual void setIncreasing(bool increasing) { _increasing = increasing; }
    // Set by the bottom bar while this prop is chosen in prop mode.
    virtual bool isPropSelected() const { return _propSelected; }
    virtual void setPropSelected(bool selected) { _propSelected = selected; }

    int getPropID() const { return _propID; }
    bool isLocked() const;
    // The player's count, 0 without a record.
    int getPropCount() const;
    // Shows the current count at once (also when it went down).
    void refreshCount();
    // A use shown before the player's record is charged with it (the bomb, charged when it goes
    // off): the button counts it gone meanwhile. settlePendingUse once it is charged or dropped.
    // Each shows the count at once.
    void addPendingUse();
    void settlePendingUse();
    // Counts the badge up to the current count, one step every 0.2 s.
    void startCountIncrease();
    void showSelected();
    void hideSelected();

    quoveras::QVLabelSpriteFrame* getCountBadge() const { return _countBadge; }
    cocos2d::Sprite* getGoldAdd() const { return _goldAdd; }
    cocos2d::Node* getSelectedArmature() const;

private:
    // The count the button shows: the player's, less the uses not yet charged.
    int countToShow() const;
    cocos2d::Sprite* createIconSprite() const;
    void showGoldAdd();
    void showCountBadge();
    void updateCountText();
    void alignCountBadge();
    void propCountIncreaseAction(float dt);
    void playIncreaseEffect();

    int _propID = 0;
    cocos2d::RefPtr<PropData> _propData;
    quoveras::QVLabelSpriteFrame* _countBadge = nullptr;
    cocos2d::Sprite* _goldAdd = nullptr;
    cocostudio::Armature* _selectedArmature = nullptr;
    int _shownCount = 0;
    int _targetCount = 0;
    int _pendingUses = 0;
    bool _increasing = false;
    bool _propSelected = false;
};
