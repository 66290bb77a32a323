/*
 * Checks the reference counting of two removal records. A new EliminateRowsAndNumber has number 0,
 * no rows and is not by prop. Its setLastStar retains the new sprite and releases the one it
 * replaces; setting the same sprite twice adds only one reference. StarEliminateParam keeps the
 * score it is given.
 */
#include "game/board/board_fixture.h"

#include "quoveras/json/QVNumber.h"

USING_NS_CC;

namespace {

using RemovalRecords = BoardTest;

TEST_F(RemovalRecords, SettersRetainTheNewObjectAndReleaseTheOld) {
    auto* first = StarSprite::create(StarData::create());
    auto* second = StarSprite::create(StarData::create());
    first->retain();
    second->retain();
    const unsigned int firstCount = first->getReferenceCount();
    {
        auto* removal = EliminateRowsAndNumber::create();
        EXPECT_EQ(removal->getNumber(), 0);
        EXPECT_EQ(removal->getRows(), nullptr);
        EXPECT_FALSE(removal->isByProp());
        removal->setLastStar(first);
        removal->setLastStar(first);
        EXPECT_EQ(first->getReferenceCount(), firstCount + 1);
        removal->setLastStar(second);
        EXPECT_EQ(first->getReferenceCount(), firstCount);

        auto* param = StarEliminateParam::create();
        param->setStarSprite(second);
        param->setScore(25);
        EXPECT_EQ(param->getScore(), 25);
    }
    // Draining the pool frees both autoreleased records, so each sprite keeps only the test's own
    // retain.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(second->getReferenceCount(), 1u) << "both records let go of it";
    first->release();
    second->release();
}

} // namespace
