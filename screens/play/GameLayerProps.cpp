/*
 * Runs the prop mode of the game screen. It fades a dark mask in and out, maps touches to board
 * stars with starAtTouch, and applies each prop: the magic fish opens a colour picker, shuffle
 * reorders the board, rockets clear a column, and bombs clear around a cell after a fuse. Each
 * prop handler locks the board with beginAction before changing it and leaves prop mode on the
 * bottom bar. A prop is charged through Wallet except while the bottom bar is in guide mode; the
 * bomb is charged only when it goes off. The guided magic fish lesson walks through the same
 * picker on a fixed cell, and the top-bar buttons open the gold store and the gift and mystery
 * boxes.
 */
#include <string>

#include "cocostudio/CocoStudio.h"
#include "dialogs/guide/GuideToolsLayer.h"
#include "game/actions/RunAfter.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/board/StarLayer.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "game/records/Wallet.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "screens/bars/BottomLayer.h"
#include "screens/picker/MagicStarLayer.h"
#include "screens/play/GameLayer.h"
#include "services/analytics/EventLog.h"

USING_NS_CC;

namespace {

// Alpha out of 255 that the mask fades to.
constexpr GLubyte kPropMaskOpacity = 180;
constexpr float kPropMaskInTime = 0.3f;
constexpr float kPropMaskOutTime = 0.2f;
// Armature ids passed to GameAnimationHelper for loading, creating and unloading.
constexpr int kArmatureBombs = 2;
constexpr int kArmatureRockets = 3;
// Layer y where the rockets start, 20 units below the layer's bottom edge.
constexpr float kRocketsY = -20.0f;
constexpr float kRocketsLifetime = 3.0f;
constexpr float kBombFuse = 0.1f;
constexpr float kBombBlast = 0.3f;
constexpr float kBombAfterBlast = 1.6f;
constexpr float kGuideColourStepDelay = 0.35f;
// The lesson cat sits at column 5, row 3, and the lesson turns it to colour 1.
constexpr int kGuideCatColumn = 5;
constexpr int kGuideCatRow = 3;
constexpr int kGuideColour = 1;

// Stage 12, for example, logs the label "Level_12".
void logPropUse(const char* event, int stage) {
    EventLog::logEventLabel(event, ("Level_" + std::to_string(stage)).c_str());
}

} // namespace

void GameLayer::bottomDidEnterPropMode() {
    // Entering again while a mask stands adds no second mask.
    if (_propModeMask) return;
    const Size window = Director::getInstance()->getWinSize();
    // The mask starts fully transparent and fades to kPropMaskOpacity.
    _propModeMask = LayerColor::create(Color4B(0, 0, 0, 0), window.width, window.height);
    _propModeMask->setAnchorPoint(Vec2::ZERO);
    _propModeMask->setPosition(Vec2::ZERO);
    addChild(_propModeMask, kZBackground);
    _propModeMask->runAction(FadeTo::create(kPropMaskInTime, kPropMaskOpacity));
}

void GameLayer::bottomDidExitPropMode() {
    if (!_propModeMask) return;
    _propModeMask->runAction(
        Sequence::create(FadeTo::create(kPropMaskOutTime, 0), RemoveSelf::create(), nullptr));
    // The pointer is cleared at once while the node fades and removes itself, so entering again
    // during the fade-out builds a new mask.
    _propModeMask = nullptr;
}

void GameLayer::bottomBuyPropAction(int propType) {
    showBuyTools(propType);
}

// Returns null without a board or a game, so any non-null result also means both exist. With a
// cell size of 50, a local point (120, 30) gives (2.4, 0.6), which is column 2, row 0.
StarData* GameLayer::starAtTouch(const Vec2& location) const {
    if (!_starLayer || !_game) return nullptr;
    // Truncation towards 0, as for a plain touch: the strip just left of or below the board
    // counts as column or row 0.
    const Vec2 onBoard = _starLayer->convertToNodeSpace(location) / QVGameData::getCellSize();
    return _game->getStarAt(static_cast<int>(onBoard.x), static_cast<int>(onBoard.y));
}

// Needs _starLayer to be non-null, because nothing here checks it.
Vec2 GameLayer::cellCenterInWorld(int column, int row) const {
    return _starLayer->convertToWorldSpace(_starLayer->getCellCenter(column, row));
}

void GameLayer::bottomSelectedMagicFishTouche(const Vec2& location) {
    if (!_starLayer) return;
    // The selection is cleared before the lookup, so a touch off the board still clears it.
    _starLayer->clearSelection();
    StarData* star = starAtTouch(location);
    if (!star) return;
    if (_bottomLayer) _bottomLayer->showReplaceCatHint();
    showMagicStarLayer(star, cellCenterInWorld(star->getPosX(), star->getPosY()));
    GameSound::getInstance()->playEffect(kSoundSelectStar);
}

void GameLayer::showMagicStarLayer(StarData* star, const Vec2& point) {
    // The old picker is unhooked before it is removed, so it can no longer call back into this
    // screen.
    if (_magicStarLayer) {
        _magicStarLayer->setDelegate(nullptr);
        _magicStarLayer->removeFromParentAndCleanup(true);
        _magicStarLayer = nullptr;
    }
    _magicStarLayer = MagicStarLayer::create(star, point);
    if (!_magicStarLayer) return;
    _magicStarLayer->setDelegate(this);
    // Once the screen is leaving the picker stays as it is, so it keeps every touch.
    _magicStarLayer->letTouchesThrough([this](Touch* touch) {
        // Touches pass through the picker only to the magic fish button that is selected on the
        // bottom bar.
        return !_isLeaving && _bottomLayer && _bottomLayer->isOnSelectedMagicFish(touch);
    });
    _magicStarLayer->setTag(MagicStarLayer::kTag);
    _magicStarLayer->showInNode(this);
    if (_starLayer) _starLayer->dimOtherStars(star->getPosX(), star->getPosY());
}

void GameLayer::magicStarLayerDidSelectColor(const Vec2& cell, int color) {
    // Nothing is charged or recoloured once the screen is leaving or the cell is empty.
    if (_isLeaving || !_game || !_game->getStarAt(static_cast<int>(cell.x), static_cast<int>(cell.y))) return;
    Wallet::useProp(kPropMagicFish);
    if (_starLayer) {
        _starLayer->undimAllStars();
        _starLayer->changeStarColor(cell, color, false);
    }
    if (_magicStarLayer) _magicStarLayer->dismiss();
    // Prop 1 is the magic fish, as in magicStarLayerBuyAction and the lesson.
    if (_bottomLayer) _bottomLayer->exitPropModeForProp(1, false);
    logPropUse("UseMagicFish", _game->getStage());
}

void GameLayer::magicStarLayerDidDismiss() {
    // The picker's dismissal callback clears the pointer, so later checks see no picker.
    _magicStarLayer = nullptr;
}

void GameLayer::magicStarLayerBuyAction() {
    showBuyTools(1);
}

void GameLayer::bottomCancelMagicFishAction() {
    if (_isLeaving) return;
    if (_magicStarLayer) _magicStarLayer->dismiss();
    if (_starLayer) _starLayer->undimAllStars();
}

void GameLayer::bottomSelectedShuffleTouche(const Vec2& location) {
    // Passing this check means _starLayer and _game exist.
    if (!starAtTouch(location)) return;
    _starLayer->beginAction();
    // In guide mode the prop is free and is not logged.
    if (_bottomLayer && !_bottomLayer->isGuideMode()) {
        logPropUse("UseShuffle", _game->getStage());
        Wallet::useProp(kPropShuffle);
    }
    if (_bottomLayer) _bottomLayer->exitPropModeForProp(2, false);
    _starLayer->shuffleStars();
}

// The sequence runs on this layer, not on the armature. The unload comes first, then the alongside
// action runs to its end, then the lifetime delay, then the removal, so the armature lives for the
// alongside time plus the lifetime. If no armature is built, the alongside action still runs.
void GameLayer::playArmatureOnce(int armatureId, const char* animation, const Vec2& position, float lifetime,
                                 FiniteTimeAction* alongside) {
    GameAnimationHelper::getInstance()->loadArmature(armatureId);
    cocostudio::Armature* armature = GameAnimationHelper::createArmature(armatureId);
    if (armature) {
        armature->setAnchorPoint(Vec2(0.5f, 0.5f));
        armature->setPosition(position);
        addChild(armature, kZPopup);
        // A loop count of 0 plays the animation once.
        armature->getAnimation()->play(animation, -1, 0);
    }
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(
        CallFunc::create([armatureId] { GameAnimationHelper::getInstance()->unloadArmature(armatureId); }));
    if (alongside) steps.pushBack(alongside);
    steps.pushBack(DelayTime::create(lifetime));
    if (armature) {
        // The step holds the armature, so one whose game ends before its lifetime is let go with the step.
        steps.pushBack(CallFunc::create(
            [held = RefPtr<cocostudio::Armature>(armature)] { held->removeFromParentAndCleanup(true); }));
    }
    runAction(Sequence::create(steps));
}

void GameLayer::bottomSelectedRocketsTouche(const Vec2& location) {
    StarData* star = starAtTouch(location);
    if (!star) return;
    const int column = star->getPosX();
    _starLayer->beginAction();
    if (_bottomLayer && !_bottomLayer->isGuideMode()) {
        logPropUse("UseRockets", _game->getStage());
        Wallet::useProp(kPropRocket);
    }
    if (_bottomLayer) _bottomLayer->exitPropModeForProp(3, false);
    // The column's x on the board stands unchanged as the layer's x.
    playArmatureOnce(kArmatureRockets, "Rockets", Vec2(_starLayer->getCellCenter(column, 0).x, kRocketsY),
                     kRocketsLifetime, nullptr);
    GameSound::getInstance()->playEffect(kSoundPropRockets);
    // The column is cleared at once while the animation plays.
    _starLayer->clearColumn(column);
}

void GameLayer::bottomSelectedBombsTouche(const Vec2& location) {
    StarData* star = starAtTouch(location);
    if (!star) return;
    const int column = star->getPosX();
    const int row = star->getPosY();
    _starLayer->beginAction();
    // Charging is decided once, at the touch, and carried into the blast.
    const bool charged = _bottomLayer && !_bottomLayer->isGuideMode();
    if (charged) {
        logPropUse("UseBomb", _game->getStage());
        // The player sees the bomb spent at the touch; the record is charged when it goes off.
        _bottomLayer->addPendingPropUse(kPropBomb);
    }
    if (_bottomLayer) _bottomLayer->exitPropModeForProp(4, false);
    // The current board is captured so blastBomb can tell if it was replaced during the fuse.
    StarLayer* board = _starLayer;
    auto* blast = Sequence::create(
        DelayTime::create(kBombFuse),
        CallFunc::create([] { GameSound::getInstance()->playEffect(kSoundPropBombs); }),
        DelayTime::create(kBombBlast),
        CallFunc::create([this, board, column, row, charged] { blastBomb(board, column, row, charged); }),
        nullptr);
    // The blast sequence is the alongside action: the blast comes at 0.4 s and the armature goes
    // 1.6 s later.
    playArmatureOnce(kArmatureBombs, "Bombs", cellCenterInWorld(column, row), kBombAfterBlast, blast);
}

// The bomb is charged with its blast, in one frame: the save at its end holds both, and a game
// ended during the fuse keeps the bomb and its board. A board replaced meanwhile is not blasted, and
// the bomb is not charged.
void GameLayer::blastBomb(const StarLayer* board, int column, int row, bool charged) {
    // The bomb goes off only if the board from the touch still stands.
    const bool goesOff = _starLayer && _starLayer == board;
    if (charged) {
        if (goesOff) Wallet::useProp(kPropBomb);
        // The pending use on the bar is settled whether or not the board was replaced.
        if (_bottomLayer) _bottomLayer->settlePendingPropUse(kPropBomb);
    }
    if (goesOff) _starLayer->bombAround(column, row);
}

void GameLayer::bottomLayerDidRemove() {
    // Every use of _bottomLayer checks it, so after this call they all skip.
    _bottomLayer = nullptr;
}

void GameLayer::openGuideTools(int guideType) {
    // open hands back the built layer, or null if none was built.
    GuideToolsLayer* guide = _dialogs.open(kZGuideTools, [this, guideType] {
        GuideToolsLayer* lesson = GuideToolsLayer::create(guideType);
        if (lesson) lesson->setDelegate(this);
        return lesson;
    });
    if (!guide) return;
    // Only the colour step of the lesson highlights a colour and shows the replace hint.
    if (guideType != GuideToolsLayer::kGuideMagicFishColour) return;
    if (_magicStarLayer) _magicStarLayer->highlightFirstColor();
    if (_bottomLayer) _bottomLayer->showReplaceCatHint();
}

void GameLayer::dismissGuideTools() {
    if (auto* guide = _dialogs.find<GuideToolsLayer>()) guide->dismiss();
}

StarData* GameLayer::magicFishLessonCat() const {
    // Null when there is no board, no game or no star at the lesson cell.
    return _game && _starLayer ? _game->getStarAt(kGuideCatColumn, kGuideCatRow) : nullptr;
}

// First lesson step: it opens the picker on the lesson cat in guide mode, selects prop 1 on the
// bar, and opens the colour step 0.35 s later.
void GameLayer::guideToolsShowMagicFishAction() {
    dismissGuideTools();
    if (StarData* star = magicFishLessonCat()) {
        showMagicStarLayer(star, cellCenterInWorld(kGuideCatColumn, kGuideCatRow));
        if (_magicStarLayer) _magicStarLayer->setGuideMode(true);
    }
    if (_bottomLayer) _bottomLayer->selectPropInGuide(1);
    runAfter(this, kGuideColourStepDelay, [this] { openGuideTools(GuideToolsLayer::kGuideMagicFishColour); });
}

void GameLayer::guideToolsFinishMagicFishAction() {
    dismissGuideTools();
    // The lesson is marked done before the board changes, even when there is no cat to recolour.
    gameUser()->setMagicFishGuideDone(true);
    if (_magicStarLayer) _magicStarLayer->dismiss();
    if (_bottomLayer) _bottomLayer->exitPropModeForProp(1, false);
    if (!_starLayer) return;
    _starLayer->undimAllStars();
    if (!magicFishLessonCat()) {
        // No recolour will settle the board, so it settles now instead of staying locked.
        starLayerDidSettle();
        return;
    }
    _starLayer->beginAction();
    // The board is locked first, and the recolour then settles it.
    _starLayer->changeStarColor(Vec2(kGuideCatColumn, kGuideCatRow), kGuideColour, true);
}

void GameLayer::guideToolsSelectPropAction(int guideType) {
    dismissGuideTools();
    // Lesson types from kGuideShuffle to kGuideBombs select prop guideType - 1 on the bar; any
    // other type selects 0.
    const bool propLesson =
        guideType >= GuideToolsLayer::kGuideShuffle && guideType <= GuideToolsLayer::kGuideBombs;
    if (_bottomLayer) _bottomLayer->selectPropInGuide(propLesson ? guideType - 1 : 0);
}

void GameLayer::topInfoGoldAction() {
    GameSound::getInstance()->playEffect(kSoundSelectStar);
    buyToolsLayerGetGoldAction();
}

void GameLayer::topInfoGiftBoxAction() {
    showPickGiftBox();
    // Opening the picker also hides the offer button and cancels a pending timed offer.
    hideGiftBox();
}

void GameLayer::topInfoMysteryBoxAction() {
    // The timed hide from offerMysteryBox is cancelled, so it no longer fires.
    stopActionByTag(kActionMysteryBoxHide);
    showMysteryBox();
}

void GameLayer::topInfoMysteryBoxLockAction() {
    stopActionByTag(kActionMysteryBoxHide);
    showMysteryBoxLock();
}
