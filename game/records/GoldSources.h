#pragma once

// Where gold came from and what it went on, as the wallet logs them (Wallet::earnGold,
// Wallet::spendGold).
enum GoldSource : int {
    kGoldFromNewUserGift = 1,
    kGoldFromStoreVideo = 3,
    kGoldFromLuckySpin = 9,
    kGoldFromVideoGift = 11,
    kGoldFromGiftBox = 12,
    kGoldFromMysteryBox = 13,
};

enum GoldPurpose : int {
    // A prop bought in the buy-props dialog counts as its prop type plus this.
    kGoldForPropBase = 3,
    kGoldForChallenge = 8,
    kGoldForPlayOn = 10,
};
