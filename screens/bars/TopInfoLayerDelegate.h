#pragma once

// What the top bar's buttons report to the play screen.
class TopInfoLayerDelegate {
public:
    virtual void topInfoGoldAction() = 0;
    virtual void topInfoGiftBoxAction() = 0;
    virtual void topInfoMysteryBoxAction() = 0;
    virtual void topInfoMysteryBoxLockAction() = 0;
};
