/*
 * Tests the animation helper's two caches. Spine skeletons for effects 1 and 2 are loaded once and
 * then reused from the skeleton cache, while effects 3 and 4 load their files again on every
 * creation. Armatures are counted per id, so their data and texture pages stay until the last
 * unload. Ids with no effect give null, and unloading an id that was never loaded leaves the other
 * entries alone. The fixture destroys the armature data manager after each test, so the next test
 * starts with no armature data registered.
 */
#include "cocostudio/CocoStudio.h"
#include "game/animation/GameAnimationData.h"
#include "game/animation/GameAnimationHelper.h"
#include "game/board/board_fixture.h"
#include "spine/spine-cocos2dx.h"

USING_NS_CC;

namespace {

class AnimationHelper : public BoardTest {
protected:
    // Destroys the armature data singleton before the base tear-down ends the game, so armature
    // data from this test cannot carry over to the next.
    void TearDown() override {
        cocostudio::ArmatureDataManager::destroyInstance();
        BoardTest::TearDown();
    }
    static GameAnimationHelper* helper() { return GameAnimationHelper::getInstance(); }
    // Gives the skeleton data pointer a node draws from. Nodes built from one cached load share
    // this pointer, and separate loads give distinct pointers.
    static spSkeletonData* dataOf(spine::SkeletonAnimation* node) { return node->getSkeleton()->data; }
};

TEST_F(AnimationHelper, TheCoinAndTheCupShareOneLoadOfTheirSkeletons) {
    // Each cached effect is created twice. Both nodes must point at the cache entry's skeleton
    // data, and the entry, keyed by the effect id, must report that same id.
    for (int effect : {1, 2}) {
        spine::SkeletonAnimation* first = helper()->createSkeletonAnimation(effect);
        spine::SkeletonAnimation* second = helper()->createSkeletonAnimation(effect);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(dataOf(first), dataOf(second));
        auto* cached = static_cast<GameAnimationData*>(helper()->getSkeletonCache()->objectForKey(effect));
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(cached->getSkeletonData(), dataOf(first));
        EXPECT_EQ(cached->getId(), effect);
    }
}

TEST_F(AnimationHelper, TheOtherEffectsLoadTheirFilesEachTime) {
    spine::SkeletonAnimation* first = helper()->createSkeletonAnimation(3);
    spine::SkeletonAnimation* second = helper()->createSkeletonAnimation(3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Distinct data pointers show that the second creation loaded the files again, and nothing is
    // stored in the cache under id 3.
    EXPECT_NE(dataOf(first), dataOf(second));
    EXPECT_EQ(helper()->getSkeletonCache()->objectForKey(3), nullptr);
    ASSERT_NE(helper()->createSkeletonAnimation(4), nullptr);
    // Creating effect 4 leaves its atlas page in the texture cache marked purgeable, so a purge of
    // unused textures can drop it.
    Texture2D* page = director->getTextureCache()->getTextureForKey("GameEffect/BonusLight/BonusLight.png");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isPurgeable());
}

TEST_F(AnimationHelper, IdsWithoutAnEffectGiveNothing) {
    // Zero, negative ids and ids past 4 give null skeletons. createArmature also gives null for 0
    // and 7.
    for (int effect : {0, -1, 5, 99})
        EXPECT_EQ(helper()->createSkeletonAnimation(effect), nullptr) << effect;
    EXPECT_EQ(GameAnimationHelper::createArmature(0), nullptr);
    EXPECT_EQ(GameAnimationHelper::createArmature(7), nullptr);
}

TEST_F(AnimationHelper, AnArmatureStaysLoadedUntilItsLastUserUnloadsIt) {
    cocostudio::ArmatureDataManager* manager = cocostudio::ArmatureDataManager::getInstance();
    // Two loads of id 2 share one entry: its use count becomes 2 and it keeps the export file's
    // path.
    helper()->loadArmature(2);
    helper()->loadArmature(2);
    auto* entry = static_cast<GameArmatureData*>(helper()->getArmatures()->objectForKey(2));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getUseCount(), 2);
    EXPECT_STREQ(entry->getFilePath()->getCString(), "Game/Particle/Bombs/Bombs.ExportJson");
    EXPECT_NE(GameAnimationHelper::createArmature(2), nullptr);
    // Clearing the autorelease pool releases the armature node created above, so only the load
    // counts keep the data in place during the unloads.
    PoolManager::getInstance()->getCurrentPool()->clear();

    // The first unload only drops the count to 1, so the armature data and its texture page stay.
    helper()->unloadArmature(2);
    EXPECT_NE(manager->getArmatureData("Bombs"), nullptr);
    EXPECT_NE(director->getTextureCache()->getTextureForKey("Game/Particle/Bombs/Bombs0.png"), nullptr);

    // The second unload brings the count to zero. This removes the entry and the armature data,
    // and the texture page is purged from the cache.
    helper()->unloadArmature(2);
    EXPECT_EQ(helper()->getArmatures()->objectForKey(2), nullptr);
    EXPECT_EQ(manager->getArmatureData("Bombs"), nullptr);
    EXPECT_EQ(director->getTextureCache()->getTextureForKey("Game/Particle/Bombs/Bombs0.png"), nullptr)
        << "marked purgeable and purged";
}

TEST_F(AnimationHelper, UnloadingWhatWasNeverLoadedDoesNothing) {
    // Unloading 5 (never loaded) and 4 (not the loaded id) must leave entry 3's count at 1. The
    // final unload balances the one load.
    helper()->unloadArmature(5);
    helper()->loadArmature(3);
    helper()->unloadArmature(4);
    auto* entry = static_cast<GameArmatureData*>(helper()->getArmatures()->objectForKey(3));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getUseCount(), 1);
    helper()->unloadArmature(3);
}

TEST_F(AnimationHelper, UsesNeverCountBelowZero) {
    // A fresh entry for id 9 has no file path and no uses. removeUse at zero keeps the count at 0
    // instead of going to -1.
    GameArmatureData* data = GameArmatureData::create(9);
    EXPECT_EQ(data->getFilePath(), nullptr);
    data->removeUse();
    EXPECT_EQ(data->getUseCount(), 0);
}

} // namespace
