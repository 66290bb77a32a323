/*
 * Keeps one process-wide manager that loads .ExportJson files and indexes their armatures,
 * animations and texture anchors by name in maps shared by all files. addArmatureFileInfo creates
 * a RelativeData entry per file path, and loadFile fills it while pushing the file's sprite sheets
 * into the sprite-frame cache. removeArmatureFileInfo later uses that record to erase the names
 * and sheets the file brought. Names are global, so a later file with the same armature name
 * overwrites the earlier entry, and removing either file erases that name.
 */
#include "cocostudio/CCArmatureDataManager.h"

#include "2d/CCSpriteFrameCache.h"
#include "base/ccMacros.h"
#include "cocostudio/CCDataReaderHelper.h"
#include "platform/CCFileUtils.h"

namespace cocostudio {
namespace {

// Created lazily by getInstance and released and nulled by destroyInstance, so a getInstance after
// destroyInstance builds a new, empty manager.
ArmatureDataManager* s_sharedManager = nullptr;

// Keeps the trailing slash so sheet names can be appended directly: "anim/hero.ExportJson" gives
// "anim/", while "hero.ExportJson" gives an empty prefix.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Needs more than four characters, so ".png" alone stays whole; "arm.png" becomes "arm" and "arm"
// is unchanged.
std::string withoutPng(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 ? name.substr(0, name.size() - 4)
                                                                            : name;
}

} // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!s_sharedManager) s_sharedManager = new ArmatureDataManager();
    return s_sharedManager;
}

void ArmatureDataManager::destroyInstance() {
    CC_SAFE_RELEASE_NULL(s_sharedManager);
}

ArmatureDataManager::~ArmatureDataManager() = default;

void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    // A path whose load failed still has its empty entry, so adding it again does nothing until it
    // is removed.
    if (_relativeDatas.contains(configFilePath)) return;
    // The entry is created first so loadFile can record into it; on failure it is reset to empty
    // rather than erased.
    RelativeData& relative = _relativeDatas[configFilePath];
    if (!loadFile(configFilePath, &relative)) relative = RelativeData();
}

bool ArmatureDataManager::loadFile(const std::string& configFilePath, RelativeData* relative) {
    // An empty file is treated the same as a missing one.
    const std::string text = cocos2d::FileUtils::getInstance()->getStringFromFile(configFilePath);
    if (text.empty()) {
        CCLOGERROR("Armature file '%s' is missing or empty", configFilePath.c_str());
        return false;
    }
    std::string error;
    const std::unique_ptr<ExportJsonData> data = DataReaderHelper::readExportJson(text, &error);
    if (!data) {
        CCLOGERROR("Armature file '%s' cannot be read: %s", configFilePath.c_str(), error.c_str());
        return false;
    }
    auto* frames = cocos2d::SpriteFrameCache::getInstance();
    const std::string folder = folderOf(configFilePath);
    for (size_t i = 0; i < data->configFiles.size(); ++i) {
        const std::string plist = folder + data->configFiles[i];
        // Sheets and textures pair by position; sheets beyond the end of the texture list are
        // loaded without naming a texture.
        if (i < data->configPngFiles.size()) {
            frames->addSpriteFramesWithFile(plist, folder + data->configPngFiles[i]);
        } else {
            frames->addSpriteFramesWithFile(plist);
        }
        // On failure the sheets this file loaded so far are unloaded, and no name has been
        // registered yet, so the maps are unchanged.
        if (!frames->isSpriteFramesWithFileLoaded(plist)) {
            CCLOGERROR("Armature file '%s': its sprite sheet '%s' cannot be loaded", configFilePath.c_str(),
                       plist.c_str());
            for (const auto& loaded : relative->plistFiles)
                frames->removeSpriteFramesFromFile(loaded);
            return false;
        }
        relative->plistFiles.push_back(plist);
    }
    // Names are registered only after every sheet loaded; the maps share ownership of the parsed
    // data, which outlives the local ExportJsonData.
    for (const auto& armature : data->armatures) {
        relative->armatures.push_back(armature->name);
        _armatureDatas[armature->name] = armature;
    }
    for (const auto& animation : data->animations) {
        relative->animations.push_back(animation->name);
        _animationDatas[animation->name] = animation;
    }
    for (const auto& texture : data->textures) {
        relative->textures.push_back(texture.name);
        _textureDatas[texture.name] = texture;
    }
    return true;
}

// Names are erased even if another file has since replaced them.
void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    const auto it = _relativeDatas.find(configFilePath);
    if (it == _relativeDatas.end()) return;
    const RelativeData& relative = it->second;
    for (const auto& name : relative.armatures)
        removeArmatureData(name);
    for (const auto& name : relative.animations)
        removeAnimationData(name);
    for (const auto& name : relative.textures)
        removeTextureData(name);
    for (const auto& plist : relative.plistFiles)
        cocos2d::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
    _relativeDatas.erase(it);
}

// The pointer stays valid until that file is removed, since unordered_map only invalidates
// references to erased elements.
RelativeData* ArmatureDataManager::getRelativeData(const std::string& configFilePath) {
    const auto it = _relativeDatas.find(configFilePath);
    return it == _relativeDatas.end() ? nullptr : &it->second;
}

// Strips ".png" before the lookup, because textures are keyed without it.
const TextureData* ArmatureDataManager::getTextureData(const std::string& id) const {
    const auto it = _textureDatas.find(withoutPng(id));
    return it == _textureDatas.end() ? nullptr : &it->second;
}

// Unlike the raw-pointer getters, the shared pointer keeps the data alive even after its file is
// removed.
std::shared_ptr<const ArmatureData> ArmatureDataManager::getSharedArmatureData(const std::string& id) const {
    const auto it = _armatureDatas.find(id);
    return it == _armatureDatas.end() ? nullptr : it->second;
}

std::shared_ptr<const AnimationData>
ArmatureDataManager::getSharedAnimationData(const std::string& id) const {
    const auto it = _animationDatas.find(id);
    return it == _animationDatas.end() ? nullptr : it->second;
}

} // namespace cocostudio
