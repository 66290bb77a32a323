/*
 * Loads the game's generated spine skeletons and cocostudio armatures from the build's resource
 * directory and plays each one by the animation or movement names the game uses. Each item is
 * stepped by hand in 1/60 s updates for a little over two of its lengths, and the test counts
 * completion or end events: two for a loop, one for a one-shot. The armature test also checks that
 * every display a bone lists can be built. It also checks that movements still play after the
 * file's data has been unloaded, as the game does. TearDown destroys the armature data manager, so
 * loaded files do not carry into other tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"
#include "drawing_fixture.h"
#include "spine/spine-cocos2dx.h"

USING_NS_CC;

namespace {

// Update step passed straight to each node, apart from the director's frames.
constexpr float kFrame = 1.0f / 60.0f;

// The game's skeletons and armatures as the resource generator makes them, played by the names the
// game uses.
class AnimationResourcesTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // Resources are looked up under the build's Resources directory, in its 768x1280 folder.
        FileUtils::getInstance()->setDefaultResourceRootPath(std::string(KELVOR_BINARY_DIR) + "/Resources");
        FileUtils::getInstance()->setSearchPaths({"768x1280"});
        useView(Size(540, 960), Size(480, 853), 1.6f);
    }
    void TearDown() override {
        cocostudio::ArmatureDataManager::destroyInstance();
        DrawingTest::TearDown();
    }
};

TEST_F(AnimationResourcesTest, SkeletonsPlayTheirAnimations) {
    const struct {
        const char* name;
        const char* animation;
        bool loop;
    } effects[] = {
        {"GoldRotation", "idle", true},
        {"NewBestCup", "active", false},
        {"WinFlower", "active", false},
        {"BonusLight", "BonusLight", true},
    };
    for (const auto& e : effects) {
        SCOPED_TRACE(e.name);
        const std::string path = std::string("GameEffect/") + e.name + "/" + e.name;
        spine::SkeletonAnimation* node =
            spine::SkeletonAnimation::createWithJsonFile(path + ".json", path + ".atlas", 1.0f);
        ASSERT_TRUE(node);
        int completions = 0;
        node->setCompleteListener([&](spTrackEntry*) { ++completions; });
        spTrackEntry* entry = node->setAnimation(0, e.animation, e.loop);
        ASSERT_TRUE(entry);
        ASSERT_GT(entry->animation->duration, 0);
        // 2.5 animation lengths in 1/60 s updates: a 1 s animation gets 150 updates. A loop
        // completes at 1 and 2 lengths, and a one-shot once.
        const int frames = static_cast<int>(entry->animation->duration * 2.5f / kFrame);
        for (int i = 0; i < frames; ++i)
            node->update(kFrame);
        EXPECT_EQ(completions, e.loop ? 2 : 1);
        EXPECT_GT(node->getBoundingBox().size.width, 0);
    }
}

TEST_F(AnimationResourcesTest, ArmaturesPlayTheirMovements) {
    const struct {
        const char* name;
        std::vector<const char*> movements;
    } armatures[] = {
        {"MysteryBox", {"Waiting", "Open", "Opened"}},
        {"Bombs", {"Bombs"}},
        {"Rockets", {"Rockets"}},
        {"PropSelected", {"PropSelected"}},
        {"PropIncrease", {"PropIncrease"}},
        {"RotateStar", {"RotateStar"}},
    };
    auto* manager = cocostudio::ArmatureDataManager::getInstance();
    for (const auto& a : armatures) {
        SCOPED_TRACE(a.name);
        const std::string file = std::string("Game/Particle/") + a.name + "/" + a.name + ".ExportJson";
        manager->addArmatureFileInfo(file);
        // The ExportJson must have named at least one sprite sheet for its displays.
        ASSERT_FALSE(manager->getRelativeData(file)->plistFiles.empty());
        cocostudio::Armature* armature = cocostudio::Armature::create(a.name);
        ASSERT_TRUE(armature);
        for (const auto& bone : armature->getBoneList()) {
            // Every display listed in a bone's data must give a display node.
            for (size_t i = 0; i < bone->getBoneData()->displayDataList.size(); ++i) {
                EXPECT_TRUE(bone->getDisplay(static_cast<int>(i))) << bone->getName();
            }
        }
        // Unloaded as the game does, while the armature lives on.
        manager->removeArmatureFileInfo(file);
        for (const char* movement : a.movements) {
            SCOPED_TRACE(movement);
            int ends = 0;
            armature->getAnimation()->setMovementEventCallFunc(
                [&](cocostudio::Armature*, cocostudio::MovementEventType type, const std::string& id) {
                    // Every event other than START for this movement counts as an end, so a loop's
                    // completions count too.
                    if (type != cocostudio::START && id == movement) ++ends;
                });
            armature->getAnimation()->play(movement);
            const cocostudio::MovementData* data = armature->getSharedAnimationData()->getMovement(movement);
            ASSERT_TRUE(data);
            // Twice the movement's duration in frames plus five spare updates: enough for a loop
            // to end twice and a one-shot once.
            const int frames = data->duration * 2 + 5;
            for (int i = 0; i < frames; ++i)
                armature->update(kFrame);
            EXPECT_EQ(ends, data->loop ? 2 : 1);
        }
    }
}

} // namespace
