/*
 * Implements the game record. The score, stage and stage-begin score are EncryptValue fields, and
 * the board is a retained dictionary of StarData keyed by cell. The rules of play run on a Board
 * value built from the dictionary by getBoard. Their answers come back through removeCats,
 * moveCats, swapCats and recolourCat, which keep the dictionary's insertion order matching the
 * value's arrival order. Stage changes reset the flags, replace the dictionary and then call
 * generateBoard to fill it.
 */
#include "game/model/QVGameData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "quoveras/resolution/QVResNumber.h"

USING_NS_CC;

namespace {

// Targets for stages 1 to 8. From stage 9 on, getTargetScore uses 4000·stage−16000: stage 9 gives
// 20000 and stage 10 gives 24000.
constexpr int kEarlyTargets[] = {1000, 3000, 6000, 8000, 10000, 13000, 15000, 17000};
constexpr int kEarlyTargetStages = 8;
constexpr int kPlayOnPriceCap = 100;
constexpr int kGameOverRewardStageCap = 100;
// The cell size in art pixels, which getCellSize reads for the running device's class.
constexpr float kCellSizeInArt = 76.4f;

} // namespace

QVGameData* QVGameData::create() {
    return createAutoreleased<QVGameData>();
}

// The dictionary is made in the initializer list, because fillUniformBoard does nothing while
// _stars is null.
QVGameData::QVGameData() : _stars(__Dictionary::create()), _cellSize(getCellSize()) {
    fillUniformBoard();
}

float QVGameData::getCellSize() {
    // All three phone classes take the same art size.
    auto* size = quoveras::QVResNumber::create();
    size->setFloat(kCellSizeInArt, 6);
    size->setFloat(kCellSizeInArt, 7);
    size->setFloat(kCellSizeInArt, 8);
    return size->getFloat();
}

StarData* QVGameData::getStarAt(int column, int row) const {
    if (!_stars) return nullptr;
    return static_cast<StarData*>(_stars->objectForKey(StarData::keyFor(column, row)));
}

void QVGameData::removeStarForKey(const std::string& key) {
    if (_stars) _stars->removeObjectForKey(key);
}

void QVGameData::setStarForKey(StarData* star, const std::string& key) {
    // A null star or an empty key is ignored.
    if (_stars && star && !key.empty()) _stars->setObject(star, key);
}

void QVGameData::putNewStar(int color, int column, int row) {
    // A new StarData starts with one reference. The dictionary retains it, so the release leaves
    // the dictionary as its only owner.
    auto* star = new StarData(color, column, row);
    _stars->setObject(star, star->getKey());
    star->release();
}

Board QVGameData::getBoard() const {
    Board board;
    if (!_stars) return board;
    DictElement* element = nullptr;
    // Putting the cats in iteration order stamps them in that order, so the value's order is the
    // dictionary's.
    CCDICT_FOREACH(_stars, element) {
        const auto* star = static_cast<StarData*>(element->getObject());
        board.put({star->getPosX(), star->getPosY()}, star->getStarValue());
    }
    return board;
}

StarData* QVGameData::getStarAt(Board::Cell cell) const {
    return getStarAt(cell.column, cell.row);
}

void QVGameData::removeCats(const std::vector<Board::Cell>& cells) {
    for (const Board::Cell& cell : cells)
        removeStarForKey(StarData::keyFor(cell.column, cell.row));
}

// Each move removes the cat and re-inserts it, so it becomes the last entry, as moveCat stamps it
// last. Moves must be applied in the order given: each destination was emptied earlier, and
// setObject on a key still in use would replace that cat.
void QVGameData::moveCats(const std::vector<Board::Move>& moves) {
    for (const Board::Move& move : moves) {
        StarData* star = getStarAt(move.from);
        if (!star) continue;
        // The cat leaves the board for a moment; keep it alive across it.
        star->retain();
        removeStarForKey(star->getKey());
        star->setPosX(move.to.column);
        star->setPosY(move.to.row);
        setStarForKey(star, star->getKey());
        star->release();
    }
}

// Goes through swapStars, which inserts the second cat before the first, the same order in which
// Board::swapCats puts them.
void QVGameData::swapCats(const std::vector<Board::Swap>& swaps) {
    for (const Board::Swap& swap : swaps)
        swapStars(getStarAt(swap.first), getStarAt(swap.second));
}

void QVGameData::recolourCat(const Board::Recolour& recolour) {
    // Changes the colour in place, so the cat keeps its entry and its place in the order.
    if (StarData* star = getStarAt(recolour.cell)) star->setStarValue(recolour.colour);
}

void QVGameData::fillUniformBoard() {
    if (!_stars) return;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row)
            putNewStar(std::rand() % kColors + 1, column, row);
    }
}

void QVGameData::replaceBoard() {
    // Assigning to the RefPtr releases the old dictionary and leaves an empty board for generation
    // to fill.
    _stars = __Dictionary::create();
}

void QVGameData::addScore(int delta) {
    // The score never goes below 0; the play-on count on the next line is clamped the same way.
    setScore(std::max(getScore() + delta, 0));
}

void QVGameData::addPlayOnNum(int delta) {
    setPlayOnNum(std::max(getPlayOnNum() + delta, 0));
}

int QVGameData::getTargetScore(int stage) {
    // Stage 0 and below score 0, so stage 1's span in getPlayOnBonusScore is its whole target of
    // 1000.
    if (stage < 1) return 0;
    if (stage <= kEarlyTargetStages) return kEarlyTargets[stage - 1];
    return 4000 * stage - 16000;
}

int QVGameData::getScoreForStars(int count) {
    return Board::groupScore(count);
}

int QVGameData::getScoreForPropStars(int count) {
    return Board::propScore(count);
}

int QVGameData::getStageEndBonus(int remaining) {
    // With no cats left the bonus is 2000, with 5 left it is 1500, and with 10 or more left it is
    // 0.
    return std::max(0, 2000 - 20 * remaining * remaining);
}

// Stage 9 spans 20000−17000=3000, and 0.1·3000/50=6 gives 300. Stage 1 spans 1000, which gives
// 100.
int QVGameData::getPlayOnBonusScore() const {
    const int stage = getStage();
    const int stageSpan = getTargetScore(stage) - getTargetScore(stage - 1);
    // A tenth of the stage's span, in steps of 50, computed in single precision.
    return static_cast<int>(std::round(0.1f * static_cast<float>(stageSpan) / 50.0f)) * 50;
}

int QVGameData::getPlayOnPrice() const {
    // The first play-on costs 20, and each play-on taken adds 5. After 16 play-ons the price
    // reaches the cap of 100.
    return std::min(5 * getPlayOnNum() + 20, kPlayOnPriceCap);
}

int QVGameData::getGameOverReward() const {
    // Stage 7 gives ceil(3.5)=4 and a reward of 16. Half-stages stop at 100, so the reward is at
    // most 400, reached from stage 199.
    if (!isGameOver()) return 0;
    const int halfStages = static_cast<int>(std::ceil(getStage() / 2.0));
    return 4 * std::min(halfStages, kGameOverRewardStageCap);
}

bool QVGameData::hasNoMoveLeft() const {
    return getBoard().hasNoMoveLeft();
}

// Compares only the flags and scores named here, not the boards.
bool QVGameData::isEqual(const QVGameData* other) const {
    return other && isGameOver() == other->isGameOver() && getStage() == other->getStage() &&
           getScore() == other->getScore() && getStageBeginScore() == other->getStageBeginScore();
}

void QVGameData::nextStage(int tier) {
    // Flags are cleared and the stage-begin score is saved from the current score before the board
    // is replaced. generateBoard then fills an empty dictionary with boost 0.
    setGameOver(false);
    setStageCleared(false);
    setDidShowGiftBox(false);
    setDidShowMysteryBox(false);
    setPlayingOn(false);
    setDidUseVideoPlayOn(false);
    _stage.setValue(getStage() + 1);
    setPlayOnNum(0);
    saveStageBeginScore();
    replaceBoard();
    generateBoard(tier, getStage(), 0);
}

void QVGameData::replayStage(int tier) {
    // Keeps the highest score reached before rolling back to the stage's begin score. The play-on
    // count is not reset here.
    setGameOver(false);
    setStageCleared(false);
    setReplayOfRawScore(std::max(getReplayOfRawScore(), getScore()));
    setScore(getStageBeginScore());
    replaceBoard();
    // A replay is eased one level more than the play-ons already taken.
    generateBoard(tier, getStage(), getPlayOnNum() + 1);
}

void QVGameData::restoreReplayScore() {
    // Only raises the score, never lowers it.
    if (getScore() < getReplayOfRawScore()) setScore(getReplayOfRawScore());
}

// Only the swaps are applied. Applied in order, they give the same dictionary order as the
// shuffled value.
void QVGameData::clusterSameColors() {
    swapCats(getBoard().shuffle().swaps);
}

// Reads the old keys before changing the positions, and the new keys after. Both entries are
// removed before either is set, so no cat's new key replaces the other cat's entry.
void QVGameData::swapStars(StarData* first, StarData* second) {
    if (!_stars || !first || !second) return;
    // Both cats leave the board for a moment; keep them alive across it.
    first->retain();
    second->retain();
    const std::string firstOldKey = first->getKey();
    const std::string secondOldKey = second->getKey();
    const int column = first->getPosX();
    const int row = first->getPosY();
    first->setPosX(second->getPosX());
    first->setPosY(second->getPosY());
    second->setPosX(column);
    second->setPosY(row);
    _stars->removeObjectForKey(firstOldKey);
    _stars->removeObjectForKey(secondOldKey);
    // The second cat goes in first, so it is the earlier of the two new entries, matching
    // Board::swapCats.
    _stars->setObject(second, second->getKey());
    _stars->setObject(first, first->getKey());
    first->release();
    second->release();
}
