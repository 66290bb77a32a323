/*
 * Maps each mystery-box reward type to the prop id it grants and to two picture paths, one for the
 * reward card and one for its counter icon. All three lookups share one linear search of a
 * five-row table, which falls back to the gold row for any type not listed.
 */
#include "dialogs/mystery/MysteryBoxReward.h"

namespace {

struct RewardLook {
    int type;
    int propId;
    const char* card;
    const char* counter;
};

// Row order matters for the fallback: the first row is the one returned for an unknown type.
constexpr RewardLook kLooks[] = {
    {kMysteryBoxRewardGold, 0, "MysteryBoxLayer/gold.png", "CommonResource/gold.png"},
    {kMysteryBoxRewardMagicFish, 1, "BottomLayer/magicFishBig.png", "BottomLayer/magicFish.png"},
    {kMysteryBoxRewardRocket, 3, "BottomLayer/rocketBig.png", "BottomLayer/rocket.png"},
    {kMysteryBoxRewardBomb, 4, "BottomLayer/bombBig.png", "BottomLayer/bomb.png"},
    {kMysteryBoxRewardShuffle, 2, "BottomLayer/shuffleBig.png", "BottomLayer/shuffle.png"},
};

const RewardLook& lookFor(int type) {
    for (const RewardLook& look : kLooks) {
        if (look.type == type) return look;
    }
    return kLooks[0];
}

} // namespace

int propIdForMysteryBoxReward(int type) {
    return lookFor(type).propId;
}

const char* cardImageForMysteryBoxReward(int type) {
    return lookFor(type).card;
}

const char* counterImageForMysteryBoxReward(int type) {
    return lookFor(type).counter;
}
