/*
 * Keeps one prop as the player holds it, and writes it to and reads it from a save through a coder
 * under fixed keys. The count sits in an EncryptValue and is held at zero or above on every set.
 * Prices and the unlock stage are not saved: they are looked up in the game configuration on first
 * use and cached. create() makes an empty record for decode to fill, including its id, while
 * create(id) makes a new player's prop.
 */
#include "game/records/PropData.h"

#include <algorithm>

#include "game/model/SavedRanges.h"
#include "game/records/GameConfig.h"
#include "game/records/PropConfig.h"
#include "quoveras/coding/QVCoder.h"

namespace {

const char* const kPropIDKey = "PropID";
const char* const kPropCountKey = "PropCount";
const char* const kPropStateKey = "PropState";
const char* const kDidShowUnlockKey = "DidShowUnlock";
const char* const kPropDidGuideKey = "PropDidGuide";
// Count a decoded record takes when the save has no count, the same as the field's initial 3.
constexpr int kNewPropCount = 3;

} // namespace

// A new prop with this id that keeps the field defaults: locked, three held, no notice or tutorial
// shown.
PropData* PropData::create(int propId) {
    auto* prop = create();
    if (prop) prop->initWithPropID(propId);
    return prop;
}

PropData* PropData::create() {
    auto* prop = new (std::nothrow) PropData();
    if (prop) prop->autorelease();
    return prop;
}

// Example: prop 3 is stored under "Prop3". Saved keys are checked against this when props are read
// back.
std::string PropData::keyFor(int propId) {
    return "Prop" + std::to_string(propId);
}

bool PropData::initWithPropID(int propId) {
    _propID = propId;
    return true;
}

void PropData::encode(quoveras::QVCoder* coder) {
    if (!coder) return;
    coder->encodeIntForKey(_propID, kPropIDKey);
    // The count is written through its getter, so the save holds the value that getPropCount
    // returns.
    coder->encodeIntForKey(getPropCount(), kPropCountKey);
    coder->encodeIntForKey(_propState, kPropStateKey);
    coder->encodeBoolForKey(_didShowUnlock, kDidShowUnlockKey);
    coder->encodeBoolForKey(_propDidGuide, kPropDidGuideKey);
}

void PropData::decode(quoveras::QVCoder* coder) {
    if (!coder) return;
    _propID = coder->decodeIntForKey(kPropIDKey, 0);
    // An id outside the prop range is noted as damage but still kept; the caller checks it with
    // isPropId.
    if (!isPropId(_propID)) coder->noteDamage(kPropIDKey, "is not a prop");
    _propCount.setValue(coder->decodeIntForKey(kPropCountKey, kNewPropCount, savedRanges::kCount));
    // The state may only be kLocked or kUnlocked; the default is locked.
    _propState = coder->decodeIntForKey(kPropStateKey, kLocked, {kLocked, kUnlocked});
    _didShowUnlock = coder->decodeBoolForKey(kDidShowUnlockKey, false);
    _propDidGuide = coder->decodeBoolForKey(kPropDidGuideKey, false);
}

void PropData::setPropCount(int count) {
    // A negative result is held at 0. For example, addPropCount(-5) with 3 held leaves 0.
    _propCount.setValue(std::max(count, 0));
}

void PropData::addPropCount(int delta) {
    setPropCount(getPropCount() + delta);
}

PropConfig* PropData::getPropConfig() {
    // Fetched on first use and then cached. A prop the configuration lacks stays null and is
    // looked up again on the next call.
    if (!_config) {
        _config = GameConfig::getInstance()->getPropConfig(_propID);
    }
    return _config;
}

// Calls one PropConfig getter through a member pointer, so every price and the unlock stage read 0
// when there is no configuration.
int PropData::configValue(int (PropConfig::*value)() const) {
    PropConfig* config = getPropConfig();
    return config ? (config->*value)() : 0;
}

int PropData::getPrice() {
    return configValue(&PropConfig::getPrice);
}

int PropData::getPrice3() {
    return configValue(&PropConfig::getPrice3);
}

int PropData::getPrice9() {
    return configValue(&PropConfig::getPrice9);
}

int PropData::getUnlockLevel() {
    return configValue(&PropConfig::getUnlockLevel);
}
