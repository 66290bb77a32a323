#pragma once

#include "cocos2d.h"
#include "game/board/StarLayerDelegate.h"

class QVGameData;
class StarLayer;

// Temporary, until the application object, the splash screen and the play screen exist: the
// program starts on the board of the player's game in progress (a new game when there is none or
// its board has no move left), on the play background, so that the board can be played and
// measured. It scores pops, prop removals and the stage-end bonus into the game and does nothing
// more at the end of the stage.

// The design resolution, content scale and resource search paths of the running device class.
void setupStandInResolution();

// The player's game in progress, or a new one made the player's current game.
QVGameData* currentOrNewGame();

class BoardStandInLayer : public cocos2d::Layer, public StarLayerDelegate {
public:
    static constexpr const char* kGameSheet = "Game/GameLayer/Game.plist";

    static cocos2d::Scene* scene(QVGameData* game);
    static BoardStandInLayer* create(QVGameData* game);
    ~BoardStandInLayer() override;

    StarLayer* getStarLayer() const { return _starLayer; }
    // Points the selected group would score (0 when nothing is selected).
    int getSelectionPoints() const { return _selectionPoints; }

    void onEnter() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void starLayerActionBegan() override {}
    void starLayerActionEnded() override {}
    void starLayerDidSelectStars(int count) override;
    void starLayerDidEliminateStars(int count, bool byProp) override;
    void starLayerShowEliminateScore(int count, cocos2d::Node* lastStar, bool byProp) override {}
    void starLayerDidEliminateStar(StarEliminateParam* param) override {}
    void starLayerNoMoreMoves() override {}
    void starLayerDidRemoveRemainingStar(int bonus) override {}
    void starLayerDidFinishRemainingBonus(int bonus) override;
    void starLayerDidSettle() override;

private:
    bool initWithGame(QVGameData* game);

    QVGameData* _game = nullptr;
    StarLayer* _starLayer = nullptr;
    int _selectionPoints = 0;
    bool _entered = false;
};
