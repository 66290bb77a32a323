/*
 * Builds one prop's price and unlock configuration from a single entry of the configuration file,
 * reading each value under its own key.
 */
#include "game/records/PropConfig.h"

#include "quoveras/coding/QVCoder.h"

// A null entry gives no record. Otherwise the record is built through initWithDictionary, which
// fills every field from the entry.
PropConfig* PropConfig::create(cocos2d::__Dictionary* entry) {
    if (!entry) return nullptr;
    return createAutoreleased<PropConfig>(&PropConfig::initWithDictionary, entry);
}

// Reads each value by key path and always reports success, so an entry lacking a key still makes a
// record.
bool PropConfig::initWithDictionary(cocos2d::__Dictionary* entry) {
    _propID = quoveras::getIntForKeyPath(entry, "PropID");
    _unlockLevel = quoveras::getIntForKeyPath(entry, "UnlockLevel");
    _price = quoveras::getIntForKeyPath(entry, "Price");
    _price3 = quoveras::getIntForKeyPath(entry, "Price3");
    _price9 = quoveras::getIntForKeyPath(entry, "Price9");
    return true;
}
