#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "base/CCRef.h"

NS_CC_BEGIN

#define CC_INVALID_INDEX (-1)

// The engine's old retaining array of Ref objects.
class __Array : public Ref, public Clonable {
public:
    static __Array* create();
    // The objects up to a terminating nullptr.
    static __Array* create(Ref* object, ...) CC_REQUIRES_NULL_TERMINATION;
    static __Array* createWithObject(Ref* object);
    static __Array* createWithCapacity(ssize_t capacity);
    static __Array* createWithArray(__Array* otherArray);
    // A property-list array; every element becomes a __String (nested containers empty ones).
    static __Array* createWithContentsOfFile(const std::string& fileName);

    __Array() = default;
    ~__Array() override;

    bool init();
    bool initWithObject(Ref* object);
    bool initWithCapacity(ssize_t capacity);
    bool initWithArray(__Array* otherArray);

    ssize_t count() const { return static_cast<ssize_t>(_data.size()); }
    ssize_t capacity() const { return static_cast<ssize_t>(_data.capacity()); }
    ssize_t getIndexOfObject(Ref* object) const;
    // Null when the index is out of range.
    Ref* getObjectAtIndex(ssize_t index) const;
    Ref* getLastObject() const { return _data.empty() ? nullptr : _data.back(); }
    Ref* getRandomObject() const;
    bool containsObject(Ref* object) const { return getIndexOfObject(object) != CC_INVALID_INDEX; }
    // Same objects in the same order.
    bool isEqualToArray(__Array* otherArray) const;

    Ref* objectAtIndex(ssize_t index) const { return getObjectAtIndex(index); }
    Ref* lastObject() const { return getLastObject(); }
    Ref* randomObject() const { return getRandomObject(); }

    void addObject(Ref* object);
    void addObjectsFromArray(__Array* otherArray);
    void insertObject(Ref* object, ssize_t index);
    void setObject(Ref* object, ssize_t index);

    // releaseObj false hands the array's reference to the caller.
    void removeLastObject(bool releaseObj = true);
    // Removes the first occurrence.
    void removeObject(Ref* object, bool releaseObj = true);
    void removeObjectAtIndex(ssize_t index, bool releaseObj = true);
    void removeObjectsInArray(__Array* otherArray);
    void removeAllObjects();
    // Removal that moves the last object into the freed slot.
    void fastRemoveObject(Ref* object);
    void fastRemoveObjectAtIndex(ssize_t index);

    void exchangeObject(Ref* object1, Ref* object2);
    void exchangeObjectAtIndex(ssize_t index1, ssize_t index2);
    void swap(ssize_t index1, ssize_t index2) { exchangeObjectAtIndex(index1, index2); }
    void replaceObjectAtIndex(ssize_t index, Ref* object, bool releaseObject = true);
    void reverseObjects();
    void reduceMemoryFootprint() { _data.shrink_to_fit(); }

    // Elements that are Clonable are cloned; the others are shared.
    __Array* clone() const override;

    Ref** begin() { return _data.data(); }
    Ref** end() { return _data.data() + _data.size(); }
    Ref* const* begin() const { return _data.data(); }
    Ref* const* end() const { return _data.data() + _data.size(); }

private:
    bool validIndex(ssize_t index) const { return index >= 0 && index < count(); }

    std::vector<Ref*> _data;
};

// Visits every object in order; the array is re-read at each step, so removing the current object skips
// its successor (as in the engine) but never reads freed storage.
#define CCARRAY_FOREACH(__array__, __object__)                                                               \
    if (auto* ccArray_ = (__array__); ccArray_)                                                              \
        for (ssize_t ccIndex_ = 0; ccIndex_ < ccArray_->count() &&                                           \
                                   (((__object__) = ccArray_->getObjectAtIndex(ccIndex_)) != nullptr);       \
             ++ccIndex_)

#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                                       \
    if (auto* ccArray_ = (__array__); ccArray_)                                                              \
        for (ssize_t ccIndex_ = ccArray_->count() - 1;                                                       \
             ccIndex_ >= 0 && ccIndex_ < ccArray_->count() &&                                                \
             (((__object__) = ccArray_->getObjectAtIndex(ccIndex_)) != nullptr);                             \
             --ccIndex_)

NS_CC_END
