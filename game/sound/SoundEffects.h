#pragma once

// The sound effects, by the id GameSound::playEffect takes; each is named for its file.
enum SoundEffect : int {
    kSoundButton = 0,
    kSoundFall = 1,
    kSoundSelectStar = 2,
    kSoundLevelCleared = 3,
    kSoundGood = 4,
    kSoundGameOver = 5,
    kSoundReplace = 6,
    kSoundError = 7,
    kSoundCoins = 8,
    kSoundSpinBonus = 9,
    kSoundOpenGiftBox = 10,
    kSoundPropUnlock = 11,
    kSoundPropShuffle = 12,
    kSoundPropRockets = 13,
    kSoundPropBombs = 14,
    kSoundPropIncrease = 15,
    kSoundMysteryBoxDown = 16,
    kSoundMysteryBoxRewards = 17,
    kSoundGameSuccess = 18,
    kSoundCupShow = 19,
    kSoundEffectCount = 20,
};
