/*
 * Writes the game's state into a QVCoder under fixed string keys and reads it back. encode stores
 * the flags, score, stage, counters and the whole star dictionary. decode reads each value with a
 * default and a savedRanges range. The board is read last, through decodeBoard. That method
 * rebuilds the cells one by one, refuses cats that are off the board or have no colour picture,
 * and keeps the first cat for each cell. Each refusal is recorded on the entry's own coder with
 * noteDamage.
 */
#include "game/model/QVGameData.h"
#include "game/model/SavedRanges.h"
#include "quoveras/coding/QVCoder.h"

USING_NS_CC;

namespace {

const char* const kIsGameOverKey = "IsGameOver";
const char* const kScoreKey = "score";
const char* const kStageBeginScoreKey = "stageBeginScore";
const char* const kStageKey = "stage";
const char* const kIsStageClearedKey = "isStageCleared";
const char* const kReplayOfRawScoreKey = "ReplayOfRawScore";
const char* const kDidShowGiftBoxKey = "DidShowGiftBox";
const char* const kDidShowMysteryBoxKey = "DidShowMysteryBox";
const char* const kPlayOnNumKey = "PlayOnNum";
const char* const kDidUseVideoPlayOnKey = "DidUseVideoPlayOn";
const char* const kStarsKey = "Stars";

// A damaged save must not put a cat where the board has no cell or no picture for it.
bool isPlayableCell(const StarData& star) {
    // Example: a cat with colour 0, a cat at column kColumns, and any cat with a negative position
    // all fail.
    return star.getPosX() >= 0 && star.getPosX() < QVGameData::kColumns && star.getPosY() >= 0 &&
           star.getPosY() < QVGameData::kRows && star.getStarValue() >= 1 &&
           star.getStarValue() <= QVGameData::kColors;
}

} // namespace

void QVGameData::encode(quoveras::QVCoder* coder) {
    if (!coder) return;
    coder->encodeBoolForKey(_isGameOver, kIsGameOverKey);
    coder->encodeIntForKey(getScore(), kScoreKey);
    coder->encodeIntForKey(getStageBeginScore(), kStageBeginScoreKey);
    coder->encodeIntForKey(getStage(), kStageKey);
    coder->encodeBoolForKey(_isStageCleared, kIsStageClearedKey);
    coder->encodeIntForKey(_replayOfRawScore, kReplayOfRawScoreKey);
    coder->encodeBoolForKey(_didShowGiftBox, kDidShowGiftBoxKey);
    coder->encodeBoolForKey(_didShowMysteryBox, kDidShowMysteryBoxKey);
    coder->encodeIntForKey(_playOnNum, kPlayOnNumKey);
    coder->encodeBoolForKey(_didUseVideoPlayOn, kDidUseVideoPlayOnKey);
    coder->encodeDictionaryForKey(_stars, kStarsKey);
}

void QVGameData::decode(quoveras::QVCoder* coder) {
    if (!coder) return;
    _isGameOver = coder->decodeBoolForKey(kIsGameOverKey, false);
    _score.setValue(decodeScore(coder));
    _stageBeginScore.setValue(coder->decodeIntForKey(kStageBeginScoreKey, 0, savedRanges::kScore));
    // Stage defaults to 1, which matches the lower end of kStage.
    _stage.setValue(coder->decodeIntForKey(kStageKey, 1, savedRanges::kStage));
    _isStageCleared = coder->decodeBoolForKey(kIsStageClearedKey, false);
    _replayOfRawScore = coder->decodeIntForKey(kReplayOfRawScoreKey, 0, savedRanges::kScore);
    _didShowGiftBox = coder->decodeBoolForKey(kDidShowGiftBoxKey, false);
    _didShowMysteryBox = coder->decodeBoolForKey(kDidShowMysteryBoxKey, false);
    _playOnNum = coder->decodeIntForKey(kPlayOnNumKey, 0, savedRanges::kCount);
    _didUseVideoPlayOn = coder->decodeBoolForKey(kDidUseVideoPlayOnKey, false);
    // encode never writes the play-on state, so every decode clears it.
    _playingOn = false;
    // Without a saved board the one made at construction stays.
    if (auto savedStars = coder->decodeCoderDictionaryForKey(kStarsKey, kColumns * kRows))
        decodeBoard(*savedStars);
}

int QVGameData::decodeScore(quoveras::QVCoder* coder) {
    return coder->decodeIntForKey(kScoreKey, 0, savedRanges::kScore);
}

// Each cat goes under the key of its own column and row. One saved under another key is damage
// all the same: the trace of a repeated key, whose earlier cat the file no longer holds.
void QVGameData::decodeBoard(const std::vector<std::pair<std::string, quoveras::QVCoder*>>& savedStars) {
    // The board made at construction is dropped only once a saved board exists; from here on, only
    // cats that pass the checks go in.
    replaceBoard();
    for (const auto& [savedKey, starCoder] : savedStars) {
        auto* star = StarData::create();
        star->decode(starCoder);
        if (!isPlayableCell(*star)) {
            starCoder->noteDamage("", "is not a cat on the board");
            continue;
        }
        const std::string key = star->getKey();
        // A second cat for a cell that is already filled is refused, so the first one read wins.
        if (_stars->objectForKey(key)) {
            starCoder->noteDamage("", "repeats the cell " + key);
            continue;
        }
        // A cat under the wrong key is still kept, under the key of its own position: a saved
        // entry "3_4" holding posX 2 and posY 5 goes in as "2_5", with a note.
        if (key != savedKey) starCoder->noteDamage("", "holds the cat of the cell " + key);
        _stars->setObject(star, key);
    }
}
