#include "game/records/PropConfig.h"

#include "quoveras/coding/QVCoder.h"

PropConfig* PropConfig::create(cocos2d::__Dictionary* entry) {
    if (!entry) return nullptr;
    auto* config = new (std::nothrow) PropConfig();
    if (config && config->initWithDictionary(entry)) {
        config->autorelease();
        return config;
    }
    CC_SAFE_DELETE(config);
    return nullptr;
}

bool PropConfig::initWithDictionary(cocos2d::__Dictionary* entry) {
    _propID = quoveras::getIntForKeyPath(entry, "PropID");
    _unlockLevel = quoveras::getIntForKeyPath(entry, "UnlockLevel");
    _price = quoveras::getIntForKeyPath(entry, "Price");
    _price3 = quoveras::getIntForKeyPath(entry, "Price3");
    _price9 = quoveras::getIntForKeyPath(entry, "Price9");
    return true;
}
