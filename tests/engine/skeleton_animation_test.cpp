/*
 * Tests the Spine skeleton node against a flag skeleton loaded from the test assets. It covers
 * poses and listener events as animations play, loop, queue and clear, and skeleton data shared
 * between nodes and freed after them. It also covers the render commands each slot produces and
 * the errors reported for unreadable or invalid files. The fixture builds on DrawingTest with a
 * 200 by 200 view. record hooks the node's start, end and complete listeners into the events list,
 * which count reads back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "drawing_fixture.h"
#include "spine/spine-cocos2dx.h"

USING_NS_CC;

namespace {

// A quarter second per update, so four updates cover one second.
constexpr float kStep = 0.25f;

class SkeletonAnimationTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        useView(Size(200, 200), Size(200, 200));
    }

    // Loads the flag skeleton and atlas at scale 1. As the bad-file test shows, it returns null on
    // failure.
    static spine::SkeletonAnimation* flag() {
        return spine::SkeletonAnimation::createWithJsonFile("animation/Flag.json", "animation/Flag.atlas",
                                                            1.0f);
    }

    // Records listener calls as "complete wave" and so on.
    void record(spine::SkeletonAnimation* node) {
        // Builds one listener per event kind. Each entry is the kind, a space and the animation's
        // name, which is the form count looks up.
        auto add = [this](const char* what) {
            return [this, what](spTrackEntry* entry) {
                events.push_back(std::string(what) + " " + entry->animation->name);
            };
        };
        node->setStartListener(add("start"));
        node->setEndListener(add("end"));
        node->setCompleteListener(add("complete"));
    }

    int count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    std::vector<std::string> events;
};

TEST_F(SkeletonAnimationTest, PlayingOnceReachesKnownPosesAndCompletesOnce) {
    spine::SkeletonAnimation* node = flag();
    ASSERT_TRUE(node);
    record(node);
    spBone* bone = node->findBone("flag");
    // Setup pose: the pole at 16 up, the flag 8 across and 12 up from it.
    EXPECT_NEAR(bone->worldX, 8, 1e-4);
    EXPECT_NEAR(bone->worldY, 28, 1e-4);
    // setAnimation returns the new track entry, and the start event is sent at once, before any
    // update.
    ASSERT_TRUE(node->setAnimation(0, "wave", false));
    EXPECT_EQ(events, std::vector<std::string>{"start wave"});
    node->update(kStep);
    // Each 0.25 s step turns the flag bone 15 degrees: 15 after the first step, 30 after the
    // second.
    EXPECT_NEAR(bone->rotation, 15, 1e-4);
    EXPECT_NEAR(spBone_getWorldRotationX(bone), 15, 1e-3);
    node->update(kStep);
    EXPECT_NEAR(bone->rotation, 30, 1e-4);
    node->update(kStep);
    EXPECT_EQ(count("complete wave"), 0);
    // The fourth step reaches 1 s, the end of wave. That sends the one complete and leaves the
    // final pose: no rotation and a transparent flag slot.
    node->update(kStep);
    EXPECT_EQ(count("complete wave"), 1);
    EXPECT_NEAR(bone->rotation, 0, 1e-4);
    EXPECT_NEAR(node->findSlot("flag")->color.a, 0, 1e-5);
    // Two more seconds past the end: a non-looping entry stays current, so it neither completes
    // again nor ends.
    for (int i = 0; i < 8; ++i)
        node->update(kStep);
    EXPECT_EQ(count("complete wave"), 1);
    EXPECT_EQ(count("end wave"), 0);
}

TEST_F(SkeletonAnimationTest, LoopsQueuesAndTrackListeners) {
    spine::SkeletonAnimation* node = flag();
    ASSERT_TRUE(node);
    record(node);
    spTrackEntry* wave = node->setAnimation(0, "wave", true);
    int waveCompletions = 0;
    // This listener serves only this entry and runs alongside the node-wide complete listener.
    node->setTrackCompleteListener(wave, [&](spTrackEntry*) { ++waveCompletions; });
    for (int i = 0; i < 10; ++i)
        node->update(kStep);
    // 2.5 s of a 1 s loop wraps twice, at 1 s and at 2 s.
    EXPECT_EQ(waveCompletions, 2);
    EXPECT_EQ(count("complete wave"), 2);
    // Queued after the loop in progress ends (at 3 s), then held at its end.
    node->addAnimation(0, "raise", false);
    // Three steps reach 3.25 s, past the 3 s end of the loop in progress, so raise has taken over
    // and wave has ended.
    for (int i = 0; i < 3; ++i)
        node->update(kStep);
    EXPECT_EQ(node->getCurrent()->animation->name, "raise");
    EXPECT_EQ(count("end wave"), 1);
    for (int i = 0; i < 4; ++i)
        node->update(kStep);
    // Four more steps reach raise's end, which holds the flag bone at a local y of 12.
    EXPECT_NEAR(node->findBone("flag")->y, 12, 1e-4);
    EXPECT_EQ(count("complete raise"), 1);
    // Clearing ends the current entry and leaves the track empty.
    node->clearTracks();
    EXPECT_EQ(count("end raise"), 1);
    EXPECT_FALSE(node->getCurrent());
}

TEST_F(SkeletonAnimationTest, NodesShareDataMadeThroughTheRuntimeCalls) {
    // Builds the skeleton data by hand so the test disposes it: atlas, loader, reader, then data.
    // The reader is disposed as soon as the data is read.
    spAtlas* atlas = spAtlas_createFromFile("animation/Flag.atlas", nullptr);
    ASSERT_TRUE(atlas);
    Cocos2dAttachmentLoader* loader = Cocos2dAttachmentLoader_create(atlas);
    spSkeletonJson* json = spSkeletonJson_createWithLoader(&loader->super);
    // The reader doubles every length it reads, so the flag bone's setup world y of 28 becomes 56.
    json->scale = 2.0f;
    spSkeletonData* data = spSkeletonJson_readSkeletonDataFile(json, "animation/Flag.json");
    spSkeletonJson_dispose(json);
    ASSERT_TRUE(data);
    {
        spine::SkeletonAnimation* first = spine::SkeletonAnimation::createWithData(data);
        // Both nodes use the same data. Only first is given an animation, so second stays in the
        // setup pose.
        spine::SkeletonAnimation* second = spine::SkeletonAnimation::createWithData(data, false);
        first->setAnimation(0, "wave", false);
        first->update(0.5f);
        second->update(0.5f);
        EXPECT_NEAR(first->findBone("flag")->rotation, 30, 1e-4);
        EXPECT_NEAR(second->findBone("flag")->rotation, 0, 1e-4);
        // Scaled by the reader.
        EXPECT_NEAR(second->findBone("flag")->worldY, 56, 1e-4);
        // Releases the autoreleased nodes inside the scope, so they are gone before the data,
        // loader and atlas are disposed below.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    spSkeletonData_dispose(data);
    spAttachmentLoader_dispose(&loader->super);
    spAtlas_dispose(atlas);
}

TEST_F(SkeletonAnimationTest, DrawsEachSlotWithItsBlend) {
    Scene* scene = runScene();
    renderer()->setCopyFastPath(false);
    spine::SkeletonAnimation* node = flag();
    ASSERT_TRUE(node);
    // In the 200-high view the window's y runs downward, so the node's y of 50 is drawn at 150.
    node->setPosition(100, 50);
    scene->addChild(node);
    director->mainLoop();
    const auto& commands = renderer()->getCommands();
    // One command per visible slot in draw order, each carrying its slot's blend mode.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].blend, BlendMode::BLEND);
    EXPECT_EQ(commands[1].blend, BlendMode::ADD);
    EXPECT_EQ(commands[0].texture, director->getTextureCache()->getTextureForKey("animation/Flag.png"));
    // The pole: 4 x 32 centred 16 up from the node, y down in the window.
    float minY = 1e9f, maxY = -1e9f;
    // Scans the pole's vertices in the renderer's shared vertex array for the lowest and highest
    // y.
    for (uint32_t i = 0; i < commands[0].vertexCount; ++i) {
        const float y = renderer()->getVertices()[commands[0].firstVertex + i].y;
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // The pole spans 50 to 82 in scene y, which becomes 200 − 82 = 118 to 200 − 50 = 150 in window
    // y.
    EXPECT_NEAR(minY, 200 - 50 - 32, 1e-3);
    EXPECT_NEAR(maxY, 200 - 50, 1e-3);
    // Fading the node fades every slot.
    node->setOpacity(0);
    // With opacity 0 every slot is transparent, and no command is issued.
    director->mainLoop();
    EXPECT_TRUE(renderer()->getCommands().empty());
}

TEST_F(SkeletonAnimationTest, BadFilesGiveNoNodeAndSayWhy) {
    // The malformed inputs are written to a build folder at run time, so each case reads a real
    // file: a bone reference that does not exist, a page picture that is not there, and a
    // non-number in a region's xy.
    const std::string folder = std::string(KELVOR_BINARY_DIR) + "/skeleton-test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/bad.json")
        << R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nope"}]})";
    std::ofstream(folder + "/nopage.atlas") << "\nmissing.png\nsize: 4,4\nr\n  xy: 0, 0\n  size: 4, 4\n";
    std::ofstream(folder + "/broken.atlas") << "\nFlag.png\nr\n  xy: 0, zero\n  size: 4, 4\n";
    const struct {
        std::string json, atlas, reason;
    } cases[] = {
        {"animation/Flag.json", "animation/Missing.atlas", "cannot read the atlas"},
        {"animation/Flag.json", folder + "/nopage.atlas", "missing.png"},
        {"animation/Flag.json", folder + "/broken.atlas", "bad value for 'xy'"},
        {"animation/Missing.json", "animation/Flag.atlas", "cannot read the skeleton file"},
        {folder + "/bad.json", "animation/Flag.atlas", "bone 'nope' not found"},
    };
    for (const auto& c : cases) {
        // Each failure is reported on stderr, and the captured text must name the cause given in
        // the case.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(spine::SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1.0f));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
    spine::SkeletonAnimation* node = flag();
    testing::internal::CaptureStderr();
    // An unknown animation name gives a null entry and a message that names it.
    EXPECT_FALSE(node->setAnimation(0, "dance", true));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("dance"), std::string::npos);
}

} // namespace
