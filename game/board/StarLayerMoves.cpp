// The second half of the board: what follows a removal (falls, closing columns, the end test),
// the end of a stage with its bonus, and the props.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "game/actions/CCFreeFallAction.h"
#include "game/actions/CCMoveX.h"
#include "game/actions/CCSlowFallActionY.h"
#include "game/actions/RunAfter.h"
#include "game/board/BoardCalls.h"
#include "game/board/RemovalRecords.h"
#include "game/board/StarLayer.h"
#include "game/board/StarLayerDelegate.h"
#include "game/board/StarSprite.h"
#include "game/effects/CCReplaceParticle.h"
#include "game/model/QVGameData.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/json/QVNumber.h"

USING_NS_CC;

namespace {

constexpr float kLiftSpeed = 300.0f;
constexpr float kLiftAcceleration = 3000.0f;
constexpr float kSlidePerColumn = 0.2f;
constexpr float kBlinkTime = 0.7f;
constexpr int kBlinks = 14;
constexpr float kOpaqueAgainTime = 1.0f / 60.0f;
constexpr float kBonusInterval = 0.2f;
constexpr float kRecolourScaleTime = 0.3f;
constexpr float kRecolourGuidePause = 0.4f;
constexpr float kSparkleLifetime = 1.0f;
constexpr float kGuideSelectDelay = 0.7f;
constexpr int kGuideColumn = 5;
constexpr int kGuideRow = 3;
constexpr float kRocketFirstDelay = 0.1f;
constexpr float kRocketInterval = 0.07f;
constexpr float kRocketTail = 0.1f;
constexpr float kBombInterval = 0.01f;
constexpr float kBombShrinkTime = 0.15f;
constexpr float kBombTail = 0.2f;
constexpr float kShuffleTime = 0.7f;
constexpr float kShuffleBend = 0.25f;

// Builds a CallFuncN that passes the node it runs on to explodeStar; the sequences below run it
// just before RemoveSelf, so the burst is made while the sprite is still in the scene.
CallFuncN* explodeAndForget(StarLayer* board) {
    return CallFuncN::create([board](Node* node) { board->explodeStar(static_cast<StarSprite*>(node)); });
}

} // namespace

// Only re-keys the sprite from its old cell to its new one; its drawn position stays where it was,
// and the fall and slide animations later read the gap through cellsBehind. With no sprite under
// the old key nothing changes and null is returned. Moves are applied one at a time in the given
// order, so each target key must already be free when its move comes.
StarSprite* StarLayer::moveSprite(const Board::Move& move) {
    const std::string oldKey = StarData::keyFor(move.from.column, move.from.row);
    auto* sprite = static_cast<StarSprite*>(_sprites->objectForKey(oldKey));
    if (!sprite) return nullptr;
    // The sprite leaves the dictionary for a moment; keep it alive across it.
    sprite->retain();
    _sprites->removeObjectForKey(oldKey);
    _sprites->setObject(sprite, StarData::keyFor(move.to.column, move.to.row));
    sprite->release();
    return sprite;
}

// The model moves first, then every sprite is re-keyed by the same list, so model cells and
// dictionary keys agree afterwards.
void StarLayer::applyMoves(const std::vector<Board::Move>& moves) {
    _game->moveCats(moves);
    for (const Board::Move& move : moves)
        moveSprite(move);
}

// Updates the model and keys at once, with no animation: first the fall of each affected column,
// then the closing of empty columns. The closing depends on the falls having already emptied
// columns.
void StarLayer::settleAfterRemoval(const Board::Removal& removal) {
    for (int column : removal.columns)
        applyMoves(_game->getBoard().fall(column));
    applyMoves(_game->getBoard().closeColumns());
}

// After delay, calls end (onEliminateFinished or onPropColumnFinished here) with the removal,
// passed through board::callHolding.
void StarLayer::finishRemoval(EliminateRowsAndNumber* removal, float delay,
                              void (StarLayer::*end)(EliminateRowsAndNumber* removal)) {
    runAfter(this, delay,
             board::callHolding(removal, [this, end](EliminateRowsAndNumber* held) { (this->*end)(held); }));
}

// Animates the fall of every column listed in the removal's rows, then waits for the longest fall
// before sliding the columns. With no rows, longest stays 0 and the slide is scheduled with no
// wait.
void StarLayer::onEliminateFinished(EliminateRowsAndNumber* removal) {
    if (_delegate)
        _delegate->starLayerShowEliminateScore(removal->getNumber(), removal->getLastStar(),
                                               removal->isByProp());
    float longest = 0.0f;
    Ref* column = nullptr;
    CCARRAY_FOREACH(removal->getRows(), column) {
        longest = std::max(longest, fallColumn(static_cast<quoveras::QVNumber*>(column)->getIntValue()));
    }
    runAfter(this, longest, CallFunc::create([this] { shiftColumns(); }));
}

// Column clears set no rows, so there is no fall step; the columns slide at once.
void StarLayer::onPropColumnFinished(EliminateRowsAndNumber* removal) {
    if (_delegate)
        _delegate->starLayerShowEliminateScore(removal->getNumber(), removal->getLastStar(),
                                               removal->isByProp());
    shiftColumns();
}

// How far, in whole cells, the sprite is drawn from its cell's centre. Example: with a cell size
// of 60, a sprite drawn 120 above and 60 to the right of its centre gives (1, 2).
Vec2 StarLayer::cellsBehind(const StarSprite* sprite) const {
    const StarData* star = sprite->getStarData();
    const Vec2 offset =
        (sprite->getPosition() - getCellCenter(star->getPosX(), star->getPosY())) / QVGameData::getCellSize();
    // A fall or a slide is a whole cell at least; less is what the actions' rounding left.
    return Vec2(std::round(offset.x), std::round(offset.y));
}

float StarLayer::fallColumn(int column) {
    applyMoves(_game->getBoard().fall(column));
    float longest = 0.0f;
    for (const auto& [key, sprite] : board::entriesOf(_sprites)) {
        const Vec2 behind = cellsBehind(sprite);
        // Seen in the column, above its cat's cell; the closing of columns may have moved the cat on.
        const int seenInColumn = sprite->getStarData()->getPosX() + static_cast<int>(behind.x);
        // Example: a cat whose cell is now column 3 but which is still drawn one column to the
        // right counts for column 4 (3 + 1). Cats that are drawn at or below their cell do not
        // fall.
        if (seenInColumn != column || behind.y <= 0.0f) continue;
        const Vec2 start = sprite->getPosition();
        // The landing keeps the start x, so any sideways gap is left for shiftColumns to slide.
        const Vec2 landing(start.x, getCellCenter(column, sprite->getStarData()->getPosY()).y);
        // The sprite first runs CCSlowFallActionY from its start, then falls freely from where
        // that action ends down to its cell's centre.
        auto* lift = CCSlowFallActionY::create(start, kLiftSpeed, kLiftAcceleration);
        auto* drop = CCFreeFallAction::create(Vec2(start.x, lift->getEndPosition().y), landing);
        sprite->runAction(Sequence::create(lift, drop, nullptr));
        // The longest lift-plus-drop time is returned so the caller can wait until every fall has
        // ended.
        longest = std::max(longest, lift->getDuration() + drop->getDuration());
    }
    return longest;
}

// Slides every sprite that is drawn in a column other than its cell's, taking 0.2 s per column
// crossed (3 columns take 0.6 s). The stage-end test waits for the longest slide, or runs with no
// wait when nothing moved.
void StarLayer::shiftColumns() {
    applyMoves(_game->getBoard().closeColumns());
    float longest = 0.0f;
    for (const auto& [key, sprite] : board::entriesOf(_sprites)) {
        const float columns = std::fabs(cellsBehind(sprite).x);
        if (columns == 0.0f) continue;
        const StarData* star = sprite->getStarData();
        const float time = columns * kSlidePerColumn;
        sprite->runAction(
            EaseSineInOut::create(CCMoveX::create(time, getCellCenter(star->getPosX(), star->getPosY()))));
        longest = std::max(longest, time);
    }
    runAfter(this, longest, CallFunc::create([this] { checkStageEnd(); }));
}

// Ends the turn: with no move left the stage ends, and otherwise endAction marks the board idle.
void StarLayer::checkStageEnd() {
    if (_game->hasNoMoveLeft()) {
        finishStage();
    } else {
        endAction();
    }
}

void StarLayer::finishStage() {
    if (_delegate) _delegate->starLayerNoMoreMoves();
    for (const auto& [key, sprite] : board::entriesOf(_sprites)) {
        // The blink takes 0.7 s, then a one-frame FadeTo brings each cat back to full opacity
        // before the bonus run begins.
        sprite->runAction(Sequence::create(Blink::create(kBlinkTime, kBlinks),
                                           FadeTo::create(kOpaqueAgainTime, 255), nullptr));
    }
    runAfter(this, kBlinkTime, CallFunc::create([this] { showRemainBonus(); }));
}

// Bursts every remaining cat in board order. Before its burst, the k-th cat reports the bonus
// earned for k cats.
void StarLayer::showRemainBonus() {
    std::vector<StarSprite*> left;
    for (const auto& [key, sprite] : board::entriesOf(_sprites))
        left.push_back(sprite);
    // The top row first, within a row from the right.
    std::sort(left.begin(), left.end(), [](StarSprite* a, StarSprite* b) {
        const StarData* starA = a->getStarData();
        const StarData* starB = b->getStarData();
        if (starA->getPosY() != starB->getPosY()) return starA->getPosY() > starB->getPosY();
        return starA->getPosX() > starB->getPosX();
    });
    float delay = 0.0f;
    for (size_t k = 0; k < left.size(); ++k) {
        const int bonus = QVGameData::getStageEndBonus(static_cast<int>(k) + 1);
        left[k]->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, bonus] {
                                                if (_delegate)
                                                    _delegate->starLayerDidRemoveRemainingStar(bonus);
                                            }),
                                            explodeAndForget(this), RemoveSelf::create(), nullptr));
        // Once the bonus is gone the remaining cats burst together.
        if (QVGameData::getStageEndBonus(static_cast<int>(k)) > 0) delay += kBonusInterval;
    }
    // The total bonus for all the cats left. It is reported at the final delay, which is 0 on an
    // empty board.
    const int finalBonus = QVGameData::getStageEndBonus(static_cast<int>(left.size()));
    runAfter(this, delay, CallFunc::create([this, finalBonus] {
                 if (_delegate) _delegate->starLayerDidFinishRemainingBonus(finalBonus);
             }));
}

void StarLayer::changeStarColor(const Vec2& cell, int color, bool guide) {
    if (!_game || !_sprites) return;
    // The cell's coordinates are truncated to whole column and row numbers.
    const Board::Cell at{static_cast<int>(cell.x), static_cast<int>(cell.y)};
    // When the board returns no recolour, nothing animates and beginAction is not called. In guide
    // mode the group selection is still scheduled.
    if (const std::optional<Board::Recolour> recolour = _game->getBoard().recolour(at, color)) {
        beginAction();
        _game->recolourCat(*recolour);
        if (StarSprite* sprite = spriteAt(at.column, at.row)) playRecolour(sprite, guide);
    }
    if (guide) runAfter(this, kGuideSelectDelay, CallFunc::create([this] { selectGuideGroup(); }));
}

// Shrinks the cat to nothing in 0.3 s, plays the sound, swaps in the new colour's frame and a
// sparkle, then grows it back in 0.3 s to the catScale taken when the sequence was built. A guided
// recolour pauses 0.4 s more before settling.
void StarLayer::playRecolour(StarSprite* sprite, bool guide) {
    sprite->runAction(Sequence::create(
        ScaleTo::create(kRecolourScaleTime, 0.0f),
        CallFunc::create([] { GameSound::getInstance()->playEffect(kSoundReplace); }),
        CallFuncN::create([this](Node* node) {
            auto* recoloured = static_cast<StarSprite*>(node);
            recoloured->updateFrame();
            addParticle(CCReplaceParticle::create(), recoloured->getPosition(), kSparkleLifetime);
        }),
        EaseSineOut::create(ScaleTo::create(kRecolourScaleTime, catScale(sprite))),
        DelayTime::create(guide ? kRecolourGuidePause : 0.0f),
        CallFunc::create([this] { settleAfterRecolour(); }), nullptr));
}

// A recolour can leave the board without a move, which ends the stage. Otherwise only
// starLayerDidSettle is sent, and endAction is not called on this path.
void StarLayer::settleAfterRecolour() {
    if (_game->hasNoMoveLeft()) {
        finishStage();
    } else if (_delegate) {
        _delegate->starLayerDidSettle();
    }
}

// Selects the group at the fixed guide cell (column 5, row 3) and puts the selection ring on each
// of its sprites.
void StarLayer::selectGuideGroup() {
    selectGroupAt(kGuideColumn, kGuideRow);
    for (const auto& [key, sprite] : board::entriesOf(_selection))
        sprite->showSelected();
}

void StarLayer::clearColumn(int column) {
    clearSelection();
    const Board::Removal cleared = _game->getBoard().clearColumn(column);
    selectCells(cleared.cells);
    const auto selected = board::entriesOf(_selection);
    // The bursts start 0.1 s in and follow 0.07 s apart. With 10 cats the last bursts at 0.73 s,
    // and the score follows 0.1 s after the loop's 0.8 s, at 0.9 s.
    float delay = kRocketFirstDelay;
    for (const auto& [key, sprite] : selected) {
        sprite->runAction(Sequence::create(DelayTime::create(delay), explodeAndForget(this),
                                           RemoveSelf::create(), nullptr));
        delay += kRocketInterval;
    }
    // The model and keys are updated now, while the bursts are still running.
    takeOffBoard(cleared);
    settleAfterRemoval(cleared);
    delay += kRocketTail;
    const int count = static_cast<int>(cleared.cells.size());
    if (_delegate) _delegate->starLayerDidEliminateStars(count, true);

    auto* removal = EliminateRowsAndNumber::create();
    removal->setNumber(count);
    // The score popup goes at the last sprite of the selection; it is null when the column was
    // empty.
    removal->setLastStar(selected.empty() ? nullptr : selected.back().second);
    removal->setByProp(true);
    finishRemoval(removal, delay, &StarLayer::onPropColumnFinished);
    _selection->removeAllObjects();
}

void StarLayer::bombAround(int column, int row) {
    clearSelection();
    const Board::Removal blasted = _game->getBoard().bomb({column, row});
    selectCells(blasted.cells);
    const auto selected = board::entriesOf(_selection);
    // The cats start shrinking and fading 0.01 s apart. With 9 cats the loop ends at 0.09 s and
    // the falls begin 0.2 s later, at 0.29 s.
    float delay = 0.0f;
    for (const auto& [key, sprite] : selected) {
        sprite->runAction(Sequence::create(DelayTime::create(delay),
                                           Spawn::create(ScaleTo::create(kBombShrinkTime, 0.0f),
                                                         FadeTo::create(kBombShrinkTime, 0), nullptr),
                                           RemoveSelf::create(), nullptr));
        delay += kBombInterval;
    }
    // The columns that takeOffBoard returns become the removal's rows, so onEliminateFinished
    // animates a fall in each of them.
    __Array* columns = takeOffBoard(blasted);
    settleAfterRemoval(blasted);
    delay += kBombTail;
    const int count = static_cast<int>(blasted.cells.size());
    if (_delegate) _delegate->starLayerDidEliminateStars(count, true);

    auto* removal = EliminateRowsAndNumber::create();
    removal->setNumber(count);
    removal->setRows(columns);
    removal->setLastStar(selected.empty() ? nullptr : selected.back().second);
    removal->setByProp(true);
    finishRemoval(removal, delay, &StarLayer::onEliminateFinished);
    _selection->removeAllObjects();
}

void StarLayer::shuffleStars() {
    clearSelection();
    // The sprites with the cells they stand on; the list keeps them while the dictionary is
    // rebuilt under their new cells.
    std::vector<std::pair<RefPtr<StarSprite>, Board::Cell>> standing;
    for (const auto& [key, sprite] : board::entriesOf(_sprites)) {
        const StarData* star = sprite->getStarData();
        standing.emplace_back(sprite, Board::Cell{star->getPosX(), star->getPosY()});
    }
    _sprites->removeAllObjects();
    const Board::Shuffle shuffle = _game->getBoard().shuffle();
    _game->swapCats(shuffle.swaps);
    for (const auto& [sprite, cell] : standing) {
        // Each destination comes from the cell the sprite stood on before the shuffle.
        const Board::Cell destination = shuffle.destinationOf(cell);
        _sprites->setObject(sprite, StarData::keyFor(destination.column, destination.row));
        const Vec2 from = sprite->getPosition();
        const Vec2 to = getCellCenter(destination.column, destination.row);
        ccBezierConfig path;
        path.controlPoint_1 = from;
        // The second control point sits at the destination's height, a quarter of the way back
        // toward the start. Example: from x 100 to x 300 it lies at x 250.
        path.controlPoint_2 = Vec2(to.x - kShuffleBend * (to.x - from.x), to.y);
        path.endPosition = to;
        sprite->runAction(EaseSineOut::create(BezierTo::create(kShuffleTime, path)));
    }
    runAfter(this, kShuffleTime, CallFunc::create([this] { endAction(); }));
    GameSound::getInstance()->playEffect(kSoundPropShuffle);
}

// Greys every cat except the one under the key of (column, row). When no cat is there, every cat
// is greyed.
void StarLayer::dimOtherStars(int column, int row) {
    const std::string chosen = StarData::keyFor(column, row);
    for (const auto& [key, sprite] : board::entriesOf(_sprites)) {
        if (key != chosen) sprite->dim();
    }
}

void StarLayer::undimAllStars() {
    for (const auto& [key, sprite] : board::entriesOf(_sprites))
        sprite->undim();
}
