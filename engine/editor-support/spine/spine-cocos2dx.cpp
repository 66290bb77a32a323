/*
 * Supplies the atlas runtime with engine services. Page pictures come through the shared texture
 * cache, and file text comes through the engine's file search.
 */
#include "spine/spine-cocos2dx.h"

#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

bool spAtlasPage_loadTexture(spAtlasPage* page, const std::string& path) {
    cocos2d::TextureCache* cache = cocos2d::Director::getInstance()->getTextureCache();
    cocos2d::Texture2D* texture = cache ? cache->addImage(path) : nullptr;
    if (!texture) return false;
    // The page holds its own reference on top of the cache's; spAtlasPage_unloadTexture releases
    // it.
    texture->retain();
    page->rendererObject = texture;
    // A page without a stated size takes the texture's pixel size.
    if (page->width <= 0 || page->height <= 0) {
        page->width = texture->getPixelsWide();
        page->height = texture->getPixelsHigh();
    }
    return true;
}

void spAtlasPage_unloadTexture(spAtlasPage* page) {
    if (auto* texture = static_cast<cocos2d::Texture2D*>(page->rendererObject)) texture->release();
    page->rendererObject = nullptr;
}

bool spUtil_readFile(const std::string& path, std::string* contents) {
    *contents = cocos2d::FileUtils::getInstance()->getStringFromFile(path);
    // An empty file counts as failure, the same as a missing one.
    return !contents->empty();
}
