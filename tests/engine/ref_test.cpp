/*
 * Checks the engine's reference counting through Tracked::alive, a count every Tracked constructor
 * raises and every destructor lowers. It covers what draining an autorelease pool frees, that each
 * thread gets its own pools, and that Vector and RefPtr retain what they hold. Each test must
 * leave alive at 0, because all tests share that static count.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "cocos2d.h"

USING_NS_CC;

namespace {

// Counts destructions so tests can see exactly when the last reference goes.
struct Tracked : public Ref {
    static int alive;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    // The object's only reference is the current pool's, so it is destroyed at the next drain
    // unless something retains it first.
    static Tracked* create() {
        auto* t = new Tracked();
        t->autorelease();
        return t;
    }
};
int Tracked::alive = 0;

} // namespace

TEST(AutoreleasePool, DrainReleasesOnlyThePoolsReference) {
    Tracked* kept = Tracked::create();
    Tracked* dropped = Tracked::create();
    // kept now has two references: the pool's and this test's.
    kept->retain();
    ASSERT_EQ(Tracked::alive, 2);

    // A drain releases each pooled object once, so dropped falls to 0 and dies while kept falls to
    // 1.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    (void)dropped;
    kept->release();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(AutoreleasePool, ObjectAutoreleasedDuringDrainSurvivesUntilNextDrain) {
    struct Spawner : public Ref {
        ~Spawner() override { Tracked::create(); }
    };
    (new Spawner())->autorelease();
    auto* pool = PoolManager::getInstance()->getCurrentPool();
    // Destroying the Spawner autoreleases a new Tracked in the middle of this drain; that object
    // must survive this drain and die in the next.
    pool->clear();
    EXPECT_EQ(Tracked::alive, 1);
    pool->clear();
    EXPECT_EQ(Tracked::alive, 0);
}

// A worker's autoreleased objects go to its own pools, never to the one the main thread drains: an
// inner pool lets go at its end, the thread's base pool when the thread ends. Counts shared by
// threads stay exact.
TEST(AutoreleasePool, EachThreadHasItsOwnPools) {
    // Never autoreleased: its one reference comes from new and is released at the end of the test.
    Tracked* shared = new Tracked();
    int aliveInsidePool = -1;
    int aliveBeforeThreadEnd = -1;
    std::thread worker([&] {
        {
            AutoreleasePool pool;
            Tracked::create();
            // 2 is shared plus the object in the inner pool.
            aliveInsidePool = Tracked::alive;
        }
        Tracked::create();
        // The inner pool's object is gone, so 2 is shared plus the object now in the thread's base
        // pool.
        aliveBeforeThreadEnd = Tracked::alive;
    });
    worker.join();
    EXPECT_EQ(aliveInsidePool, 2);
    EXPECT_EQ(aliveBeforeThreadEnd, 2);
    EXPECT_EQ(Tracked::alive, 1) << "the worker's objects are gone with it";

    std::vector<std::thread> sharers;
    for (int t = 0; t < 4; ++t) {
        sharers.emplace_back([shared] {
            for (int i = 0; i < 10000; ++i) {
                shared->retain();
                shared->release();
            }
        });
    }
    for (std::thread& sharer : sharers)
        sharer.join();
    // Four threads each make 10000 paired retain and release calls, and the count must end where
    // it began.
    EXPECT_EQ(shared->getReferenceCount(), 1u);
    shared->release();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Vector, RetainsWhileHeldAndReleasesOnEveryRemovalPath) {
    {
        Vector<Tracked*> v;
        for (int i = 0; i < 4; ++i)
            v.pushBack(Tracked::create());
        PoolManager::getInstance()->getCurrentPool()->clear();
        ASSERT_EQ(Tracked::alive, 4);

        v.popBack();
        v.erase(0);
        EXPECT_EQ(Tracked::alive, 2);

        Vector<Tracked*> copy(v);
        v.clear();
        EXPECT_EQ(Tracked::alive, 2);
        copy.replace(0, Tracked::create());
        PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(Tracked::alive, 2);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(RefPtr, HoldsOneReferenceOfItsOwnAcrossEveryChange) {
    Tracked* first = Tracked::create();
    Tracked::create(); // held by the pool alone
    {
        RefPtr<Tracked> held(first);
        held = first;
        PoolManager::getInstance()->getCurrentPool()->clear();
        ASSERT_EQ(Tracked::alive, 1) << "the pool's reference of the unheld one went, the held one stays";
        EXPECT_EQ(first->getReferenceCount(), 1u);

        RefPtr<Tracked> copy(held);
        RefPtr<Tracked> moved(std::move(copy));
        EXPECT_EQ(copy.get(), nullptr);
        EXPECT_EQ(first->getReferenceCount(), 2u);

        held = nullptr;
        EXPECT_EQ(Tracked::alive, 1);
        moved = Tracked::create();
        EXPECT_EQ(Tracked::alive, 1) << "replacing released the old object";
        PoolManager::getInstance()->getCurrentPool()->clear();
        EXPECT_EQ(moved->getReferenceCount(), 1u);
    }
    EXPECT_EQ(Tracked::alive, 0);
}
