#pragma once

#include "cocos2d.h"
#include "dialogs/base/DialogHost.h"
#include "dialogs/challenge/ChallengeTipsLayer.h"
#include "dialogs/guide/GuideLayerDelegate.h"
#include "services/layers/QVAdLayer.h"

class QVGameData;
class QVMenuItemSprite;
namespace quoveras {
class QVLabelSpriteFrame;
}

// The history of records: the player's best finished games and the game in progress, ranked by
// score. A row continues the game in progress or challenges a finished game (its stage again
// from the score it began with, for gold; the first challenge ever is free). Also shows the gold
// with the store behind it and a way back to the main menu.
class HistoryRecordLayer : public quoveras::QVAdLayer,
                           public ChallengeTipsLayerDelegate,
                           public GuideLayerDelegate {
public:
    static constexpr int kMaxRows = 5;
    static constexpr int kChallengeTipsZOrder = 10;

    static cocos2d::Scene* scene();
    static HistoryRecordLayer* create();
    HistoryRecordLayer();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onKeyPressed(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
    void bannerAdWillShow() override;
    void bannerAdWillDismiss() override;

    void challengeTipsLayerDidAccept(cocos2d::Ref* sender) override;
    // The player completed the history guide: the first record is challenged (free, without the
    // gold test) or continued.
    void guideLayerHistoryRecordAction() override;

    virtual cocos2d::Menu* getMenu() const { return _menu; }
    virtual void setMenu(cocos2d::Menu* menu);
    virtual QVMenuItemSprite* getGoldButton() const { return _goldButton; }
    virtual void setGoldButton(QVMenuItemSprite* button);
    virtual cocos2d::Sprite* getPanelBackground() const { return _panelBackground; }
    virtual void setPanelBackground(cocos2d::Sprite* background);
    virtual quoveras::QVLabelSpriteFrame* getGoldLabel() const { return _goldLabel; }
    virtual void setGoldLabel(quoveras::QVLabelSpriteFrame* label);
    virtual cocos2d::__Array* getRecords() const { return _records; }
    virtual void setRecords(cocos2d::__Array* records);

    void playRecord();
    void backToMainMenu();
    void showChallengeTips(int recordIndex, int stage, int cost);
    // Opens the store unless it is open already.
    void openStore();
    void recordButtonAction(cocos2d::Ref* sender);
    void refreshGold(cocos2d::Ref* sender = nullptr);

    cocos2d::Node* getRecordListNode() const { return _recordListNode; }
    bool isReady() const { return _isReady; }
    bool isLeaving() const { return _isLeaving; }

private:
    void loadResources();
    void unloadResources();
    void addBackground();
    void loadRecords();
    void layoutRecordList();
    void addBottomPanel();
    void addBackButton();
    void layoutGoldButton();
    // The history guide, the first time the screen is entered.
    void showHistoryGuide();
    void relayoutForBanner();
    // The record a row's button or the challenge tips stand for; null for anything else.
    QVGameData* recordOf(cocos2d::Ref* sender) const;
    void startChallenge(QVGameData* record);
    void onBack(cocos2d::Ref* sender);
    void onGold(cocos2d::Ref* sender);

    cocos2d::RefPtr<cocos2d::Sprite> _houseBackground;
    cocos2d::RefPtr<cocos2d::Node> _recordListNode;
    bool _isReady = false;
    bool _isLeaving = false;
    DialogHost _dialogs;
    cocos2d::RefPtr<cocos2d::Menu> _menu;
    cocos2d::RefPtr<QVMenuItemSprite> _goldButton;
    cocos2d::RefPtr<cocos2d::Sprite> _panelBackground;
    cocos2d::RefPtr<quoveras::QVLabelSpriteFrame> _goldLabel;
    cocos2d::RefPtr<cocos2d::__Array> _records;
};
