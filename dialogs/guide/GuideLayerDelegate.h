#pragma once

// What the guide overlay reports to its screen. A screen overrides only the guides it opens.
class GuideLayerDelegate {
public:
    virtual void guideLayerHistoryRecordAction() {}
    virtual void guideLayerLuckySpinAction() {}
    virtual void guideLayerGiftBoxAction() {}
    virtual void guideLayerMysteryBoxAction() {}

protected:
    // Listeners are never deleted through this interface.
    ~GuideLayerDelegate() = default;
};
