/*
 * Maps small integer ids to effect and armature resource names, and loads and owns one effect's
 * spine skeleton data. Names come from two fixed tables, looked up by 1-based ids.
 * GameAnimationData builds the runtime's atlas, attachment loader and skeleton data in order and
 * frees them in reverse order. GameArmatureData only records an armature file's path and a use
 * count for the helper that loads the armature files.
 */
#include "game/animation/GameAnimationData.h"

#include <array>

#include "game/records/GameConfig.h"
#include "spine/spine-cocos2dx.h"

USING_NS_CC;

namespace {

constexpr std::array<const char*, 4> kSkeletonNames = {"GoldRotation", "NewBestCup", "WinFlower",
                                                       "BonusLight"};
constexpr std::array<const char*, 6> kArmatureNames = {"MysteryBox",   "Bombs",        "Rockets",
                                                       "PropSelected", "PropIncrease", "RotateStar"};

// Ids are 1-based: id 1 is names[0], and 0, negatives or anything past N give an empty string.
template <size_t N> std::string nameFor(const std::array<const char*, N>& names, int id) {
    return id >= 1 && id <= static_cast<int>(N) ? names[id - 1] : "";
}

} // namespace

namespace animation_ids {

std::string skeletonPath(int effectId) {
    const std::string name = nameFor(kSkeletonNames, effectId);
    // Effect 3 gives "GameEffect/WinFlower/WinFlower"; callers add ".json" or ".atlas".
    return name.empty() ? "" : "GameEffect/" + name + "/" + name;
}

std::string armatureName(int armatureId) {
    return nameFor(kArmatureNames, armatureId);
}

std::string armatureFile(int armatureId) {
    const std::string name = armatureName(armatureId);
    // Armature 2 gives "Game/Particle/Bombs/Bombs.ExportJson".
    return name.empty() ? "" : "Game/Particle/" + name + "/" + name + ".ExportJson";
}

} // namespace animation_ids

GameAnimationData* GameAnimationData::create(int effectId) {
    return createAutoreleased<GameAnimationData>(&GameAnimationData::initWithId, effectId);
}

bool GameAnimationData::initWithId(int effectId) {
    const std::string path = animation_ids::skeletonPath(effectId);
    if (path.empty()) return false;
    // The id is stored before any loading, so a record that fails still holds it.
    _id = effectId;
    _atlas = spAtlas_createFromFile((path + ".atlas").c_str(), nullptr);
    if (!_atlas) return false;
    // The loader reads attachments from the atlas, so the atlas must live at least as long as the
    // loader; the destructor frees them in reverse order.
    _attachmentLoader = Cocos2dAttachmentLoader_create(_atlas);
    spSkeletonJson* reader = spSkeletonJson_createWithLoader(&_attachmentLoader->super);
    // The scale is applied while reading, so every attachment in the data is already sized by the
    // configured skeleton scale.
    reader->scale = GameConfig::getInstance()->getSkeletonScale();
    _skeletonData = spSkeletonJson_readSkeletonDataFile(reader, (path + ".json").c_str());
    // The reader is needed only while reading; the data it produced is kept without it.
    spSkeletonJson_dispose(reader);
    // On failure the atlas and loader made so far stay in their fields, and the destructor frees
    // whichever exist.
    return _skeletonData != nullptr;
}

// Frees in reverse order of creation: first the data, then the loader that uses the atlas, then
// the atlas.
GameAnimationData::~GameAnimationData() {
    if (_skeletonData) spSkeletonData_dispose(_skeletonData);
    if (_attachmentLoader) spAttachmentLoader_dispose(&_attachmentLoader->super);
    if (_atlas) spAtlas_dispose(_atlas);
}

GameArmatureData* GameArmatureData::create(int armatureId) {
    // Unlike GameAnimationData, an unknown id still gives a record, only without a file path; null
    // comes only when allocation fails.
    auto* data = new (std::nothrow) GameArmatureData();
    if (!data) return nullptr;
    data->_id = armatureId;
    const std::string file = animation_ids::armatureFile(armatureId);
    if (!file.empty()) {
        data->_filePath = __String::create(file);
    }
    data->autorelease();
    return data;
}

void GameArmatureData::removeUse() {
    // Unloads that were never matched by a load leave the count at 0 instead of letting it go
    // negative.
    if (_useCount > 0) --_useCount;
}
