/*
 * Maps a prop type to its images, dialog frames and place on the bottom bar through one fixed
 * table. propLookOf rejects types outside the prop range and otherwise indexes the table through
 * propIndex. The table's order must therefore follow the type ids from kFirstPropId upward.
 */
#include "game/props/PropTable.h"

#include <array>

#include "game/records/PropData.h"

namespace {

// The entry at index i must be the one whose propType is kFirstPropId plus i, because lookup
// indexes the table and never checks the stored propType.
constexpr std::array<PropLook, kPropCount> kLooks = {{
    {kPropMagicFish, "BottomLayer/magicFish.png", "BottomLayer/magicFishBig.png",
     "BottomText/selectedCat.png", "BuyToolsLayer/magicFish", "BuyToolsLayer/magicFishText",
     "PropUnlockLayer/magicFish", "GuideLayerText/tryThisProp.png", 465, 0},
    {kPropShuffle, "BottomLayer/shuffle.png", "BottomLayer/shuffleBig.png", "BottomText/shuffleText.png",
     "BuyToolsLayer/shuffle", "BuyToolsLayer/shuffleText", "PropUnlockLayer/shuffleText",
     "GuideLayerText/guideShuffle.png", 333, 0},
    {kPropRocket, "BottomLayer/rocket.png", "BottomLayer/rocketBig.png", "BottomText/rocketsText.png",
     "BuyToolsLayer/rockets", "BuyToolsLayer/rocketsText", "PropUnlockLayer/rocketsText",
     "GuideLayerText/guideRockets.png", 201, 1},
    {kPropBomb, "BottomLayer/bomb.png", "BottomLayer/bombBig.png", "BottomText/bombsText.png",
     "BuyToolsLayer/bombs", "BuyToolsLayer/bombsText", "PropUnlockLayer/bombsText",
     "GuideLayerText/guideBombs.png", 69, 0},
}};

// Stops the build when the id range and kPropCount disagree, which keeps every in-range type
// inside the table.
static_assert(kFirstPropId + kPropCount - 1 == kLastPropId);

} // namespace

const PropLook* propLookOf(int propType) {
    // This is the only bound check before the array index, since propIndex checks nothing.
    if (propType < kFirstPropId || propType > kLastPropId) return nullptr;
    return &kLooks[propIndex(propType)];
}

int propIndex(int propType) {
    // kFirstPropId gives 0, and kLastPropId gives kPropCount minus 1.
    return propType - kFirstPropId;
}
