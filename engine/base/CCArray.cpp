/*
 * A reference-counted array of Ref pointers kept in a std::vector. Every object added is retained,
 * and removals release it unless the caller asks otherwise. The create functions build through
 * createWith, which autoreleases a successful array. Index checks assert in debug builds and fall
 * back to doing nothing, or returning null, otherwise.
 */
#include "base/CCArray.h"

#include <algorithm>
#include <cstdarg>

#include "base/CCString.h"
#include "base/ccMacros.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {
// The engine's default capacity for an array created without one.
constexpr ssize_t kDefaultCapacity = 7;

// Allocates without throwing. An array whose init fails is deleted and null returned; a successful
// one is autoreleased, so the caller must retain it to keep it.
template <class Init> __Array* createWith(Init&& init) {
    auto* ret = new (std::nothrow) __Array();
    if (ret && init(ret)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}
} // namespace

__Array::~__Array() {
    removeAllObjects();
}

__Array* __Array::create() {
    return createWith([](__Array* a) { return a->init(); });
}

__Array* __Array::create(Ref* object, ...) {
    __Array* ret = create();
    // A null first argument yields an empty array.
    if (!ret || !object) return ret;
    ret->addObject(object);
    va_list args;
    va_start(args, object);
    // The list ends at the first null pointer, so the caller must end the arguments with one.
    for (Ref* next = va_arg(args, Ref*); next; next = va_arg(args, Ref*))
        ret->addObject(next);
    va_end(args);
    return ret;
}

__Array* __Array::createWithObject(Ref* object) {
    return createWith([object](__Array* a) { return a->initWithObject(object); });
}

__Array* __Array::createWithCapacity(ssize_t capacity) {
    return createWith([capacity](__Array* a) { return a->initWithCapacity(capacity); });
}

__Array* __Array::createWithArray(__Array* otherArray) {
    return createWith([otherArray](__Array* a) { return a->initWithArray(otherArray); });
}

__Array* __Array::createWithContentsOfFile(const std::string& fileName) {
    ValueVector values = FileUtils::getInstance()->getValueVectorFromFile(fileName);
    __Array* ret = createWithCapacity(static_cast<ssize_t>(values.size()));
    for (const Value& value : values)
        ret->addObject(__String::create(value.asString()));
    return ret;
}

bool __Array::init() {
    return initWithCapacity(kDefaultCapacity);
}

bool __Array::initWithObject(Ref* object) {
    if (!object || !init()) return false;
    addObject(object);
    return true;
}

bool __Array::initWithCapacity(ssize_t capacity) {
    // A negative capacity fails; zero reserves the default of 7.
    if (capacity < 0) return false;
    _data.reserve(static_cast<size_t>(capacity > 0 ? capacity : kDefaultCapacity));
    return true;
}

bool __Array::initWithArray(__Array* otherArray) {
    if (!otherArray || !initWithCapacity(otherArray->count())) return false;
    addObjectsFromArray(otherArray);
    return true;
}

ssize_t __Array::getIndexOfObject(Ref* object) const {
    auto it = std::find(_data.begin(), _data.end(), object);
    return it == _data.end() ? CC_INVALID_INDEX : static_cast<ssize_t>(it - _data.begin());
}

Ref* __Array::getObjectAtIndex(ssize_t index) const {
    CCASSERT(validIndex(index), "index out of range");
    // Returns null for an out-of-range index when the assert is compiled out.
    return validIndex(index) ? _data[static_cast<size_t>(index)] : nullptr;
}

Ref* __Array::getRandomObject() const {
    if (_data.empty()) return nullptr;
    float r = CCRANDOM_0_1();
    // r may reach 1, which would index one past the end. With 4 objects, r 0.6 gives 2.4 and picks
    // index 2.
    if (r >= 1.0f) r = 0.0f;
    return _data[static_cast<size_t>(static_cast<float>(_data.size()) * r)];
}

bool __Array::isEqualToArray(__Array* otherArray) const {
    // Compares pointers in order, not the objects' contents.
    return otherArray && _data == otherArray->_data;
}

void __Array::addObject(Ref* object) {
    CCASSERT(object, "null object");
    if (!object) return;
    object->retain();
    _data.push_back(object);
}

void __Array::addObjectsFromArray(__Array* otherArray) {
    if (!otherArray) return;
    // A copy, so that adding an array to itself doubles it.
    const std::vector<Ref*> others = otherArray->_data;
    _data.reserve(_data.size() + others.size());
    for (Ref* obj : others)
        addObject(obj);
}

void __Array::insertObject(Ref* object, ssize_t index) {
    CCASSERT(object && index >= 0 && index <= count(), "invalid insert");
    // index may equal count(), which appends.
    if (!object || index < 0 || index > count()) return;
    object->retain();
    _data.insert(_data.begin() + index, object);
}

void __Array::setObject(Ref* object, ssize_t index) {
    replaceObjectAtIndex(index, object);
}

void __Array::removeLastObject(bool releaseObj) {
    CCASSERT(!_data.empty(), "no objects added");
    if (!_data.empty()) removeObjectAtIndex(count() - 1, releaseObj);
}

void __Array::removeObject(Ref* object, bool releaseObj) {
    ssize_t index = getIndexOfObject(object);
    if (index != CC_INVALID_INDEX) removeObjectAtIndex(index, releaseObj);
}

void __Array::removeObjectAtIndex(ssize_t index, bool releaseObj) {
    CCASSERT(validIndex(index), "index out of range");
    if (!validIndex(index)) return;
    Ref* removed = _data[static_cast<size_t>(index)];
    _data.erase(_data.begin() + index);
    // With releaseObj false, the array's retain passes to the caller.
    if (releaseObj) removed->release();
}

void __Array::removeObjectsInArray(__Array* otherArray) {
    if (!otherArray) return;
    // Copied so that removing an array from itself works; each entry removes the first match it
    // finds.
    const std::vector<Ref*> others = otherArray->_data;
    for (Ref* obj : others)
        removeObject(obj);
}

void __Array::removeAllObjects() {
    // Empty first: a released object's destructor may look at this array.
    std::vector<Ref*> old;
    old.swap(_data);
    // Keeps the old capacity for later additions.
    _data.reserve(old.capacity());
    for (Ref* obj : old)
        obj->release();
}

void __Array::fastRemoveObject(Ref* object) {
    ssize_t index = getIndexOfObject(object);
    if (index != CC_INVALID_INDEX) fastRemoveObjectAtIndex(index);
}

void __Array::fastRemoveObjectAtIndex(ssize_t index) {
    CCASSERT(validIndex(index), "index out of range");
    if (!validIndex(index)) return;
    Ref* removed = _data[static_cast<size_t>(index)];
    // The last object fills the gap, so order is lost: removing index 1 from [a,b,c,d] leaves
    // [a,d,c]. This always releases.
    _data[static_cast<size_t>(index)] = _data.back();
    _data.pop_back();
    removed->release();
}

void __Array::exchangeObject(Ref* object1, Ref* object2) {
    ssize_t index1 = getIndexOfObject(object1);
    ssize_t index2 = getIndexOfObject(object2);
    // Swaps the first occurrences of both; nothing happens if either object is absent.
    if (index1 != CC_INVALID_INDEX && index2 != CC_INVALID_INDEX) exchangeObjectAtIndex(index1, index2);
}

void __Array::exchangeObjectAtIndex(ssize_t index1, ssize_t index2) {
    CCASSERT(validIndex(index1) && validIndex(index2), "index out of range");
    if (validIndex(index1) && validIndex(index2))
        std::swap(_data[static_cast<size_t>(index1)], _data[static_cast<size_t>(index2)]);
}

void __Array::replaceObjectAtIndex(ssize_t index, Ref* object, bool releaseObject) {
    CCASSERT(object && validIndex(index), "invalid replace");
    if (!object || !validIndex(index)) return;
    // Retaining before releasing keeps an object that replaces itself from being freed.
    object->retain();
    Ref* old = _data[static_cast<size_t>(index)];
    _data[static_cast<size_t>(index)] = object;
    if (releaseObject) old->release();
}

void __Array::reverseObjects() {
    std::reverse(_data.begin(), _data.end());
}

__Array* __Array::clone() const {
    // Capacity at least 1, since 0 would reserve the default of 7.
    __Array* ret = createWithCapacity(count() > 0 ? count() : 1);
    for (Ref* obj : _data) {
        auto* clonable = dynamic_cast<Clonable*>(obj);
        Ref* copy = clonable ? dynamic_cast<Ref*>(clonable->clone()) : nullptr;
        // Clonable objects are copied; others are shared and retained again.
        ret->addObject(copy ? copy : obj);
    }
    return ret;
}

NS_CC_END
