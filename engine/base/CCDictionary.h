#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/CCRef.h"

NS_CC_BEGIN

class __Array;
class __String;

// One entry of a __Dictionary: a string or an integer key and the retained object.
class DictElement {
public:
    ~DictElement();
    DictElement(const DictElement&) = delete;
    DictElement& operator=(const DictElement&) = delete;

    // "" for an integer-keyed element, 0 for a string-keyed one.
    const char* getStrKey() const;
    intptr_t getIntKey() const;
    Ref* getObject() const { return _object; }
    // The entry inserted after this one; used by CCDICT_FOREACH.
    DictElement* getNext() const { return _next; }

private:
    friend class __Dictionary;
    DictElement(const std::string& key, Ref* object);
    DictElement(intptr_t key, Ref* object);

    std::string _strKey;
    intptr_t _intKey = 0;
    Ref* _object;
    DictElement* _prev = nullptr;
    DictElement* _next = nullptr;
};

// Visits the entries in insertion order. The body may remove the current entry, but no other.
#define CCDICT_FOREACH(__dict__, __el__)                                                                     \
    for (cocos2d::DictElement* __el__##_ccNext =                                                             \
             ((__el__) = (__dict__) ? (__dict__)->_elements : nullptr) ? (__el__)->getNext() : nullptr;      \
         (__el__); (__el__) = __el__##_ccNext,                                                               \
                               __el__##_ccNext = __el__##_ccNext ? __el__##_ccNext->getNext() : nullptr)

// The engine's old dictionary: string or integer keys (one kind per dictionary), retained objects,
// iteration in insertion order, lookups by hash.
class __Dictionary : public Ref, public Clonable {
public:
    static __Dictionary* create();
    // A new dictionary holding the same objects (not copies).
    static __Dictionary* createWithDictionary(__Dictionary* srcDict);
    // A property-list file found through FileUtils. Nested dictionaries and arrays become __Dictionary
    // and __Array, every other value a __String. Null when the file is missing or malformed.
    static __Dictionary* createWithContentsOfFile(const char* fileName);

    __Dictionary() = default;
    ~__Dictionary() override;
    bool init() { return true; }

    unsigned int count() const { return static_cast<unsigned int>(_strIndex.size() + _intIndex.size()); }
    // The keys in insertion order, as __String or __Integer; null when the dictionary is empty.
    __Array* allKeys() const;
    // The keys whose object is exactly this one; null when the dictionary is empty.
    __Array* allKeysForObject(Ref* object) const;

    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(intptr_t key) const;
    // The __String under the key, or an empty __String when there is none.
    const __String* valueForKey(const std::string& key) const;
    const __String* valueForKey(intptr_t key) const;

    // Setting another object under an existing key removes that entry and appends the new one.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, intptr_t key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    // Keys are __String (or __Integer for an integer-keyed dictionary).
    void removeObjectsForKeys(__Array* keys);
    void removeObjectForElememt(DictElement* element);
    void removeAllObjects();

    Ref* randomObject() const;

    // Writes the dictionary as a property list, in its own order; false (old file intact) on failure.
    bool writeToFile(const char* fullPath) const;

    // Clonable objects are cloned; the others are shared.
    __Dictionary* clone() const override;

    // First entry in insertion order.
    DictElement* _elements = nullptr;

private:
    enum class DictType { Unknown, Str, Int };

    bool acceptsKeyType(DictType type);
    DictElement* findElement(const std::string& key) const;
    DictElement* findElement(intptr_t key) const;
    void append(std::unique_ptr<DictElement> element);
    std::unique_ptr<DictElement> detach(DictElement* element);

    DictType _dictType = DictType::Unknown;
    DictElement* _last = nullptr;
    std::unordered_map<std::string, std::unique_ptr<DictElement>> _strIndex;
    std::unordered_map<intptr_t, std::unique_ptr<DictElement>> _intIndex;
};

NS_CC_END
