#pragma once

#include <string>

#include "cocos2d.h"
#include "game/model/EncryptValue.h"
#include "quoveras/coding/QVCoding.h"

class PropConfig;

// Prop ids.
constexpr int kPropMagicFish = 1; // recolours one cat
constexpr int kPropShuffle = 2;   // regroups the board by colour
constexpr int kPropRocket = 3;    // clears a column
constexpr int kPropBomb = 4;      // clears a 3x3 block
constexpr int kFirstPropId = kPropMagicFish;
constexpr int kLastPropId = kPropBomb;

constexpr bool isPropId(int id) {
    return id >= kFirstPropId && id <= kLastPropId;
}

// One prop as the player holds it: how many, whether it is unlocked, whether its unlock notice
// and its tutorial were shown. Prices and unlock stages come from the configuration.
class PropData : public quoveras::QVCoding {
public:
    static constexpr int kLocked = 1;
    static constexpr int kUnlocked = 2;

    static PropData* create(int propId);
    // A record without an id, to be decoded.
    static PropData* create();
    ~PropData() override;

    // Key of a prop in the player's prop dictionary, "Prop<id>".
    static std::string keyFor(int propId);

    void encode(quoveras::QVCoder* coder) override;
    void decode(quoveras::QVCoder* coder) override;

    virtual bool initWithPropID(int propId);
    virtual int getPropState() const { return _propState; }
    virtual void setPropState(int state) { _propState = state; }
    virtual bool getDidShowUnlock() const { return _didShowUnlock; }
    virtual void setDidShowUnlock(bool shown) { _didShowUnlock = shown; }
    virtual bool getPropDidGuide() const { return _propDidGuide; }
    virtual void setPropDidGuide(bool shown) { _propDidGuide = shown; }

    int getPropID() const { return _propID; }
    int getPropCount() const { return _propCount.getValue(); }
    // Counts never go below 0.
    void setPropCount(int count);
    void addPropCount(int delta);

    // The prop's configuration, fetched once; null when the configuration has none.
    PropConfig* getPropConfig();
    // The configuration's values, 0 without one.
    int getPrice();
    int getPrice3();
    int getPrice9();
    int getUnlockLevel();

private:
    PropData() = default;
    int configValue(int (PropConfig::*value)() const);

    PropConfig* _config = nullptr;
    int _propID = 0;
    EncryptValue<int> _propCount{3};
    int _propState = kLocked;
    bool _didShowUnlock = false;
    bool _propDidGuide = false;
};
