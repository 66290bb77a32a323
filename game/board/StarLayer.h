#pragma once

#include <string>
#include <vector>

#include "cocos2d.h"
#include "game/model/Board.h"

namespace cocos2d {
class ParticleSystem;
}

class EliminateRowsAndNumber;
class QVGameData;
class StarData;
class StarLayerDelegate;
class StarSprite;

// The board on screen: one StarSprite per cat of the game's board. Turns touches into selections
// and pops, lets cats fall and columns close, ends the stage when no move is left and carries out
// the props. Each move asks the game's board value (Board) what it does, has the game apply the
// answer at once, then re-keys the sprites the same way and animates the answer. A removal settles
// the game's board at once too (the cats above fall, emptied columns close), so a save taken at any
// moment holds the board before the move or the board it leaves, never one in between; the sprites
// catch up on screen.
//
// Every move runs as a chain of delayed calls on the board and its sprites; while one runs the
// board is busy and ignores touches.
class StarLayer : public cocos2d::Layer {
public:
    static StarLayer* create(QVGameData* game);
    ~StarLayer() override;

    void setDelegate(StarLayerDelegate* delegate) { _delegate = delegate; }
    // Sprites by cell key "column_row", and the selected group in the order its cats were found.
    cocos2d::__Dictionary* getSprites() const { return _sprites; }
    cocos2d::__Dictionary* getSelection() const { return _selection; }

    cocos2d::Vec2 getCellCenter(int column, int row) const;
    // Drops the cats in, row by row; returns the time until the last row has landed.
    float playEnterAnimation();

    // A touch-down in the board's space: selects a group, switches the selection or pops it.
    void onTouchCell(const cocos2d::Vec2& position);
    void clearSelection();
    void eliminateSelected();
    void explodeStar(StarSprite* sprite);
    // Bursts every cat on screen (leaving the stage); the model is not touched.
    void removeAllStars();

    void beginAction();
    void endAction();
    bool isBusy() const { return _busy; }

    // The end of a removal, once its cats are gone (a pop, a bomb): the score popup, the falls into
    // the columns it left, then the closing of emptied columns.
    void onEliminateFinished(EliminateRowsAndNumber* removal);
    // The end of a rocket: the score popup, then the closing of emptied columns (nothing falls).
    void onPropColumnFinished(EliminateRowsAndNumber* removal);
    // The cats of the column fall into its gaps (the game's board at once) and the sprites seen in
    // that column drop onto their cats' cells; returns the longest lift-and-fall time, 0 when
    // nothing moves.
    float fallColumn(int column);
    // Closes emptied columns (the game's board at once), slides the cats, then the end test.
    void shiftColumns();
    void checkStageEnd();
    void finishStage();
    void showRemainBonus();

    // Props. cell holds column and row.
    void changeStarColor(const cocos2d::Vec2& cell, int color, bool guide);
    void selectGuideGroup();
    void clearColumn(int column);
    void bombAround(int column, int row);
    void shuffleStars();
    void dimOtherStars(int column, int row);
    void undimAllStars();

private:
    bool initWithGame(QVGameData* game);
    StarSprite* spriteAt(int column, int row) const;
    StarSprite* spriteAt(Board::Cell cell) const;
    // Selects the group of the cat at the cell as a touch does; the selection stays empty when the
    // group has fewer than 2 cats.
    void selectGroupAt(int column, int row);
    // Adds the sprites of the cells to the selection, in the cells' order.
    void selectCells(const std::vector<Board::Cell>& cells);
    // Takes the removal's cats off the board (model and sprites) and returns the columns they
    // left, each once.
    cocos2d::__Array* takeOffBoard(const Board::Removal& removal);
    // Re-keys the moved cat's sprite under its new cell; null when the cat has none.
    StarSprite* moveSprite(const Board::Move& move);
    // Scale that fits a cat's image into its cell, less the gap between cats.
    float catScale(const cocos2d::Sprite* sprite) const;
    // Adds a burst on the board and stops and removes it after its lifetime.
    void addParticle(cocos2d::ParticleSystem* particle, const cocos2d::Vec2& position, float lifetime);
    void playRecolour(StarSprite* sprite, bool guide);
    void settleAfterRecolour();
    // Moves the cats in the game and re-keys their sprites.
    void applyMoves(const std::vector<Board::Move>& moves);
    // Settles the game's board after a removal at once: the falls into the columns it left, then
    // the closing of emptied columns. The sprites stay where they stand, to catch up on screen.
    void settleAfterRemoval(const Board::Removal& removal);
    // Once the removal's cats are gone, its end (onEliminateFinished or onPropColumnFinished).
    void finishRemoval(EliminateRowsAndNumber* removal, float delay,
                       void (StarLayer::*end)(EliminateRowsAndNumber* removal));
    // How far the sprite stands from its cat's cell, in whole cells (right and up are positive).
    cocos2d::Vec2 cellsBehind(const StarSprite* sprite) const;

    cocos2d::RefPtr<QVGameData> _game;
    StarLayerDelegate* _delegate = nullptr;
    cocos2d::RefPtr<cocos2d::__Dictionary> _sprites;
    cocos2d::RefPtr<cocos2d::__Dictionary> _selection;
    bool _busy = false;
};
