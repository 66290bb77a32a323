#pragma once

#include "game/records/GoldSources.h"

// The one place gold and props change hands. Each call changes the player's record at once, logs
// the change with its source and asks for a save at the end of the frame, so a reward is the
// player's, and on disk, the moment it is earned whatever the screen still shows.
//
// Who tells the screens that show gold or props, and when: the screens learn of a change when the
// player sees it land, never earlier, and from one notification each.
// - Earned (earnGold, earnProps): whoever shows the reward -- the coins' flight, the wheel, the box
//   closing -- calls announceReward once that showing ends ("kNotificationDidGetMagicFish").
// - Bought (buyProps): nothing flies, so the wallet tells at once ("kNotificationDidPurchaseProduct").
// - Spent or used (spendGold, useProp): the screen that spent shows it and refreshes itself; nothing
//   is posted.
// Apart from its own spending, a screen refreshes the gold and props it shows on those two
// notifications alone.
namespace Wallet {

void earnGold(GoldSource source, int amount);
void spendGold(GoldPurpose purpose, int amount);
void earnProps(int propId, int count);
void useProp(int propId);
// Props paid with gold; tells the screens that show gold ("kNotificationDidPurchaseProduct").
void buyProps(int propId, int count, int price);
// A reward earned here has been shown; the screens that show gold or props refresh
// ("kNotificationDidGetMagicFish"). Called by whoever showed it, when its showing ends.
void announceReward();

} // namespace Wallet
