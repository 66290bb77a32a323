/*
 * Exercises the cocos2d __Array container: editing, lookup, creation, the foreach macros and
 * reference ownership. Editing cases each start from a fresh array of __Integer values 0 to 4
 * built by numbers and are compared as text through contents. Ownership is checked with
 * TrackedRef, whose alive counter must return to zero once the array and everything it held are
 * released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "tracked_ref.h"

USING_NS_CC;

namespace {

// The array's integers in order, e.g. "0 1 2".
std::string contents(__Array* array) {
    std::string out;
    Ref* obj = nullptr;
    CCARRAY_FOREACH(array, obj) {
        if (!out.empty()) out += ' ';
        // Every element must be an __Integer; the static cast does not check.
        out += std::to_string(static_cast<__Integer*>(obj)->getValue());
    }
    return out;
}

__Array* numbers(int n) {
    // The array and its integers are autoreleased, so callers need not free them.
    auto* array = __Array::create();
    for (int i = 0; i < n; ++i)
        array->addObject(__Integer::create(i));
    return array;
}

} // namespace

TEST(Array, EditingOperations) {
    struct Case {
        const char* name;
        void (*edit)(__Array*);
        const char* expected;
    };
    // fastRemoveObject fills the gap with the last element instead of shifting, hence "0 4 2 3";
    // adding the array to itself appends the five elements it held, doubling it.
    const Case cases[] = {
        {"insert", [](__Array* a) { a->insertObject(__Integer::create(9), 1); }, "0 9 1 2 3 4"},
        {"removeObject", [](__Array* a) { a->removeObject(a->getObjectAtIndex(2)); }, "0 1 3 4"},
        {"removeObjectAtIndex", [](__Array* a) { a->removeObjectAtIndex(0); }, "1 2 3 4"},
        {"removeLastObject", [](__Array* a) { a->removeLastObject(); }, "0 1 2 3"},
        {"fastRemoveObject", [](__Array* a) { a->fastRemoveObject(a->getObjectAtIndex(1)); }, "0 4 2 3"},
        {"exchangeObject", [](__Array* a) { a->exchangeObject(a->getObjectAtIndex(0), a->getLastObject()); },
         "4 1 2 3 0"},
        {"exchangeObjectAtIndex", [](__Array* a) { a->exchangeObjectAtIndex(1, 3); }, "0 3 2 1 4"},
        {"replaceObjectAtIndex", [](__Array* a) { a->replaceObjectAtIndex(2, __Integer::create(7)); },
         "0 1 7 3 4"},
        {"reverseObjects", [](__Array* a) { a->reverseObjects(); }, "4 3 2 1 0"},
        {"addObjectsFromArray self", [](__Array* a) { a->addObjectsFromArray(a); }, "0 1 2 3 4 0 1 2 3 4"},
        {"removeAllObjects", [](__Array* a) { a->removeAllObjects(); }, ""},
    };
    for (const auto& c : cases) {
        auto* array = numbers(5);
        c.edit(array);
        EXPECT_EQ(contents(array), c.expected) << c.name;
    }
}

TEST(Array, QueriesAndCreation) {
    auto* array = numbers(3);
    Ref* second = array->getObjectAtIndex(1);
    EXPECT_EQ(array->count(), 3);
    EXPECT_GE(array->capacity(), 3);
    EXPECT_EQ(array->getIndexOfObject(second), 1);
    // The array is not its own element, so the lookup gives CC_INVALID_INDEX.
    EXPECT_EQ(array->getIndexOfObject(array), CC_INVALID_INDEX);
    EXPECT_TRUE(array->containsObject(second));
    EXPECT_EQ(array->objectAtIndex(1), second);
    EXPECT_EQ(array->lastObject(), array->getObjectAtIndex(2));
    // Every random pick must be one of the array's elements.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(array->containsObject(array->getRandomObject()));

    auto* copy = __Array::createWithArray(array);
    EXPECT_TRUE(copy->isEqualToArray(array));
    copy->removeLastObject();
    EXPECT_FALSE(copy->isEqualToArray(array));
    EXPECT_FALSE(array->isEqualToArray(copy));

    // The variadic create stops at the nullptr terminator.
    EXPECT_EQ(contents(__Array::create(second, array->getLastObject(), nullptr)), "1 2");
    EXPECT_EQ(contents(__Array::createWithObject(second)), "1");
    auto* empty = __Array::createWithCapacity(20);
    EXPECT_EQ(empty->count(), 0);
    EXPECT_GE(empty->capacity(), 20);
    // An empty array answers nullptr for both the last and a random object rather than failing.
    EXPECT_EQ(empty->getLastObject(), nullptr);
    EXPECT_EQ(empty->getRandomObject(), nullptr);
}

TEST(Array, IterationForwardReverseAndRange) {
    auto* array = numbers(4);
    std::string reversed;
    Ref* obj = nullptr;
    CCARRAY_FOREACH_REVERSE(array, obj) {
        reversed += std::to_string(static_cast<__Integer*>(obj)->getValue());
    }
    EXPECT_EQ(reversed, "3210");

    int sum = 0;
    for (Ref* each : *array)
        sum += static_cast<__Integer*>(each)->getValue();
    EXPECT_EQ(sum, 6);

    __Array* none = nullptr;
    // A null array is allowed and simply runs no iterations.
    CCARRAY_FOREACH(none, obj) {
        FAIL() << "a null array has no objects";
    }
    CCARRAY_FOREACH_REVERSE(none, obj) {
        FAIL() << "a null array has no objects";
    }

    // Removing while iterating backwards is the engine's idiom for filtering.
    CCARRAY_FOREACH_REVERSE(array, obj) {
        // Going backwards, removing the current element only shifts elements already visited, so
        // none is skipped: 3 and 1 go, leaving 0 2.
        if (static_cast<__Integer*>(obj)->getValue() % 2) array->removeObject(obj);
    }
    EXPECT_EQ(contents(array), "0 2");
}

TEST(Array, RetainsItsObjectsAndCloneCopiesClonables) {
    {
        // Created with new rather than create, so only the release at the end frees it.
        auto* array = new __Array();
        array->init();
        for (int i = 0; i < 4; ++i)
            array->addObject(TrackedRef::create());
        array->addObject(__String::create("text"));
        // Draining drops the create references, leaving the array as sole owner of the four
        // tracked objects.
        drainAutoreleasePool();
        ASSERT_EQ(TrackedRef::alive, 4);

        Ref* kept = array->getObjectAtIndex(0);
        array->removeObjectAtIndex(0, false); // the caller now owns that reference
        EXPECT_EQ(TrackedRef::alive, 4);
        // Releasing the kept reference frees that object: three remain alive.
        kept->release();
        array->fastRemoveObjectAtIndex(0); // the text moves to the front
        array->replaceObjectAtIndex(1, TrackedRef::create());
        // The array was text, T, T; replacing index 1 frees that object and adds a new one, so
        // after the drain two tracked objects are alive.
        drainAutoreleasePool();
        EXPECT_EQ(TrackedRef::alive, 2);

        // clone copies elements that are clonable, such as __String, and shares the others.
        auto* copy = array->clone();
        EXPECT_EQ(copy->getObjectAtIndex(1), array->getObjectAtIndex(1)); // not clonable: shared
        auto* text = static_cast<__String*>(copy->getObjectAtIndex(0));
        EXPECT_NE(text, array->getObjectAtIndex(0));
        EXPECT_STREQ(text->getCString(), "text");
        // Draining frees the autoreleased clone so its hold on the shared object ends before the
        // array is released.
        drainAutoreleasePool();
        array->release();
    }
    EXPECT_EQ(TrackedRef::alive, 0);
}
