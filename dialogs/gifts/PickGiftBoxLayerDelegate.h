#pragma once

// Told which box the player tapped and the gold drawn for the pick.
class PickGiftBoxLayerDelegate {
public:
    virtual ~PickGiftBoxLayerDelegate() = default;
    // boxIndex: the tapped position, 0 (left) to 2 (right); amount: the drawn gold.
    virtual void pickGiftBoxLayerDidPickBox(int boxIndex, int amount) = 0;
};
