/*
 * Gives out sprites whose textures are marked purgeable, and later frees those textures once no
 * sprite uses them any more.
 */
#include "quoveras/resources/QVResourcesManager.h"

#include <unordered_map>

USING_NS_CC;

namespace quoveras {

QVResourcesManager* QVResourcesManager::getInstance() {
    // The lambda builds and initialises the manager once, on the first call, and the pointer lives
    // for the rest of the run.
    static QVResourcesManager* instance = [] {
        auto* manager = new QVResourcesManager();
        manager->init();
        return manager;
    }();
    return instance;
}

Sprite* QVResourcesManager::createSprite(const std::string& file) {
    Sprite* sprite = Sprite::create(file);
    if (sprite && sprite->getTexture()) sprite->getTexture()->setPurgeable(true);
    return sprite;
}

void QVResourcesManager::removeUnusedTextures() {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // A copy: removing from the cache changes its table.
    std::unordered_map<std::string, Texture2D*> textures = cache->getTextures();
    // A reference count of 1 means the cache's own reference is the last one, so no sprite still
    // draws the texture.
    for (auto& [key, texture] : textures)
        if (texture && texture->getReferenceCount() == 1 && texture->isPurgeable())
            cache->removeTexture(texture);
}

} // namespace quoveras
