/*
 * Keeps an unordered_map from keys to Ref pointers and holds one reference for each stored entry.
 * insert and copy construction retain, while erase, clear and destruction release. A move hands
 * the references over without changing any count.
 */
#pragma once

#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/CCRef.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

// Hash map from keys to Ref-derived pointers that retains what it holds.
template <class K, class V> class Map {
    // V must be a pointer type that converts to Ref*, because every entry is retained and released
    // through it.
    static_assert(std::is_convertible<V, Ref*>::value, "Map holds pointers to Ref subclasses");

    using RefMap = std::unordered_map<K, V>;

public:
    using iterator = typename RefMap::iterator;
    using const_iterator = typename RefMap::const_iterator;

    Map() = default;
    explicit Map(ssize_t capacity) { reserve(capacity); }
    // The copied pointers are now held by two maps, so each one gets one more reference.
    Map(const Map& other) : _data(other._data) { addRefForAllObjects(); }
    Map(Map&& other) noexcept : _data(std::move(other._data)) {}
    ~Map() { clear(); }

    Map& operator=(const Map& other) {
        if (this != &other) {
            // The copy retains the other map's objects before this map's old objects are released
            // by the move assignment.
            Map copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept {
        if (this != &other) {
            // This map's current objects are released first; then it takes over the other map's
            // references unchanged.
            clear();
            _data = std::move(other._data);
        }
        return *this;
    }

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cend() const { return _data.cend(); }

    void reserve(ssize_t capacity) { _data.reserve(static_cast<size_t>(capacity)); }
    ssize_t size() const { return static_cast<ssize_t>(_data.size()); }
    bool empty() const { return _data.empty(); }

    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_data.size());
        for (const auto& entry : _data)
            result.push_back(entry.first);
        return result;
    }
    // Matches by pointer equality. The keys come out in hash-map iteration order, and an absent
    // object gives an empty vector.
    std::vector<K> keys(V object) const {
        std::vector<K> result;
        for (const auto& entry : _data)
            if (entry.second == object) result.push_back(entry.first);
        return result;
    }

    // Null when the key is absent.
    V at(const K& key) const {
        auto it = _data.find(key);
        return it == _data.end() ? nullptr : it->second;
    }
    iterator find(const K& key) { return _data.find(key); }
    const_iterator find(const K& key) const { return _data.find(key); }

    // Replaces (and releases) any object already under the key.
    void insert(const K& key, V object) {
        CCASSERT(object != nullptr, "null object");
        if (!object) return;
        // Retaining before erase keeps the object alive when it is re-inserted under its own key.
        // For example, a count of 1 becomes 2 after retain, and the erase brings it back to 1
        // instead of 0.
        object->retain();
        erase(key);
        _data.emplace(key, object);
    }

    iterator erase(const_iterator position) {
        V object = position->second;
        // The entry leaves the map before release, so a destructor started by release never finds
        // it still stored.
        auto next = _data.erase(position);
        object->release();
        return next;
    }
    size_t erase(const K& key) {
        auto it = _data.find(key);
        if (it == _data.end()) return 0;
        erase(const_iterator(it));
        return 1;
    }
    void erase(const std::vector<K>& keys) {
        for (const K& key : keys)
            erase(key);
    }

    void clear() {
        RefMap old;
        // The map is emptied by the swap before any release runs, so a destructor that reaches
        // back into this map sees it empty rather than half-walked.
        old.swap(_data);
        for (auto& entry : old)
            entry.second->release();
    }

    V getRandomObject() const {
        if (_data.empty()) return nullptr;
        auto it = _data.begin();
        // The index is rand() modulo the size; with 3 entries it is 0, 1 or 2, counted from begin
        // in hash order.
        std::advance(it, std::rand() % static_cast<int>(_data.size()));
        return it->second;
    }

private:
    void addRefForAllObjects() {
        for (auto& entry : _data)
            entry.second->retain();
    }

    RefMap _data;
};

NS_CC_END
