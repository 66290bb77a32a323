/*
 * Builds the shared read-only configuration on first use. The skeleton scale is set at
 * construction. The props' dictionary is filled from the bundle's plist on the first getPropConfig
 * call and keyed by the prop id as text.
 */
#include "game/records/GameConfig.h"

#include <string>

#include "game/records/PropConfig.h"
#include "game/records/PropData.h"
#include "quoveras/resolution/QVResNumber.h"

USING_NS_CC;

namespace {

const char* const kPropConfigFile = "EncryptConfig/PropConfig.plist";

GameConfig* sharedConfig = nullptr;

} // namespace

GameConfig* GameConfig::getInstance() {
    if (!sharedConfig) sharedConfig = new GameConfig();
    return sharedConfig;
}

void GameConfig::destroyInstance() {
    CC_SAFE_RELEASE_NULL(sharedConfig);
}

GameConfig::GameConfig() {
    // The same 1.0 is stored for each of the four listed device classes.
    auto* scale = quoveras::QVResNumber::create();
    for (int deviceClass : {6, 7, 8, 10})
        scale->setFloat(1.0f, deviceClass);
    _skeletonScale = scale->getFloat();
}

PropConfig* GameConfig::getPropConfig(int propId) {
    // A null _props is the only sign that nothing was loaded. loadPropConfigs sets it even when
    // the file is missing, so it runs once.
    if (!_props) loadPropConfigs();
    // An id outside the loaded range, or one whose entry did not become a config, gives null.
    return dynamic_cast<PropConfig*>(_props->objectForKey(std::to_string(propId)));
}

// A missing or unreadable file leaves no configuration: every prop then costs 0 and unlocks at
// stage 0. It is not read again.
void GameConfig::loadPropConfigs() {
    _props = __Dictionary::create();
    auto* file = __Dictionary::createWithContentsOfFile(kPropConfigFile);
    if (!file) return;
    for (int propId = kFirstPropId; propId <= kLastPropId; ++propId) {
        // Entries are read under "id_" plus the id, such as "id_3", but stored under the bare id,
        // "3", which getPropConfig looks up.
        auto* entry = dynamic_cast<__Dictionary*>(file->objectForKey("id_" + std::to_string(propId)));
        // Only a config that create returns is stored.
        if (auto* config = PropConfig::create(entry)) _props->setObject(config, std::to_string(propId));
    }
}
