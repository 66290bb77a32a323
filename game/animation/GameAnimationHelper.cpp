/*
 * A process-wide helper that makes spine and armature nodes from the animation ids. Effects 1 and
 * 2 are read once into GameAnimationData kept in a dictionary by id, and every node of those
 * effects shares that data. Other effects load their files for each node, and their page texture
 * is marked purgeable. Armature files must go through loadArmature before createArmature. Each
 * load raises a per-id use count, and the unload that brings it to 0 removes the file from the
 * armature manager, marks its sheet textures purgeable and asks the resources manager to drop
 * unused textures.
 */
#include "game/animation/GameAnimationHelper.h"

#include "cocostudio/CocoStudio.h"
#include "game/animation/GameAnimationData.h"
#include "game/records/GameConfig.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "spine/spine-cocos2dx.h"

USING_NS_CC;

namespace {

GameAnimationHelper* s_instance = nullptr;

bool isSharedEffect(int effectId) {
    return effectId == 1 || effectId == 2;
}

// Only a texture already in the cache is marked; a missing key does nothing.
void markPurgeable(const std::string& textureFile) {
    if (Texture2D* texture = Director::getInstance()->getTextureCache()->getTextureForKey(textureFile))
        texture->setPurgeable(true);
}

std::string withoutTrailingBlanks(std::string text) {
    // When the text is all blanks, find_last_not_of returns npos, npos + 1 wraps to 0, and the
    // whole string is erased, leaving it empty.
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    return text;
}

} // namespace

GameAnimationHelper* GameAnimationHelper::getInstance() {
    if (!s_instance) {
        s_instance = new GameAnimationHelper();
        // init must run before any other use, because it makes the skeleton cache.
        s_instance->init();
    }
    return s_instance;
}

void GameAnimationHelper::destroyInstance() {
    // Releases the instance and nulls the pointer, so the next getInstance builds a fresh helper
    // with empty caches.
    CC_SAFE_RELEASE_NULL(s_instance);
}

bool GameAnimationHelper::init() {
    _skeletonCache = __Dictionary::create();
    return true;
}

spine::SkeletonAnimation* GameAnimationHelper::createSkeletonAnimation(int effectId) {
    if (isSharedEffect(effectId)) return createSharedSkeleton(effectId);
    const std::string path = animation_ids::skeletonPath(effectId);
    if (path.empty()) return nullptr;
    spine::SkeletonAnimation* node = spine::SkeletonAnimation::createWithJsonFile(
        path + ".json", path + ".atlas", GameConfig::getInstance()->getSkeletonScale());
    // The page picture may be .png or .webp; only the one loaded is in the cache.
    TextureCache* textures = Director::getInstance()->getTextureCache();
    // Only the extension that was actually loaded is in the cache, so the .png key is tried first
    // and .webp is assumed otherwise.
    markPurgeable(textures->getTextureForKey(path + ".png") ? path + ".png" : path + ".webp");
    return node;
}

spine::SkeletonAnimation* GameAnimationHelper::createSharedSkeleton(int effectId) {
    // A failed load is not cached, so each later call for that id tries the files again.
    if (!_skeletonCache->objectForKey(effectId)) {
        if (GameAnimationData* data = GameAnimationData::create(effectId))
            _skeletonCache->setObject(data, effectId);
    }
    auto* data = static_cast<GameAnimationData*>(_skeletonCache->objectForKey(effectId));
    if (!data) return nullptr;
    // The node is made without owning the data, so the cached GameAnimationData stays responsible
    // for freeing it.
    return spine::SkeletonAnimation::createWithData(data->getSkeletonData(), false);
}

cocostudio::Armature* GameAnimationHelper::createArmature(int armatureId) {
    const std::string name = animation_ids::armatureName(armatureId);
    return name.empty() ? nullptr : cocostudio::Armature::create(name);
}

void GameAnimationHelper::loadArmature(int armatureId) {
    // The dictionary is made on the first load, which is why getArmatures is null until then.
    if (!_armatures) {
        _armatures = __Dictionary::create();
    }
    auto* data = static_cast<GameArmatureData*>(_armatures->objectForKey(armatureId));
    if (!data) {
        data = GameArmatureData::create(armatureId);
        _armatures->setObject(data, armatureId);
    }
    // An id without a file keeps its record with 0 uses, and nothing is loaded for it.
    if (!data->getFilePath()) return;
    data->addUse();
    // Every load registers the file again with the manager; the use count alone decides when it is
    // released.
    cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(data->getFilePath()->getCString());
}

void GameAnimationHelper::unloadArmature(int armatureId) {
    auto* data = _armatures ? static_cast<GameArmatureData*>(_armatures->objectForKey(armatureId)) : nullptr;
    if (!data) return;
    data->removeUse();
    // Other users remain, so the file and its textures stay loaded.
    if (data->getUseCount() > 0) return;
    if (data->getFilePath()) releaseArmatureFile(data->getFilePath()->getCString());
    // Dropping the record means a later load starts again from a use count of 0.
    _armatures->removeObjectForKey(armatureId);
    quoveras::QVResourcesManager::getInstance()->removeUnusedTextures();
}

void GameAnimationHelper::releaseArmatureFile(const std::string& file) {
    cocostudio::ArmatureDataManager* manager = cocostudio::ArmatureDataManager::getInstance();
    if (cocostudio::RelativeData* relative = manager->getRelativeData(file)) {
        for (std::string sheet : relative->plistFiles) {
            // Each sheet's texture is assumed to share its .plist name with a .png extension:
            // "a.plist" becomes "a.png"; a name without ".plist" is used unchanged.
            if (const size_t suffix = sheet.rfind(".plist"); suffix != std::string::npos)
                sheet.replace(suffix, 6, ".png");
            markPurgeable(withoutTrailingBlanks(sheet));
        }
    }
    // The sheet names are read from the relative data before the file is removed, because removing
    // it may discard that data.
    manager->removeArmatureFileInfo(file);
}
