/*
 * Checks the cocos2d __Dictionary: iteration order, reference ownership, integer and string keys,
 * lookups, removal during iteration, and shallow versus deep copies. Keys are compared in the
 * order CCDICT_FOREACH visits them and in the order allKeys returns them, and both must follow
 * insertion. Ownership is tracked with TrackedRef's alive counter after draining the autorelease
 * pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "tracked_ref.h"

USING_NS_CC;

namespace {

std::vector<std::string> keysInOrder(__Dictionary* dict) {
    std::vector<std::string> keys;
    DictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) {
        // getStrKey only fits dictionaries keyed by strings.
        keys.push_back(element->getStrKey());
    }
    return keys;
}

std::vector<std::string> allKeysAsStrings(__Dictionary* dict) {
    std::vector<std::string> keys;
    Ref* key = nullptr;
    CCARRAY_FOREACH(dict->allKeys(), key) {
        // allKeys wraps each string key in a __String.
        keys.push_back(static_cast<__String*>(key)->getCString());
    }
    return keys;
}

using Keys = std::vector<std::string>;

} // namespace

TEST(Dictionary, IteratesInInsertionOrderAndMovesReplacedKeysToTheEnd) {
    auto* dict = __Dictionary::create();
    auto* a = __String::create("a");
    for (const char* key : {"9_9", "0_0", "5_3", "1_1"})
        dict->setObject(a, key);
    EXPECT_EQ(keysInOrder(dict), (Keys{"9_9", "0_0", "5_3", "1_1"}));

    dict->setObject(a, "0_0"); // same object: stays where it is
    EXPECT_EQ(keysInOrder(dict), (Keys{"9_9", "0_0", "5_3", "1_1"}));

    auto* b = __String::create("b");
    dict->setObject(b, "0_0"); // another object: removed and appended
    EXPECT_EQ(keysInOrder(dict), (Keys{"9_9", "5_3", "1_1", "0_0"}));
    EXPECT_EQ(allKeysAsStrings(dict), (Keys{"9_9", "5_3", "1_1", "0_0"}));
    EXPECT_EQ(dict->objectForKey("0_0"), b);
    EXPECT_EQ(dict->count(), 4u);

    // Removing a key and adding it back places it last.
    dict->removeObjectForKey("9_9");
    dict->setObject(a, "9_9");
    EXPECT_EQ(keysInOrder(dict), (Keys{"5_3", "1_1", "0_0", "9_9"}));
}

TEST(Dictionary, RetainsItsObjectsAndReleasesThemOnEveryRemovalPath) {
    {
        // Made with new, so its lifetime ends only at the explicit release.
        auto* dict = new __Dictionary();
        for (int i = 0; i < 6; ++i)
            dict->setObject(TrackedRef::create(), std::string(1, 'k').append(std::to_string(i)));
        drainAutoreleasePool();
        ASSERT_EQ(TrackedRef::alive, 6);

        // Removing k0 leaves five alive; replacing k1 frees its old object and adds one, still
        // five.
        dict->removeObjectForKey("k0");
        dict->setObject(TrackedRef::create(), "k1"); // the replaced object goes
        auto* keys = __Array::create();
        keys->addObject(__String::create("k2"));
        keys->addObject(__String::create("missing"));
        // The missing key is ignored, so only k2's object goes: four alive.
        dict->removeObjectsForKeys(keys);
        drainAutoreleasePool();
        EXPECT_EQ(TrackedRef::alive, 4);
        EXPECT_EQ(dict->count(), 4u);

        // After the drain the dictionary held the only references, so clearing frees them at once.
        dict->removeAllObjects();
        EXPECT_EQ(TrackedRef::alive, 0);
        dict->setObject(TrackedRef::create(), "k");
        drainAutoreleasePool();
        dict->release();
    }
    EXPECT_EQ(TrackedRef::alive, 0);
}

TEST(Dictionary, IntegerKeysAndOneKeyTypePerDictionary) {
    auto* dict = __Dictionary::create();
    auto* one = __String::create("one");
    auto* two = __String::create("two");
    // The first setObject fixes the key type to integers.
    dict->setObject(two, 2);
    dict->setObject(one, 1);
    dict->setObject(one, "text"); // refused: this dictionary has integer keys
    EXPECT_EQ(dict->count(), 2u);
    EXPECT_EQ(dict->objectForKey(1), one);
    EXPECT_EQ(dict->objectForKey("text"), nullptr);
    // valueForKey returns the stored __String.
    EXPECT_STREQ(dict->valueForKey(2)->getCString(), "two");

    std::vector<intptr_t> order;
    DictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) {
        order.push_back(element->getIntKey());
    }
    // Iteration follows insertion, 2 before 1.
    EXPECT_EQ(order, (std::vector<intptr_t>{2, 1}));
    auto* keys = dict->allKeys();
    ASSERT_EQ(keys->count(), 2);
    // For integer keys allKeys yields __Integer objects.
    EXPECT_EQ(static_cast<__Integer*>(keys->getObjectAtIndex(0))->getValue(), 2);

    auto* strings = __Dictionary::create();
    strings->setObject(one, "a");
    strings->setObject(one, 7); // refused the other way round
    EXPECT_EQ(strings->count(), 1u);
    EXPECT_EQ(strings->objectForKey(7), nullptr);
}

TEST(Dictionary, LookupsAndKeyQueries) {
    auto* dict = __Dictionary::create();
    // An empty dictionary returns nullptr instead of an empty array.
    EXPECT_EQ(dict->allKeys(), nullptr);
    EXPECT_EQ(dict->allKeysForObject(dict), nullptr);
    EXPECT_EQ(dict->randomObject(), nullptr);

    auto* shared = __Integer::create(5);
    dict->setObject(shared, "x");
    dict->setObject(__String::create("7"), "y");
    // The same object under two keys counts as two entries.
    dict->setObject(shared, "z");

    EXPECT_EQ(dict->objectForKey("missing"), nullptr);
    // valueForKey never returns nullptr: a missing key gives an empty string.
    const __String* missing = dict->valueForKey("missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->length(), 0);
    EXPECT_EQ(dict->valueForKey("x")->length(), 0); // not a __String
    EXPECT_EQ(dict->valueForKey("y")->intValue(), 7);

    Ref* key = nullptr;
    Keys keysOfShared;
    CCARRAY_FOREACH(dict->allKeysForObject(shared), key) {
        keysOfShared.push_back(static_cast<__String*>(key)->getCString());
    }
    // Keys for the shared object come back in insertion order.
    EXPECT_EQ(keysOfShared, (Keys{"x", "z"}));

    for (int i = 0; i < 20; ++i) {
        Ref* picked = dict->randomObject();
        // Only the two distinct values can be picked.
        EXPECT_TRUE(picked == shared || picked == dict->objectForKey("y"));
    }
}

TEST(Dictionary, ForeachMayRemoveTheCurrentElement) {
    auto* dict = __Dictionary::create();
    for (int i = 0; i < 5; ++i)
        dict->setObject(__Integer::create(i), std::to_string(i));
    std::vector<int> seen;
    DictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) {
        int value = static_cast<__Integer*>(element->getObject())->getValue();
        seen.push_back(value);
        // Removing the current element through the element itself must not stop the iteration: all
        // five values are seen, the even ones go, and 1 and 3 remain.
        if (value % 2 == 0) dict->removeObjectForElememt(element);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(keysInOrder(dict), (Keys{"1", "3"}));

    __Dictionary* none = nullptr;
    CCDICT_FOREACH(none, element) {
        FAIL() << "a null dictionary has no elements";
    }
}

TEST(Dictionary, CopiesShareOrCloneTheElements) {
    auto* inner = __Dictionary::create();
    inner->setObject(__String::create("deep"), "s");
    auto* plain = TrackedRef::create();
    auto* dict = __Dictionary::create();
    dict->setObject(__String::create("v"), "b");
    dict->setObject(inner, "a");
    dict->setObject(plain, "p");

    // The shallow copy keeps the order and holds the very same inner dictionary.
    auto* shallow = __Dictionary::createWithDictionary(dict);
    EXPECT_EQ(keysInOrder(shallow), (Keys{"b", "a", "p"}));
    EXPECT_EQ(shallow->objectForKey("a"), inner);

    // clone copies clonable values, recursing into the inner dictionary and its string, and shares
    // the plain TrackedRef.
    auto* deep = dict->clone();
    EXPECT_EQ(keysInOrder(deep), (Keys{"b", "a", "p"}));
    auto* innerCopy = dynamic_cast<__Dictionary*>(deep->objectForKey("a"));
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_NE(innerCopy, inner);
    EXPECT_NE(innerCopy->objectForKey("s"), inner->objectForKey("s"));
    EXPECT_STREQ(innerCopy->valueForKey("s")->getCString(), "deep");
    EXPECT_EQ(deep->objectForKey("p"), plain); // not clonable: shared
    // Every object here is autoreleased, so draining must free the tracked one although three
    // dictionaries referenced it.
    drainAutoreleasePool();
    EXPECT_EQ(TrackedRef::alive, 0);
}
