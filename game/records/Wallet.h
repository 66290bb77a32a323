#pragma once

#include "game/records/GoldSources.h"

// The one place gold and props change hands. Each call changes the player's record at once, logs
// the change with its source and asks for a save at the end of the frame, so a reward is the
// player's, and on disk, the moment it is earned whatever the screen still shows; without a record
// nothing happens.
namespace Wallet {

void earnGold(GoldSource source, int amount);
void spendGold(GoldPurpose purpose, int amount);
void earnProps(int propId, int count);
void useProp(int propId);
// Props paid with gold; tells the screens that show gold ("kNotificationDidPurchaseProduct").
void buyProps(int propId, int count, int price);
// A reward earned here has been shown; the screens that show gold or props refresh
// ("kNotificationDidGetMagicFish").
void announceReward();

} // namespace Wallet
