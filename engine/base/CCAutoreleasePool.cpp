#include "base/CCAutoreleasePool.h"

#include <unistd.h>

#include <algorithm>

NS_CC_BEGIN

AutoreleasePool::AutoreleasePool() : AutoreleasePool("") {}

AutoreleasePool::AutoreleasePool(const std::string& name) : _name(name) {
    _managedObjects.reserve(150);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object) { _managedObjects.push_back(object); }

void AutoreleasePool::clear() {
    _isClearing = true;
    // Releasing may autorelease new objects into this pool: swap first so they survive to the next drain.
    std::vector<Ref*> releasing;
    releasing.swap(_managedObjects);
    for (Ref* obj : releasing) obj->release();
    _isClearing = false;
}

bool AutoreleasePool::contains(Ref* object) const {
    return std::find(_managedObjects.begin(), _managedObjects.end(), object) != _managedObjects.end();
}

namespace {

bool isMainThread() {
    return gettid() == getpid();
}

// Every thread has its own stack of pools, so a worker never touches the one the main thread drains.
// A worker's pools drain when the thread ends; the main thread's as before, by the director.
struct ThreadPoolManager {
    PoolManager* manager = nullptr;
    ~ThreadPoolManager() {
        if (manager && !isMainThread()) PoolManager::destroyInstance();
    }
};

thread_local ThreadPoolManager t_poolManager;

} // namespace

PoolManager* PoolManager::getInstance() {
    if (!t_poolManager.manager) {
        t_poolManager.manager = new PoolManager();
        new AutoreleasePool("cocos2d autorelease pool");
    }
    return t_poolManager.manager;
}

void PoolManager::destroyInstance() {
    delete t_poolManager.manager;
    t_poolManager.manager = nullptr;
}

PoolManager::PoolManager() { _releasePoolStack.reserve(10); }

PoolManager::~PoolManager() {
    while (!_releasePoolStack.empty()) delete _releasePoolStack.back();
}

AutoreleasePool* PoolManager::getCurrentPool() const { return _releasePoolStack.back(); }

bool PoolManager::isObjectInPools(Ref* obj) const {
    return std::any_of(_releasePoolStack.begin(), _releasePoolStack.end(),
                       [obj](const AutoreleasePool* pool) { return pool->contains(obj); });
}

void PoolManager::push(AutoreleasePool* pool) { _releasePoolStack.push_back(pool); }

void PoolManager::pop() {
    CCASSERT(!_releasePoolStack.empty(), "pop from an empty pool stack");
    _releasePoolStack.pop_back();
}

NS_CC_END
