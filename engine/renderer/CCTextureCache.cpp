/*
 * Keeps one Texture2D per key and holds one reference to each. A file is found by its resolved
 * full path: addImage looks it up, decodes it on a miss and has keep create, initialize and store
 * the texture. The reference a texture is created with is the cache's own, released by the remove
 * methods and the destructor. A file that cannot be loaded is logged once per name and gives null
 * on each call.
 */
#include "renderer/CCTextureCache.h"

#include <cstdio>

#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& name) const {
    // A name that is already a key is used as it stands; otherwise it is resolved to a full path.
    if (_textures.count(name)) return name;
    return FileUtils::getInstance()->fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& filepath) {
    if (filepath.empty()) return nullptr;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filepath);
    // An unresolved name is still looked up as given, so an image cached under that literal key is
    // found.
    auto it = _textures.find(fullPath.empty() ? filepath : fullPath);
    if (it != _textures.end()) return it->second;

    Image image;
    if (fullPath.empty() || !image.initWithImageFile(fullPath)) {
        // insert reports true only the first time, so each failing name is logged once.
        if (_reportedFailures.insert(filepath).second) {
            CCLOGERROR("TextureCache: cannot load image \"%s\": %s", filepath.c_str(),
                       fullPath.empty() ? "no such file in the resources" : image.getError().c_str());
        }
        return nullptr;
    }
    return keep(fullPath, [&image](Texture2D* texture) { return texture->initByTakingImage(&image); });
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    return keep(key, [image](Texture2D* texture) { return texture->initWithImage(image); });
}

Texture2D* TextureCache::keep(const std::string& key, const std::function<bool(Texture2D*)>& init) {
    auto* texture = new (std::nothrow) Texture2D();
    // A failed init deletes the texture outright, since the cache never took it.
    if (!texture || !init(texture)) {
        delete texture;
        return nullptr;
    }
    // The texture's path becomes its cache key.
    texture->setPath(key);
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    // Tries the exact key first, then the file name resolved to a full path.
    if (it == _textures.end()) it = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    return it == _textures.end() ? nullptr : it->second;
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    // A linear scan, since the map is keyed by name.
    for (const auto& [key, cached] : _textures) {
        if (cached == texture) return key;
    }
    return "";
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            _textures.erase(it);
            // The loop returns at once, since the iterator is no longer valid after erase.
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(keyFor(key));
    if (it == _textures.end()) return;
    Texture2D* texture = it->second;
    // Erased before release, which may destroy the texture.
    _textures.erase(it);
    texture->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of one means only the cache's reference is left.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : _textures)
        texture->release();
    _textures.clear();
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    size_t totalBytes = 0;
    for (const auto& [key, texture] : _textures) {
        const size_t bytes = size_t(texture->getPixelsWide()) * texture->getPixelsHigh() * 4;
        totalBytes += bytes;
        char line[64];
        std::snprintf(line, sizeof(line), " rc=%u %dx%d %zu KB\n", texture->getReferenceCount(),
                      texture->getPixelsWide(), texture->getPixelsHigh(), bytes / 1024);
        info += "\"" + key + "\"" + line;
    }
    char total[96];
    std::snprintf(total, sizeof(total), "TextureCache: %zu textures, %zu KB\n", _textures.size(),
                  totalBytes / 1024);
    return info + total;
}

NS_CC_END
