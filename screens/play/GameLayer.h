#pragma once

#include "cocos2d.h"
#include "dialogs/alert/AlertLayerDelegate.h"
#include "dialogs/base/DialogHost.h"
#include "dialogs/buy/BuyToolsLayer.h"
#include "dialogs/gifts/PickGiftBoxLayerDelegate.h"
#include "dialogs/guide/GuideLayerDelegate.h"
#include "dialogs/guide/GuideToolsLayer.h"
#include "dialogs/pause/PauseLayerDelegate.h"
#include "game/board/StarLayerDelegate.h"
#include "screens/bars/BottomLayerDelegate.h"
#include "screens/bars/TopInfoLayerDelegate.h"
#include "screens/picker/MagicStarLayerDelegate.h"
#include "services/layers/QVAdLayer.h"

class BottomLayer;
class MagicStarLayer;
class QVGameData;
class QVGameUser;
class StarData;
class StarLayer;
class TopInfoLayer;

// The play screen: the one layer of the scene in which the player's current game is played. It
// holds the board between the two bars, runs the life of each stage (banner, entrance, the notice
// of a stage start, the stage end with its bonus, the next stage or the end of the game), opens the
// in-game dialogs as its own children and answers their callbacks. Every timed step is an action
// on the layer, so leaving the scene cancels whatever is pending.
class GameLayer : public quoveras::QVAdLayer,
                  public StarLayerDelegate,
                  public BottomLayerDelegate,
                  public MagicStarLayerDelegate,
                  public AlertLayerDelegate,
                  public BuyToolsLayerDelegate,
                  public PickGiftBoxLayerDelegate,
                  public GuideToolsDelegate,
                  public GuideLayerDelegate,
                  public TopInfoLayerDelegate,
                  public PauseLayerDelegate {
public:
    // The rate-us dialog's tag on this screen; every other dialog names its own (kTag).
    static constexpr int kTagRateUs = 215;
    // Tags of the layer's own timed steps.
    static constexpr int kActionGiftBoxOffer = 400;
    static constexpr int kActionMysteryBoxHide = 401;

    static constexpr int kZBackground = 0;
    static constexpr int kZBoard = 1;
    static constexpr int kZPraise = 5;
    static constexpr int kZTopInfo = 7;
    static constexpr int kZBottom = 8;
    static constexpr int kZPopup = 10;
    static constexpr int kZGuideTools = 11;
    static constexpr int kZPickGiftBox = 8;
    static constexpr int kZOpenGiftBox = 9;
    static constexpr int kZMysteryBox = 13;
    static constexpr int kZPropUnlock = 12;
    static constexpr int kZPause = 30;
    static constexpr int kZAlert = 300;

    static constexpr float kBannerTime = 3.1f;

    static cocos2d::Scene* scene();
    static GameLayer* create();
    GameLayer();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

    void bannerAdWillShow() override;
    void bannerAdWillDismiss() override;

    // The board.
    void starLayerActionBegan() override;
    void starLayerActionEnded() override;
    void starLayerDidSelectStars(int count) override;
    void starLayerDidEliminateStars(int count, bool byProp) override;
    void starLayerShowEliminateScore(int count, cocos2d::Node* lastStar, bool byProp) override;
    void starLayerDidEliminateStar(StarEliminateParam* param) override;
    void starLayerNoMoreMoves() override;
    void starLayerDidRemoveRemainingStar(int bonus) override;
    void starLayerDidFinishRemainingBonus(int bonus) override;
    void starLayerDidSettle() override;

    // The top bar.
    void topInfoGoldAction() override;
    void topInfoGiftBoxAction() override;
    void topInfoMysteryBoxAction() override;
    void topInfoMysteryBoxLockAction() override;

    // The bottom bar and prop mode.
    void bottomPauseAction() override;
    void bottomDidEnterPropMode() override;
    void bottomDidExitPropMode() override;
    void bottomBuyPropAction(int propType) override;
    void bottomCancelMagicFishAction() override;
    void bottomSelectedMagicFishTouche(const cocos2d::Vec2& location) override;
    void bottomSelectedShuffleTouche(const cocos2d::Vec2& location) override;
    void bottomSelectedRocketsTouche(const cocos2d::Vec2& location) override;
    void bottomSelectedBombsTouche(const cocos2d::Vec2& location) override;
    void bottomLayerDidRemove() override;

    // The magic fish's colour picker.
    void magicStarLayerDidDismiss() override;
    void magicStarLayerDidSelectColor(const cocos2d::Vec2& cell, int color) override;
    void magicStarLayerBuyAction() override;
    void showMagicStarLayer(StarData* star, const cocos2d::Vec2& point);

    // The props tutorial.
    void guideToolsShowMagicFishAction() override;
    void guideToolsFinishMagicFishAction() override;
    void guideToolsSelectPropAction(int guideType) override;
    void openGuideTools(int guideType);

    // Buying props and gold.
    void buyToolsLayerGetGoldAction() override;
    void buyToolsLayerDidBuyProp(int propType) override;

    // Gift boxes.
    void guideLayerGiftBoxAction() override;
    void pickGiftBoxLayerDidPickBox(int boxIndex, int amount) override;
    void showOpenGiftBox(int boxIndex, int amount);

    // Stage flow.
    virtual void showStageStart();
    // The stage the records play again, on a new board.
    void replayStageWithNewBoard();
    void alertLayerGotoNextGameAction() override;
    void alertLayerGameOverAction() override;
    // Play on: free the first time since the game began or the last cleared stage, then for gold;
    // from is where the bonus number starts, in world space.
    void alertLayerPlayOnWithGoldAction(cocos2d::Vec2 from) override;
    void alertLayerPlayOnWithVideoAction() override;
    void scheduleGiftBoxOffer();
    void hideGiftBox();
    void offerMysteryBox();
    void hideMysteryBox();
    bool canOfferGiftBox() const;

    // Leaving.
    void pauseLayerHomeAction() override;
    void leaveToMenu();
    void slideOutHud();
    void backToMainMenu();

    void showPraise(int count);

    QVGameData* getGame() const { return _game; }
    StarLayer* getStarLayer() const { return _starLayer; }
    TopInfoLayer* getTopInfoLayer() const { return _topInfoLayer; }
    BottomLayer* getBottomLayer() const { return _bottomLayer; }
    MagicStarLayer* getMagicStarLayer() const { return _magicStarLayer; }
    cocos2d::LayerColor* getPropModeMask() const { return _propModeMask; }
    bool isLeaving() const { return _isLeaving; }
    bool isUnlockPending() const { return _unlockPending; }
    bool isGiftBoxOfferPending() const { return _giftBoxOfferPending; }
    int getLastStageScore() const { return _lastStageScore; }
    int getMaxGroupSize() const { return _maxGroupSize; }
    int getSmallGroupCount() const { return _smallGroupCount; }
    int getBigGroupCount() const { return _bigGroupCount; }
    int getShortfall() const { return _shortfall; }
    bool isNearMiss() const { return _nearMiss; }

private:
    static int getDifficultyTier();

    void loadResources();
    void unloadResources();
    void addBackground();
    void addBars();
    void addBoard(const cocos2d::Vec2& position);
    void removeBoard();
    void enableInput();
    void zeroStageStatistics();

    void onGoldChanged(cocos2d::Ref* sender);
    void onRewardShown(cocos2d::Ref* sender);
    void onPropUnlocked(cocos2d::Ref* sender);
    void onCheckMysteryBox(cocos2d::Ref* sender);
    void layoutTopInfoLayer();
    void layoutForBanner();

    void startBoardEntrance();
    void onStageReady();
    void showStageOpeningNotice(bool rateUsDue);
    void reachTargetIfCleared();
    void updateMysteryBoxLevel();
    void onStageEndSettled();
    void startNextStage();
    void showGameOver();
    void saveGameToHistory();
    void onGameOverShown(cocos2d::Sprite* gameOverImage);
    void showGiftBoxOffer();
    void showScorePopup(int points, cocos2d::Node* lastStar);
    static cocos2d::Vec2 boardPosition();
    // The cat under a touch in world space and its cell; null on an empty cell.
    StarData* starAtTouch(const cocos2d::Vec2& location) const;
    // The centre of a cell in world space.
    cocos2d::Vec2 cellCenterInWorld(int column, int row) const;
    // The cat the magic-fish lesson recolours; null when its cell is empty.
    StarData* magicFishLessonCat() const;
    void dismissGuideTools();
    void showBuyTools(int propType);
    void showPickGiftBox();
    void showMysteryBox();
    void showMysteryBoxLock();
    void playArmatureOnce(int armatureId, const char* animation, const cocos2d::Vec2& position,
                          float lifetime, cocos2d::FiniteTimeAction* alongside);
    // The bomb goes off at the cell of the board it was set on, charged unless it is the lesson's.
    void blastBomb(const StarLayer* board, int column, int row, bool charged);

    // What the screen asks of its bars; each does nothing while the bar is missing.
    void disableBarButtons();
    void enableBarButtons();
    void disableTopButtons();
    void enableTopButtons();
    void startScoreCounting();
    void blinkTarget();
    void refreshScoreCounting();
    void refreshScoreAtOnce();
    void refreshStageAndTarget();
    void showSelectionPoints(int count);
    void hideSelectionPoints();
    // The top bar's score label in the layer's space; false without the bar.
    bool scoreTargetInLayer(cocos2d::Vec2& target) const;
    void showStageClearBadge();
    void showRemainingBonus(int remaining);
    void updateRemainingBonus(int bonus);
    // The time the bonus takes to count into the score.
    float countInRemainingBonus(int bonus);
    void clearStageEndInfo();
    void showGiftBoxButton();
    void hideGiftBoxButton();
    void showMysteryBoxButton();
    void hideMysteryBoxButtons();
    bool needsUnlockNotice(int propType) const;
    bool needsGuide(int propType) const;

    // Dialogs of the stage flow.
    void showPropUnlock(int propType);
    void showGiftBoxGuide();
    void showRateUs();
    void showGameOverAlert();
    void dismissGameOverAlert();
    // The board, score and stage of a stage played again, and its banner.
    void showReplayedStage();
    void addPlayOnBonus(const cocos2d::Vec2& from);
    void showStageClearDialog();

    DialogHost _dialogs;
    cocos2d::RefPtr<QVGameData> _game;
    TopInfoLayer* _topInfoLayer = nullptr;
    StarLayer* _starLayer = nullptr;
    // Holds the board, drawn only below the top bar's strips.
    cocos2d::ClippingNode* _boardClip = nullptr;
    BottomLayer* _bottomLayer = nullptr;
    MagicStarLayer* _magicStarLayer = nullptr;
    cocos2d::LayerColor* _propModeMask = nullptr;
    int _lastStageScore = 0;
    bool _isLeaving = false;
    bool _musicStarted = false;
    bool _unlockPending = false;
    bool _giftBoxOfferPending = false;
    bool _resourcesUnloaded = false;
    int _maxGroupSize = 0;
    int _smallGroupCount = 0;
    int _bigGroupCount = 0;
    int _shortfall = 0;
    bool _nearMiss = false;
};
