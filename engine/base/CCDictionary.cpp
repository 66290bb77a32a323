/*
 * Keeps a doubly linked list of DictElement in insertion order for iteration, while one hash map
 * per key kind owns each element by unique_ptr for lookups. append() links an element at the tail
 * and moves it into the map of the dictionary's key kind; detach() unlinks it and hands ownership
 * back, so the element's destructor, which releases its object, runs only when the caller drops
 * that pointer. The first key set fixes the kind, and keys of the other kind are refused from then
 * on.
 */
#include "base/CCDictionary.h"

#include <vector>

#include "base/CCArray.h"
#include "base/CCInteger.h"
#include "base/CCString.h"
#include "base/ccMacros.h"
#include "platform/CCPlist.h"

NS_CC_BEGIN

DictElement::DictElement(const std::string& key, Ref* object) : _strKey(key), _object(object) {
    // Each element holds one reference on its object until its destructor; setObject refuses a
    // null object before any element is built.
    _object->retain();
}

DictElement::DictElement(intptr_t key, Ref* object) : _intKey(key), _object(object) {
    _object->retain();
}

DictElement::~DictElement() {
    _object->release();
}

const char* DictElement::getStrKey() const {
    return _strKey.c_str();
}

intptr_t DictElement::getIntKey() const {
    return _intKey;
}

__Dictionary* __Dictionary::create() {
    auto* ret = new (std::nothrow) __Dictionary();
    if (ret) ret->autorelease();
    return ret;
}

__Dictionary* __Dictionary::createWithDictionary(__Dictionary* srcDict) {
    __Dictionary* ret = create();
    DictElement* element = nullptr;
    // A null source gives an empty dictionary, since CCDICT_FOREACH then starts from nullptr; the
    // first setObject fixes the copy's key kind to match the source.
    CCDICT_FOREACH(srcDict, element) {
        if (srcDict->_dictType == DictType::Int)
            ret->setObject(element->getObject(), element->getIntKey());
        else
            ret->setObject(element->getObject(), element->_strKey);
    }
    return ret;
}

__Dictionary* __Dictionary::createWithContentsOfFile(const char* fileName) {
    auto node = plist::load(fileName ? fileName : "");
    // Only a root dict is accepted; a property list whose root is an array or a plain value gives
    // null.
    if (!node || node->kind != plist::Node::Kind::Dict) return nullptr;
    Ref* dict = plist::toObject(*node);
    dict->autorelease();
    return static_cast<__Dictionary*>(dict);
}

bool __Dictionary::writeToFile(const char* fullPath) const {
    auto node = plist::fromObject(this);
    return fullPath && node && plist::save(*node, fullPath);
}

__Dictionary::~__Dictionary() {
    removeAllObjects();
}

__Array* __Dictionary::allKeys() const {
    return allKeysForObject(nullptr);
}

__Array* __Dictionary::allKeysForObject(Ref* object) const {
    if (count() == 0) return nullptr;
    __Array* keys = __Array::createWithCapacity(count());
    for (DictElement* e = _elements; e; e = e->_next) {
        // A null object matches every entry, which is how allKeys lists them all.
        if (object && e->_object != object) continue;
        if (_dictType == DictType::Int)
            keys->addObject(__Integer::create(static_cast<int>(e->_intKey)));
        else
            keys->addObject(__String::create(e->_strKey));
    }
    return keys;
}

DictElement* __Dictionary::findElement(const std::string& key) const {
    auto it = _strIndex.find(key);
    return it == _strIndex.end() ? nullptr : it->second.get();
}

DictElement* __Dictionary::findElement(intptr_t key) const {
    auto it = _intIndex.find(key);
    return it == _intIndex.end() ? nullptr : it->second.get();
}

Ref* __Dictionary::objectForKey(const std::string& key) const {
    DictElement* e = findElement(key);
    return e ? e->_object : nullptr;
}

Ref* __Dictionary::objectForKey(intptr_t key) const {
    DictElement* e = findElement(key);
    return e ? e->_object : nullptr;
}

const __String* __Dictionary::valueForKey(const std::string& key) const {
    const auto* str = dynamic_cast<__String*>(objectForKey(key));
    // The fallback is a fresh autoreleased empty string, also returned when the object under the
    // key is not a __String.
    return str ? str : __String::create("");
}

const __String* __Dictionary::valueForKey(intptr_t key) const {
    const auto* str = dynamic_cast<__String*>(objectForKey(key));
    return str ? str : __String::create("");
}

bool __Dictionary::acceptsKeyType(DictType type) {
    // Unknown becomes the requested kind on the first call; after that only that kind passes.
    if (_dictType == DictType::Unknown) _dictType = type;
    if (_dictType == type) return true;
    CCLOG("__Dictionary: refused a %s key in a dictionary of %s keys",
          type == DictType::Str ? "string" : "integer", type == DictType::Str ? "integer" : "string");
    return false;
}

void __Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object || key.empty()) {
        CCLOG("__Dictionary: refused a null object or an empty key");
        return;
    }
    if (!acceptsKeyType(DictType::Str)) return;
    DictElement* existing = findElement(key);
    // Setting the same object again does nothing, so the entry keeps its place in the order and no
    // extra retain happens.
    if (existing && existing->_object == object) return;
    // The old entry lives until the new one is in, so releasing its object sees a consistent dictionary.
    std::unique_ptr<DictElement> old = existing ? detach(existing) : nullptr;
    // The replaced key moves to the tail: with keys a, b, c, setting another object under b gives
    // the order a, c, b.
    append(std::unique_ptr<DictElement>(new DictElement(key, object)));
}

void __Dictionary::setObject(Ref* object, intptr_t key) {
    if (!object) {
        CCLOG("__Dictionary: refused a null object");
        return;
    }
    if (!acceptsKeyType(DictType::Int)) return;
    DictElement* existing = findElement(key);
    if (existing && existing->_object == object) return;
    std::unique_ptr<DictElement> old = existing ? detach(existing) : nullptr;
    append(std::unique_ptr<DictElement>(new DictElement(key, object)));
}

void __Dictionary::append(std::unique_ptr<DictElement> element) {
    // The raw pointer is taken before the unique_ptr is moved into the map below.
    DictElement* e = element.get();
    e->_prev = _last;
    e->_next = nullptr;
    if (_last)
        _last->_next = e;
    else
        _elements = e;
    _last = e;
    // The map is chosen by _dictType, which acceptsKeyType fixed before any append could run.
    if (_dictType == DictType::Int)
        _intIndex.emplace(e->_intKey, std::move(element));
    else
        _strIndex.emplace(e->_strKey, std::move(element));
}

std::unique_ptr<DictElement> __Dictionary::detach(DictElement* element) {
    (element->_prev ? element->_prev->_next : _elements) = element->_next;
    (element->_next ? element->_next->_prev : _last) = element->_prev;
    std::unique_ptr<DictElement> owned;
    if (_dictType == DictType::Int) {
        auto it = _intIndex.find(element->_intKey);
        // The element must belong to this dictionary, so find succeeds; ownership moves out before
        // the erase, so erasing does not destroy it.
        owned = std::move(it->second);
        _intIndex.erase(it);
    } else {
        auto it = _strIndex.find(element->_strKey);
        owned = std::move(it->second);
        _strIndex.erase(it);
    }
    return owned;
}

void __Dictionary::removeObjectForKey(const std::string& key) {
    // The returned pointer is dropped at once, destroying the element and releasing its object.
    if (DictElement* e = findElement(key)) detach(e);
}

void __Dictionary::removeObjectForKey(intptr_t key) {
    if (DictElement* e = findElement(key)) detach(e);
}

void __Dictionary::removeObjectsForKeys(__Array* keys) {
    if (!keys) return;
    for (Ref* key : *keys) {
        // Keys of any other class are skipped; a __String key against an integer dictionary finds
        // nothing, since the string map stays empty.
        if (auto* str = dynamic_cast<__String*>(key))
            removeObjectForKey(str->_string);
        else if (auto* integer = dynamic_cast<__Integer*>(key))
            removeObjectForKey(static_cast<intptr_t>(integer->getValue()));
    }
}

void __Dictionary::removeObjectForElememt(DictElement* element) {
    // The element must be found under its own key in this dictionary, so an element from another
    // dictionary, even with an equal key, is ignored.
    if (element && (findElement(element->_strKey) == element || findElement(element->_intKey) == element))
        detach(element);
}

void __Dictionary::removeAllObjects() {
    // Take everything out first, then release in insertion order.
    std::vector<std::unique_ptr<DictElement>> old;
    old.reserve(count());
    // Releases happen only when old is destroyed at return, after the list and maps are empty, so
    // a release that reaches back into this dictionary finds it empty.
    while (_elements)
        old.push_back(detach(_elements));
}

Ref* __Dictionary::randomObject() const {
    if (count() == 0) return nullptr;
    float r = CCRANDOM_0_1();
    // With 4 entries, r = 0.6 gives 2 steps and the third entry; r = 1.0 would give 4 steps and
    // run off the list, so it is folded to 0.
    if (r >= 1.0f) r = 0.0f;
    auto steps = static_cast<unsigned int>(static_cast<float>(count()) * r);
    DictElement* e = _elements;
    while (steps-- > 0)
        e = e->_next;
    return e->_object;
}

__Dictionary* __Dictionary::clone() const {
    __Dictionary* ret = create();
    for (DictElement* e = _elements; e; e = e->_next) {
        auto* clonable = dynamic_cast<Clonable*>(e->_object);
        // A null clone, or one that is not a Ref, falls back to sharing the original object.
        Ref* copy = clonable ? dynamic_cast<Ref*>(clonable->clone()) : nullptr;
        if (!copy) copy = e->_object;
        // setObject takes the new dictionary's own reference to each copy.
        if (_dictType == DictType::Int)
            ret->setObject(copy, e->_intKey);
        else
            ret->setObject(copy, e->_strKey);
    }
    return ret;
}

NS_CC_END
