#pragma once

namespace cocos2d {
class Node;
}
class StarEliminateParam;

// What the board tells its owner (the play screen).
class StarLayerDelegate {
public:
    virtual ~StarLayerDelegate() = default;

    // A pop or a recolour starts, or StarLayer::beginAction was called.
    virtual void starLayerActionBegan() = 0;
    // The board is idle again after a move that left moves, after a shuffle, or
    // StarLayer::endAction was called.
    virtual void starLayerActionEnded() = 0;
    // A group of count ≥ 2 cats was selected.
    virtual void starLayerDidSelectStars(int count) = 0;
    // A removal was started (a pop, or a prop when byProp).
    virtual void starLayerDidEliminateStars(int count, bool byProp) = 0;
    // The removal is finished; the score popup belongs at lastStar.
    virtual void starLayerShowEliminateScore(int count, cocos2d::Node* lastStar, bool byProp) = 0;
    // One cat of a popped group bursts.
    virtual void starLayerDidEliminateStar(StarEliminateParam* param) = 0;
    // No move is left: the stage ends.
    virtual void starLayerNoMoreMoves() = 0;
    // One left-over cat bursts; bonus is the stage-end bonus for the cats burst so far.
    virtual void starLayerDidRemoveRemainingStar(int bonus) = 0;
    virtual void starLayerDidFinishRemainingBonus(int bonus) = 0;
    // After a recolour the board still has a move.
    virtual void starLayerDidSettle() = 0;
};
