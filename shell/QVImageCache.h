#pragma once

#include <map>
#include <mutex>
#include <string>

#include "cocos2d.h"

// A small cache of decoded images by name (from the game's resources) or by file path. Safe from
// any thread: the shared instance is made under a lock and every access to the images holds the
// cache's lock. Images are handed out autoreleased into the calling thread's pool, so a thread other
// than the main one keeps them until its own pool closes (or it ends). A memory warning empties the
// cache; the instance lives for the whole run.
class QVImageCache {
public:
    static QVImageCache* sharedImageCache();
    // Lets go of every cached image; the next request starts from an empty cache.
    static void purgeSharedImageCache();
    // The screen's points-to-pixels scale; above 1 a missing image is looked for as "@2x".
    static void setScreenScale(float scale);

    // Autoreleased; null when there is no such image.
    cocos2d::Image* imageNamed(const std::string& name, bool cache);
    // As imageNamed, but the "@2x" file is tried whenever the plain one is missing.
    cocos2d::Image* imageNamed2x(const std::string& name, bool cache);
    cocos2d::Image* imageWithFilePath(const std::string& path, bool cache);
    cocos2d::Image* imageWithFilePath2x(const std::string& path, bool cache);

    void addImage(cocos2d::Image* image, const std::string& key);
    cocos2d::Image* imageForKey(const std::string& key);
    // Drops every image nothing but the cache holds.
    void removeUnusedImages();
    void removeImageForKey(const std::string& key);
    void removeAllImages();
    // Drops every key under which the image is stored.
    void removeImage(cocos2d::Image* image);

    size_t count();

private:
    QVImageCache() = default;
    cocos2d::Image* named(const std::string& name, bool cache, bool always2x);
    cocos2d::Image* fromPath(const std::string& path, bool cache);
    cocos2d::Image* load(const std::string& path, const std::string& key, bool cache);

    std::map<std::string, cocos2d::Image*> _images;
    std::mutex _dictLock;
};
