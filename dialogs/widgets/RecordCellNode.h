#pragma once

#include "cocos2d.h"

class QVGameData;
class QVMenuItemSprite;
namespace quoveras {
class QVLabelSpriteFrame;
}

// One row of the history of records: the rank (a cup for the first three, digits after), the
// stage badge, the score and the button that continues the game in progress or challenges a
// finished one. A tap on the button goes to the target and selector the row was given; the row
// decides nothing else. Its sheets are loaded by the screen that shows it.
class RecordCellNode : public cocos2d::Node {
public:
    static constexpr int kRankCups = 3;

    // A null record gives an empty row: the cell background only.
    static RecordCellNode* create(QVGameData* record, int index, cocos2d::Ref* target,
                                  cocos2d::SEL_MenuHandler selector, bool inGuide);

    virtual bool initWithRecord(QVGameData* record, int index, cocos2d::Ref* target,
                                cocos2d::SEL_MenuHandler selector, bool inGuide);
    virtual QVGameData* getRecord() const { return _record; }
    virtual cocos2d::Sprite* getCupSprite() const { return _cupSprite; }
    virtual quoveras::QVLabelSpriteFrame* getRankLabel() const { return _rankLabel; }
    virtual cocos2d::Sprite* getLevelBadge() const { return _levelBadge; }
    virtual cocos2d::Menu* getMenu() const { return _menu; }
    virtual void setMenu(cocos2d::Menu* menu);
    // Its tag is the row index.
    virtual QVMenuItemSprite* getActionButton() const { return _actionButton; }
    virtual quoveras::QVLabelSpriteFrame* getScoreLabel() const { return _scoreLabel; }
    virtual void setScoreLabel(quoveras::QVLabelSpriteFrame* label);

    int getIndex() const { return _index; }
    bool isInGuide() const { return _inGuide; }
    // The row offers to continue (not to challenge) its game.
    bool showsContinue() const;

private:
    void addRank();
    void addStageBadge();
    void addScore();
    void addActionButton(cocos2d::Ref* target, cocos2d::SEL_MenuHandler selector);
    cocos2d::Sprite* createButtonLook(bool pressed) const;

    cocos2d::RefPtr<QVGameData> _record;
    cocos2d::RefPtr<cocos2d::Sprite> _cupSprite;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _rankLabel;
    cocos2d::RefPtr<cocos2d::Sprite> _levelBadge;
    cocos2d::RefPtr<cocos2d::Menu> _menu;
    cocos2d::RefPtr<QVMenuItemSprite> _actionButton;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _scoreLabel;
    int _index = 0;
    bool _inGuide = false;
};
