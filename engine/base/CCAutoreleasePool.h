#pragma once

#include <string>
#include <vector>

#include "base/CCRef.h"

NS_CC_BEGIN

// Holds one reference to each object added; clear() releases them all.
class AutoreleasePool {
public:
    AutoreleasePool();
    explicit AutoreleasePool(const std::string& name);
    ~AutoreleasePool();

    void addObject(Ref* object);
    void clear();
    bool contains(Ref* object) const;
    bool isClearing() const { return _isClearing; }
    const std::string& getName() const { return _name; }

private:
    std::vector<Ref*> _managedObjects;
    std::string _name;
    bool _isClearing = false;
};

// Stack of pools, one per thread; the Director drains the main thread's bottom one at the end of
// every frame. Another thread's pools drain when it closes its own AutoreleasePool or ends.
class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(Ref* obj) const;

private:
    friend class AutoreleasePool;
    PoolManager();
    ~PoolManager();
    void push(AutoreleasePool* pool);
    void pop();

    std::vector<AutoreleasePool*> _releasePoolStack;
};

NS_CC_END
