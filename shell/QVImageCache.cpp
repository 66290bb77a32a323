/*
 * Keeps decoded cocos2d images in a map keyed by name or by path, behind one process-wide instance
 * that is created lazily under a lock. Named lookups add ".png" to names without a known
 * extension, check the map, then look in the resources for the plain file and, on a scaled screen
 * or when asked, for the "@2x" one. Every load goes through load, which autoreleases the image
 * and, when caching is asked for, lets addImage take the map's own reference. Each removal
 * releases exactly the one reference the map took, so images already handed out stay alive through
 * their autorelease.
 */
#include "shell/QVImageCache.h"

#include <atomic>
#include <cstring>

USING_NS_CC;

namespace {

std::mutex sharedLock;
QVImageCache* shared = nullptr;
// Atomic so that setScreenScale and named can run on different threads; it only decides whether
// the "@2x" fallback in named is tried.
std::atomic<float> screenScale = 1.0f;

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The double-size name: "@2x" before the extension, or at the end without a known one.
std::string doubleName(const std::string& key) {
    for (const char* extension : {".png", ".jpg", ".jpeg"}) {
        if (endsWith(key, extension))
            return key.substr(0, key.size() - std::strlen(extension)) + "@2x" + extension;
    }
    return key + "@2x";
}

std::string resourcePath(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    // An empty string means the file was not found, and callers test for that rather than for a
    // failed load.
    return files->isFileExist(name) ? files->fullPathForFilename(name) : "";
}

} // namespace

QVImageCache* QVImageCache::sharedImageCache() {
    std::lock_guard<std::mutex> lock(sharedLock);
    // Created once and never deleted, so the pointer handed out stays valid for the whole run.
    if (!shared) shared = new QVImageCache();
    return shared;
}

// The instance itself stays: another thread may be inside one of its calls. Emptying it lets go of
// every image as releasing it would, and callers keep the images they were handed.
void QVImageCache::purgeSharedImageCache() {
    sharedImageCache()->removeAllImages();
}

void QVImageCache::setScreenScale(float scale) {
    screenScale = scale;
}

Image* QVImageCache::imageNamed(const std::string& name, bool cache) {
    return named(name, cache, false);
}

Image* QVImageCache::imageNamed2x(const std::string& name, bool cache) {
    return named(name, cache, true);
}

Image* QVImageCache::named(const std::string& name, bool cache, bool always2x) {
    if (name.empty()) return nullptr;
    // Example: "menu" is looked up as "menu.png", while "bg.jpg" is kept as it is; the cache key
    // is this normalized name, not the file's full path.
    const bool known = endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".jpeg");
    const std::string key = known ? name : name + ".png";
    if (Image* cached = imageForKey(key)) return cached;
    std::string path = resourcePath(key);
    if (path.empty() && (always2x || screenScale > 1.0f)) path = resourcePath(doubleName(key));
    return path.empty() ? nullptr : load(path, key, cache);
}

Image* QVImageCache::imageWithFilePath(const std::string& path, bool cache) {
    return fromPath(path, cache);
}

Image* QVImageCache::imageWithFilePath2x(const std::string& path, bool cache) {
    return fromPath(path, cache);
}

Image* QVImageCache::fromPath(const std::string& path, bool cache) {
    if (path.empty()) return nullptr;
    // By path, the key is the path itself, so the same file reached once by name and once by path
    // is cached twice.
    if (Image* cached = imageForKey(path)) return cached;
    return load(path, path, cache);
}

Image* QVImageCache::load(const std::string& path, const std::string& key, bool cache) {
    // nothrow so that a failed allocation takes the same null return as a file that cannot be
    // decoded.
    auto* image = new (std::nothrow) Image();
    if (!image || !image->initWithImageFile(path)) {
        delete image;
        return nullptr;
    }
    // The autorelease gives the caller a reference that lasts until the current pool drains;
    // addImage adds the cache's own reference on top of it.
    image->autorelease();
    if (cache) addImage(image, key);
    return image;
}

void QVImageCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return;
    std::lock_guard<std::mutex> lock(_dictLock);
    // Retained before the emplace so that, when the key already holds this same image, releasing
    // the old entry cannot free it.
    image->retain();
    auto [it, added] = _images.emplace(key, image);
    if (!added) {
        it->second->release();
        it->second = image;
    }
}

// The caller's own reference is taken under the lock, so a purge right after cannot free the image
// while the caller still uses it.
Image* QVImageCache::imageForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_dictLock);
    auto it = _images.find(key);
    if (it == _images.end()) return nullptr;
    it->second->retain();
    it->second->autorelease();
    return it->second;
}

void QVImageCache::removeUnusedImages() {
    std::lock_guard<std::mutex> lock(_dictLock);
    for (auto it = _images.begin(); it != _images.end();) {
        // A count of 1 means only the map holds the image; images handed out and still sitting in
        // an autorelease pool count higher and stay.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _images.erase(it);
        } else {
            ++it;
        }
    }
}

void QVImageCache::removeImageForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_dictLock);
    auto it = _images.find(key);
    if (it == _images.end()) return;
    it->second->release();
    _images.erase(it);
}

void QVImageCache::removeAllImages() {
    std::lock_guard<std::mutex> lock(_dictLock);
    // Each entry holds one reference, so there is one release per entry; an image stored under two
    // keys is released twice.
    for (auto& [key, image] : _images)
        image->release();
    _images.clear();
}

void QVImageCache::removeImage(Image* image) {
    std::lock_guard<std::mutex> lock(_dictLock);
    for (auto it = _images.begin(); it != _images.end();) {
        if (it->second == image) {
            it->second->release();
            it = _images.erase(it);
        } else {
            ++it;
        }
    }
}

size_t QVImageCache::count() {
    std::lock_guard<std::mutex> lock(_dictLock);
    return _images.size();
}
