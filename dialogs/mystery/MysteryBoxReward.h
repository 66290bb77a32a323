#pragma once

// What a mystery-box reward is, and which prop it grants.
enum MysteryBoxRewardType {
    kMysteryBoxRewardGold = 1,
    kMysteryBoxRewardMagicFish = 2,
    kMysteryBoxRewardRocket = 3,
    kMysteryBoxRewardBomb = 4,
    kMysteryBoxRewardShuffle = 5,
};

// The prop id a reward type grants; 0 for gold and for a type outside the table.
int propIdForMysteryBoxReward(int type);
// The picture on a reward card, and the icon of its counter; the gold pictures for an unknown type.
const char* cardImageForMysteryBoxReward(int type);
const char* counterImageForMysteryBoxReward(int type);
