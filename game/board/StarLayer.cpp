/*
 * Shows the game's cats as sprites keyed by "column_row" and turns touches into selections and
 * pops. A touch selects the cat's group as the board computes it. A second touch on a selected cat
 * runs eliminateSelected: the board pops the group, the model and the sprite dictionary are
 * updated at once, and each selected sprite runs its own delayed sound, burst, delegate report and
 * removal. After a delay, finishRemoval hands on an EliminateRowsAndNumber record. beginAction
 * sets a busy flag that makes touches ignored until endAction clears it.
 */
#include "game/board/StarLayer.h"

#include <climits>
#include <cstdlib>

#include "game/actions/CCFreeFallAction.h"
#include "game/actions/RunAfter.h"
#include "game/board/BoardCalls.h"
#include "game/board/RemovalRecords.h"
#include "game/board/StarLayerDelegate.h"
#include "game/board/StarSprite.h"
#include "game/effects/CCExplodeParticle.h"
#include "game/layout/PhoneValue.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/json/QVNumber.h"

USING_NS_CC;

namespace {

constexpr int kStarZOrder = 4;
constexpr int kParticleZOrder = 5;
constexpr float kCatGapInArt = 2.0f;
constexpr float kEnterRowDelay = 0.1f;
constexpr float kEnterRandomDelay = 0.1f;
constexpr float kPopInterval = 0.12f;
constexpr float kPopFinishLead = 0.1f;
constexpr float kExplosionLifetime = 3.0f;
// In removeAllStars, every 8th cat bursts, 0.02 s after the previous burst, and the rest vanish at
// once; with 7 cats or fewer, every cat bursts.
constexpr int kClearAllStride = 8;
constexpr int kClearAllFewCats = 7;
constexpr float kClearAllInterval = 0.02f;

bool isOneTapMode() {
    return DataSource::getInstance()->getAppSetting()->isOneClicked();
}

Board::Cell cellOf(const StarSprite* sprite) {
    const StarData* star = sprite->getStarData();
    return {star->getPosX(), star->getPosY()};
}

} // namespace

namespace board {

// A copy of the entries, so callers can remove from or clear the dictionary while looping over it.
std::vector<std::pair<std::string, StarSprite*>> entriesOf(__Dictionary* sprites) {
    std::vector<std::pair<std::string, StarSprite*>> entries;
    DictElement* element = nullptr;
    CCDICT_FOREACH(sprites, element) {
        entries.emplace_back(element->getStrKey(), static_cast<StarSprite*>(element->getObject()));
    }
    return entries;
}

} // namespace board

StarLayer* StarLayer::create(QVGameData* game) {
    return createAutoreleased<StarLayer>(&StarLayer::initWithGame, game);
}

bool StarLayer::initWithGame(QVGameData* game) {
    if (!game || !Layer::init()) return false;
    _game = game;
    _sprites = __Dictionary::create();
    _selection = __Dictionary::create();

    // Each sprite starts one screen height above its cell, and playEnterAnimation drops it into
    // place.
    const float dropHeight = Director::getInstance()->getWinSize().height;
    DictElement* element = nullptr;
    CCDICT_FOREACH(_game->getStars(), element) {
        auto* star = static_cast<StarData*>(element->getObject());
        StarSprite* sprite = StarSprite::create(star);
        // A cat whose sprite cannot be made stays in the model with no sprite, and spriteAt
        // returns null for its cell.
        if (!sprite) continue;
        sprite->setScale(catScale(sprite));
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(getCellCenter(star->getPosX(), star->getPosY()) + Vec2(0, dropHeight));
        _sprites->setObject(sprite, element->getStrKey());
        addChild(sprite, kStarZOrder);
    }
    return true;
}

StarLayer::~StarLayer() {
    _delegate = nullptr;
}

// With a cell size of 64, column 2 and row 3 give the centre (160, 224).
Vec2 StarLayer::getCellCenter(int column, int row) const {
    const float cellSize = QVGameData::getCellSize();
    return Vec2(cellSize * static_cast<float>(column) + cellSize / 2,
                cellSize * static_cast<float>(row) + cellSize / 2);
}

StarSprite* StarLayer::spriteAt(int column, int row) const {
    return static_cast<StarSprite*>(_sprites->objectForKey(StarData::keyFor(column, row)));
}

StarSprite* StarLayer::spriteAt(Board::Cell cell) const {
    return spriteAt(cell.column, cell.row);
}

float StarLayer::playEnterAnimation() {
    float lastLanding = 0.0f;
    for (int row = 0; row < QVGameData::kRows; ++row) {
        float rowLanding = -1.0f;
        const float rowDelay = static_cast<float>(row) * kEnterRowDelay;
        for (int column = 0; column < QVGameData::kColumns; ++column) {
            StarSprite* sprite = spriteAt(column, row);
            if (!sprite) continue;
            // A random extra delay below 0.1 s, so the cats of one row do not land all together.
            const float jitter =
                static_cast<float>(std::rand()) / (static_cast<float>(INT_MAX) + 1.0f) * kEnterRandomDelay;
            auto* fall = CCFreeFallAction::create(sprite->getPosition(), getCellCenter(column, row));
            sprite->runAction(Sequence::create(DelayTime::create(rowDelay + jitter), fall, nullptr));
            // The row's landing time is taken from the last sprite found in that row, without its
            // random extra delay.
            rowLanding = rowDelay + fall->getDuration();
        }
        // A row with no sprites plays no landing sound and leaves lastLanding unchanged; an empty
        // board returns 0.
        if (rowLanding < 0.0f) continue;
        runAfter(this, rowLanding,
                 CallFunc::create([] { GameSound::getInstance()->playEffect(kSoundFall); }));
        lastLanding = rowLanding;
    }
    return lastLanding;
}

void StarLayer::onTouchCell(const Vec2& position) {
    if (_busy) return;
    // Truncation towards 0: a touch less than a cell left of or below the board still counts as
    // column or row 0, a margin for fingers at the board's edge.
    const float cellSize = QVGameData::getCellSize();
    const int column = static_cast<int>(position.x / cellSize);
    const int row = static_cast<int>(position.y / cellSize);

    // While a group is selected, a touch on one of its cats pops it, and any other touch clears it
    // first; a touch off the board then only clears.
    if (_selection->count() > 0) {
        if (_selection->objectForKey(StarData::keyFor(column, row))) {
            eliminateSelected();
            return;
        }
        clearSelection();
    }
    const bool onBoard = column >= 0 && column < QVGameData::kColumns && row >= 0 && row < QVGameData::kRows;
    if (!onBoard) return;
    selectGroupAt(column, row);
    // The selection ends up empty for a lone cat or an empty cell. With no delegate, the group
    // stays selected but is not shown or reported.
    if (_selection->count() == 0 || !_delegate) return;

    GameSound::getInstance()->playEffect(kSoundSelectStar);
    for (const auto& [key, sprite] : board::entriesOf(_selection))
        sprite->showSelected();
    _delegate->starLayerDidSelectStars(static_cast<int>(_selection->count()));
    // In one-tap mode the first touch both selects and pops.
    if (isOneTapMode()) eliminateSelected();
}

void StarLayer::selectGroupAt(int column, int row) {
    selectCells(_game->getBoard().groupAt({column, row}));
    // Single cats cannot be popped, so a group of fewer than 2 is dropped.
    if (_selection->count() < 2) _selection->removeAllObjects();
}

void StarLayer::selectCells(const std::vector<Board::Cell>& cells) {
    for (const Board::Cell& cell : cells) {
        // Cells without a sprite are skipped, so the selection can be smaller than the group.
        if (StarSprite* sprite = spriteAt(cell))
            _selection->setObject(sprite, StarData::keyFor(cell.column, cell.row));
    }
}

void StarLayer::clearSelection() {
    for (const auto& [key, sprite] : board::entriesOf(_selection))
        sprite->showUnselected();
    _selection->removeAllObjects();
}

__Array* StarLayer::takeOffBoard(const Board::Removal& removal) {
    // The model loses the cats before the dictionary does. The sprites themselves stay on screen
    // until their own RemoveSelf runs.
    _game->removeCats(removal.cells);
    for (const Board::Cell& cell : removal.cells)
        _sprites->removeObjectForKey(StarData::keyFor(cell.column, cell.row));
    auto* columns = __Array::create();
    for (int column : removal.columns)
        columns->addObject(quoveras::QVNumber::create(column));
    return columns;
}

void StarLayer::eliminateSelected() {
    beginAction();
    // A snapshot is taken because the selection is cleared at the end, while the sequences below
    // still need the sprites.
    const auto selected = board::entriesOf(_selection);
    // The board recomputes the group from the first selected cell; its cells, not the selection,
    // decide the count, the score and what the model loses.
    const Board::Removal pop =
        selected.empty() ? Board::Removal{} : _game->getBoard().pop(cellOf(selected.front().second));
    const int count = static_cast<int>(pop.cells.size());
    // Each cat shows its share of the group's score.
    const int pointsPerCat = count > 0 ? pop.score / count : 0;
    // k starts at 1, so the sound index runs 1, 2, 3… and cat k pops (k−1)·0.12 s after the first.
    for (int k = 1; k <= static_cast<int>(selected.size()); ++k) {
        StarSprite* sprite = selected[k - 1].second;
        auto* param = StarEliminateParam::create();
        param->setStarSprite(sprite);
        param->setScore(pointsPerCat);
        sprite->runAction(Sequence::create(
            DelayTime::create(static_cast<float>(k - 1) * kPopInterval),
            CallFunc::create([k] { GameSound::getInstance()->playEliminateEffect(k); }),
            CallFuncN::create([this](Node* node) { explodeStar(static_cast<StarSprite*>(node)); }),
            board::callHolding(param,
                               [this](StarEliminateParam* held) {
                                   if (_delegate) _delegate->starLayerDidEliminateStar(held);
                               }),
            RemoveSelf::create(), nullptr));
    }
    // The model and the dictionary change now, before any animation has finished, so a save at
    // this point already holds the settled board.
    __Array* columns = takeOffBoard(pop);
    settleAfterRemoval(pop);
    // With 5 cats, the last pop starts at 0.48 s and the end comes at 5·0.12 − 0.1 = 0.5 s.
    const float finishing = static_cast<float>(count) * kPopInterval - kPopFinishLead;
    if (_delegate) _delegate->starLayerDidEliminateStars(count, false);

    auto* removal = EliminateRowsAndNumber::create();
    removal->setNumber(count);
    removal->setRows(columns);
    // The last cat in the selection's order is where the score popup belongs.
    removal->setLastStar(selected.empty() ? nullptr : selected.back().second);
    removal->setByProp(false);
    finishRemoval(removal, finishing, &StarLayer::onEliminateFinished);
    _selection->removeAllObjects();
}

void StarLayer::explodeStar(StarSprite* sprite) {
    CCExplodeParticle* burst = CCExplodeParticle::create();
    if (!burst) return;
    // addImage returns the cached texture, or loads it the first time.
    burst->setTexture(
        Director::getInstance()->getTextureCache()->addImage(sprite->getStarData()->getExplodeTextureName()));
    addParticle(burst, sprite->getPosition(), kExplosionLifetime);
}

void StarLayer::addParticle(ParticleSystem* particle, const Vec2& position, float lifetime) {
    if (!particle) return;
    particle->setPosition(position);
    addChild(particle, kParticleZOrder);
    // The system stops emitting before it is removed, after its lifetime.
    particle->runAction(Sequence::create(DelayTime::create(lifetime), CallFuncN::create([](Node* node) {
                                             static_cast<ParticleSystem*>(node)->stopSystem();
                                         }),
                                         RemoveSelf::create(), nullptr));
}

float StarLayer::catScale(const Sprite* sprite) const {
    // With a cell size of 64, a gap of 2 after phoneValue and an image 100 wide, the scale is 62 /
    // 100 = 0.62.
    return (QVGameData::getCellSize() - phoneValue(kCatGapInArt)) / sprite->getContentSize().width;
}

void StarLayer::removeAllStars() {
    if (!_sprites) return;
    // The sound plays once for the whole clear, not once per cat.
    GameSound::getInstance()->playEliminateEffect(1);
    const auto entries = board::entriesOf(_sprites);
    const bool fewCats = entries.size() <= kClearAllFewCats;
    float delay = 0.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
        StarSprite* sprite = entries[i].second;
        // With 20 cats, the cats at positions 0, 8 and 16 burst at 0, 0.02 and 0.04 s; the other
        // 17 are removed at once.
        if (i % kClearAllStride == 0 || fewCats) {
            sprite->runAction(Sequence::create(
                DelayTime::create(delay),
                CallFuncN::create([this](Node* node) { explodeStar(static_cast<StarSprite*>(node)); }),
                RemoveSelf::create(), nullptr));
            delay += kClearAllInterval;
        } else {
            sprite->removeFromParent();
        }
    }
    // The dictionary is emptied now, while the bursting sprites stay on screen until their
    // sequences end.
    _sprites->removeAllObjects();
}

void StarLayer::beginAction() {
    // onTouchCell ignores every touch while this is set, and only endAction clears it.
    _busy = true;
    if (_delegate) _delegate->starLayerActionBegan();
}

void StarLayer::endAction() {
    _busy = false;
    if (_delegate) _delegate->starLayerActionEnded();
}
