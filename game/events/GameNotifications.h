#pragma once

// The game's own notifications on the engine's notification centre. They carry no object unless
// said.

// Gold or props were granted (the store, the lucky spin, the gift box).
inline constexpr const char* kNotificationDidGetMagicFish = "kNotificationDidGetMagicFish";
// Props were bought with gold in the buy-props dialog.
inline constexpr const char* kNotificationDidPurchaseProduct = "kNotificationDidPurchaseProduct";
// A prop unlock was collected; the object is the prop type as a QVNumber.
inline constexpr const char* kNotificationPropIsUnlocked = "NotificationPropIsUnlcok";
// The mystery-box dialog closed: the screens look at their offer of the next box again. Its rewards
// reach the gold and prop displays as every reward does (Wallet::announceReward).
inline constexpr const char* kNotificationCheckMysteryBox = "NotificationCheckMysteryBox";
// The player rated the game.
inline constexpr const char* kNotificationDidRateUs = "NotificationDidRateUs";
// The language dialog closed after the language changed.
inline constexpr const char* kNotificationLanguageLayerDidDismiss = "NotificationLanguageLayerDidDismiss";
// The server time arrived, or could not be had. Nothing in the game posts them.
inline constexpr const char* kNotificationServerTimeLoaded = "kNotificationQVDateKitDidLoadServerTime";
inline constexpr const char* kNotificationServerTimeFailed = "kNotificationQVDateKitLoadServerTimeFailed";
