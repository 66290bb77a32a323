#pragma once

#include "cocos2d.h"

namespace quoveras {
class QVLabelSpriteFrame;
}
class MenuItemNormalSprite;
class QVGameData;
class ScoreLabel;
class TopInfoLayerDelegate;

// The bar at the top of the play screen: high score, stage and target, the counting score, the
// player's gold with a button to the store, and at times the gift-box and mystery-box offers. It
// also draws the texts of the play: the points of a selected group, the stage-clear badge, and the
// remaining-cat and play-on bonuses counted onto the score. It shows what the play screen asks;
// nothing refreshes by itself but a new best, which rises with the score as it counts.
class TopInfoLayer : public cocos2d::Layer {
public:
    static constexpr int kGiftBoxHideTag = 401;
    static constexpr int kMysteryBoxHideTag = 402;

    static TopInfoLayer* create(QVGameData* game);

    virtual bool initWithGameData(QVGameData* game);
    virtual TopInfoLayerDelegate* getDelegate() const { return _delegate; }
    // Not retained.
    virtual void setDelegate(TopInfoLayerDelegate* delegate) { _delegate = delegate; }

    // Numbers.
    void refreshScore(bool animated);
    void startScoreCounting();
    void stopScoreCounting();
    void refreshHighScore();
    void refreshStage();
    void refreshTarget();
    void blinkTarget();
    void refreshGold();
    cocos2d::Vec2 getScoreWorldPosition() const;
    // The lowest edge of the rows and the gold bar, in world space: those strips let what is drawn
    // under them show through.
    float getStripsBottomInWorld() const;

    void disableButtons();
    void enableButtons();

    // Texts of the play.
    void showSelectionPoints(int count);
    // The lowest the selection's points may reach, in world space: on a short window the bar comes
    // close to the board, and the text stays clear of it.
    void setSelectionPointsFloor(float worldY) { _selectionPointsFloor = worldY; }
    void hideSelectionPoints();
    void showStageClear();
    void showRemainingBonus(int remaining);
    void updateRemainingBonus(int bonus);
    // Returns the seconds until the stage may go on.
    float countInRemainingBonus(int bonus);
    void showPlayOnBonus(int bonus, cocos2d::Vec2 from);
    float countInPlayOnBonus(int bonus);
    void removeBonusText();
    void removePlayOnBonus();
    void clearStageEndInfo();

    // Offers.
    void showGiftBox();
    void hideGiftBox();
    void showMysteryBox();
    void hideMysteryBox();

    cocos2d::Menu* getMenu() const { return _menu; }
    MenuItemNormalSprite* getGoldButton() const { return _goldButton; }
    MenuItemNormalSprite* getGiftBoxButton() const { return _giftBoxButton; }
    MenuItemNormalSprite* getMysteryBoxButton() const { return _mysteryBoxButton; }
    MenuItemNormalSprite* getMysteryBoxLockButton() const { return _mysteryBoxLockButton; }
    quoveras::QVLabelSpriteFrame* getHighScoreLabel() const { return _highScoreLabel; }
    quoveras::QVLabelSpriteFrame* getStageLabel() const { return _stageLabel; }
    quoveras::QVLabelSpriteFrame* getTargetLabel() const { return _targetLabel; }
    quoveras::QVLabelSpriteFrame* getGoldLabel() const { return _goldLabel; }
    quoveras::QVLabelSpriteFrame* getPlayOnBonusLabel() const { return _playOnBonusLabel; }
    cocos2d::LabelTTF* getSelectionText() const { return _selectionText; }
    cocos2d::LabelTTF* getBonusText() const { return _bonusText; }
    cocos2d::LabelTTF* getRemainText() const { return _remainText; }
    ScoreLabel* getScoreLabel() const { return _scoreLabel; }
    cocos2d::Sprite* getStageClearBadge() const { return _stageClearBadge; }

private:
    void buildHighScoreRow();
    void buildStageRow();
    void buildScore();
    void createGoldButton();
    void buildStageClearCorner();
    cocos2d::Vec2 stageClearCorner() const;
    // A window point in the bar's space.
    cocos2d::Vec2 fromWindow(float x, float y) const;
    void onGoldButton(cocos2d::Ref* sender);
    void onGiftBoxButton(cocos2d::Ref* sender);
    void onMysteryBoxButton(cocos2d::Ref* sender);
    void onMysteryBoxLockButton(cocos2d::Ref* sender);
    void removeMysteryBoxButtons();
    void removeMysteryBoxButtonsAnd(cocos2d::Ref* tapped);
    MenuItemNormalSprite* makeOfferButton(cocos2d::Sprite* image, cocos2d::SEL_MenuHandler selector,
                                          int zOrder);
    void countScoreAfterBonus(float seconds);
    void showBestUpTo(int score);

    cocos2d::RefPtr<QVGameData> _game;
    cocos2d::Menu* _menu = nullptr;
    MenuItemNormalSprite* _goldButton = nullptr;
    MenuItemNormalSprite* _giftBoxButton = nullptr;
    MenuItemNormalSprite* _mysteryBoxButton = nullptr;
    MenuItemNormalSprite* _mysteryBoxLockButton = nullptr;
    cocos2d::Sprite* _highScoreRow = nullptr;
    cocos2d::Sprite* _stageRow = nullptr;
    quoveras::QVLabelSpriteFrame* _highScoreLabel = nullptr;
    // The best shown, and the player's best it may rise to as the score counts past it.
    int _bestShown = 0;
    int _bestToReach = 0;
    int _scoreShown = 0;
    quoveras::QVLabelSpriteFrame* _stageLabel = nullptr;
    quoveras::QVLabelSpriteFrame* _targetLabel = nullptr;
    quoveras::QVLabelSpriteFrame* _goldLabel = nullptr;
    // How wide the gold digits may be on the button.
    float _goldDigitsRoom = 0;
    quoveras::QVLabelSpriteFrame* _playOnBonusLabel = nullptr;
    cocos2d::LabelTTF* _selectionText = nullptr;
    float _selectionPointsFloor = 0.0f;
    cocos2d::LabelTTF* _bonusText = nullptr;
    cocos2d::LabelTTF* _remainText = nullptr;
    ScoreLabel* _scoreLabel = nullptr;
    cocos2d::Sprite* _stageClearBadge = nullptr;
    TopInfoLayerDelegate* _delegate = nullptr;
};
