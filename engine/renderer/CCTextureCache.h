#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/CCRef.h"

NS_CC_BEGIN

class Image;
class Texture2D;

// Textures by key, the key of a file being its full path. The cache holds one reference to each.
// A file that cannot be loaded is reported once and gives null.
class TextureCache : public Ref {
public:
    TextureCache();
    ~TextureCache() override;

    // The cached texture of the file, loaded on first use.
    Texture2D* addImage(const std::string& filepath);
    // A texture of an image already decoded, cached under key (made from the image once).
    Texture2D* addImage(Image* image, const std::string& key);

    // By key, or by the file name that resolves to the key.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key a texture is cached under, "" when it is not cached.
    std::string getTextureFilePath(Texture2D* texture) const;
    // The table of cached textures by key; the game's purge walks a copy of it.
    const std::unordered_map<std::string, Texture2D*>& getTextures() const { return _textures; }

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();

    std::string getCachedTextureInfo() const;

private:
    std::string keyFor(const std::string& name) const;
    // A new texture made by init, cached under key; null when init fails.
    Texture2D* keep(const std::string& key, const std::function<bool(Texture2D*)>& init);

    std::unordered_map<std::string, Texture2D*> _textures;
    std::unordered_set<std::string> _reportedFailures;
};

NS_CC_END
