/*
 * Tests the Spine runtime below the node level through its C API, on data held in string literals:
 * a one-page atlas with two regions, and a three-bone skeleton with two animations. Runtime parses
 * the atlas, reads the skeleton with an attachment loader over it, keeps any reader error and
 * builds a skeleton. pose applies one animation at a given time and updates world transforms. The
 * tests check parsed values, check setup and animated poses against worked numbers, and check the
 * reasons given for rejected input. The animation-state fixture records listener events through
 * EventLog to check their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "spine/spine.h"

namespace {

// One 64 by 64 page. box is an untrimmed 20 × 10 region; dot is a 4 × 4 picture cut from an 8 × 8
// original at offset (1, 2).
const char* kAtlas = R"(
page.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
box
  rotate: false
  xy: 0, 0
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
dot
  rotate: false
  xy: 20, 0
  size: 4, 4
  orig: 8, 8
  offset: 1, 2
  index: -1
)";

// root scales; arm (rotated 90 at rest) turns; hand moves along the arm.
const char* kSkeleton = R"({
  "skeleton": {"spine": "3.6.53", "width": 40, "height": 40},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 5}
  ],
  "slots": [
    {"name": "body", "bone": "arm", "attachment": "box", "color": "ff0000ff"},
    {"name": "glow", "bone": "hand", "attachment": "dot", "blend": "additive"}
  ],
  "skins": {"default": {
    "body": {"box": {"width": 20, "height": 10}},
    "glow": {"dot": {"width": 8, "height": 8}, "dot2": {"path": "dot", "width": 2, "height": 2}}
  }},
  "animations": {
    "turn": {
      "bones": {
        "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
        "hand": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 0.5, "x": 10, "y": 0}]},
        "root": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 3}]}
      },
      "slots": {
        "body": {"color": [{"time": 0, "color": "ff000000"}, {"time": 1, "color": "ff0000ff"}]},
        "glow": {"attachment": [{"time": 0, "name": "dot"}, {"time": 0.5, "name": "dot2"}, {"time": 0.75, "name": null}]}
      }
    },
    "ease": {
      "bones": {"arm": {"rotate": [{"time": 0.5, "angle": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1.5, "angle": 100}]}}
    }
  }
})";

// Owns everything one skeleton needs, all built in the constructor. If a step fails, the later
// pointers stay null and its reason is in error.
struct Runtime {
    std::unique_ptr<spAtlas> atlas;
    spAtlasAttachmentLoader* loader = nullptr;
    spSkeletonData* data = nullptr;
    spSkeleton* skeleton = nullptr;
    std::string error;

    // The atlas is parsed first because the loader looks regions up in it. A failed parse returns
    // before anything else is made.
    explicit Runtime(const char* skeletonText, const char* atlasText = kAtlas) {
        atlas = spine::parseAtlasText(atlasText, &error);
        if (!atlas) return;
        loader = spAtlasAttachmentLoader_create(atlas.get());
        spSkeletonJson* json = spSkeletonJson_createWithLoader(&loader->super);
        data = spSkeletonJson_readSkeletonData(json, skeletonText);
        // The reader's error text is copied while the reader still exists.
        if (json->error) error = json->error;
        spSkeletonJson_dispose(json);
        if (data) skeleton = spSkeleton_create(data);
    }
    // Frees in reverse order of creation. The atlas, held by unique_ptr, is released after this
    // body, so the loader that refers to it goes first.
    ~Runtime() {
        spSkeleton_dispose(skeleton);
        spSkeletonData_dispose(data);
        if (loader) spAttachmentLoader_dispose(&loader->super);
    }

    spBone* bone(const char* name) const { return spSkeleton_findBone(skeleton, name); }
    spSlot* slot(const char* name) const { return spSkeleton_findSlot(skeleton, name); }

    // Applies the animation alone, with no mixing, at the given time. It then recomputes world
    // transforms so the world fields match the new local values.
    void pose(const char* animation, float time, bool loop = false) {
        spAnimation_apply(spSkeletonData_findAnimation(data, animation), skeleton, time, loop);
        spSkeleton_updateWorldTransform(skeleton);
    }
};

TEST(SpineAtlasTest, ReadsPagesAndRegions) {
    std::string error;
    auto atlas = spine::parseAtlasText(kAtlas, &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages.size(), 1u);
    EXPECT_EQ(atlas->pages[0]->name, "page.png");
    EXPECT_EQ(atlas->pages[0]->width, 64);
    const spAtlasRegion* dot = spAtlas_findRegion(atlas.get(), "dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->x, 20);
    EXPECT_EQ(dot->width, 4);
    // originalWidth and offsetY come from the orig and offset lines, which describe the trim.
    EXPECT_EQ(dot->originalWidth, 8);
    EXPECT_EQ(dot->offsetY, 2);
    EXPECT_EQ(dot->page, atlas->pages[0].get());
    EXPECT_FALSE(spAtlas_findRegion(atlas.get(), "missing"));
}

TEST(SpineAtlasTest, RefusesMalformedText) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "no page"},
        {"size: 4,4\n", "before the first page"},
        {"p.png\nsize: 4\n", "size"},
        {"p.png\nr\n  rotate: true\n  xy: 0, 0\n  size: 2, 2\n", "rotated"},
        {"p.png\nr\n  xy: 0, x\n  size: 2, 2\n", "xy"},
        {"p.png\nr\n  xy: 0, 0\n", "no size"},
        {"p.png\nr\n  xy: 0, 0\n  size: 2, 2\n  orig: 0, 0\n", "orig"},
    };
    // Each malformed text must be refused with a message containing the reason fragment.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(spine::parseAtlasText(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(SpineSkeletonTest, SetupPoseGivesWorldTransforms) {
    Runtime r(kSkeleton);
    ASSERT_TRUE(r.skeleton) << r.error;
    spSkeleton_updateWorldTransform(r.skeleton);
    // The arm stands at (10, 0) turned a quarter; the hand 5 along it.
    EXPECT_NEAR(r.bone("hand")->worldX, 10, 1e-4);
    EXPECT_NEAR(r.bone("hand")->worldY, 5, 1e-4);
    EXPECT_NEAR(spBone_getWorldRotationX(r.bone("arm")), 90, 1e-3);
    EXPECT_EQ(r.slot("body")->attachment->name, "box");
    EXPECT_FLOAT_EQ(r.slot("body")->color.g, 0);
    EXPECT_EQ(r.slot("glow")->data->blendMode, SP_BLEND_MODE_ADDITIVE);
}

TEST(SpineSkeletonTest, TrimmedRegionSitsAtItsOffset) {
    Runtime r(kSkeleton);
    ASSERT_TRUE(r.skeleton) << r.error;
    spSkeleton_updateWorldTransform(r.skeleton);
    // "dot" is a 4x4 picture at (1, 2) inside 8x8, drawn 8 wide: corners from (-3, -2) to (1, 2) around the
    // hand, which the arm turns a quarter (bone x to world y).
    const auto* dot = static_cast<spRegionAttachment*>(r.slot("glow")->attachment);
    float v[8];
    // Fills v with four x, y corners, starting at index 0 with a stride of 2.
    spRegionAttachment_computeWorldVertices(dot, r.bone("hand"), v, 0, 2);
    EXPECT_NEAR(v[0], 10 + 2, 1e-4); // bottom left: local (-3, -2) -> world (10 - (-2), 5 + (-3))
    EXPECT_NEAR(v[1], 5 - 3, 1e-4);
    EXPECT_NEAR(v[4], 10 - 2, 1e-4); // top right: local (1, 2)
    EXPECT_NEAR(v[5], 5 + 1, 1e-4);
    // The uvs come from the region's place on the page: an x of 20 over a page width of 64.
    EXPECT_FLOAT_EQ(dot->uvs[2], 20 / 64.0f); // top left u, v
    EXPECT_FLOAT_EQ(dot->uvs[3], 0);
}

TEST(SpineSkeletonTest, TimelinesPoseKnownTimes) {
    Runtime r(kSkeleton);
    ASSERT_TRUE(r.skeleton) << r.error;
    // At 0.25 s, the arm's 0-to-90 key pair adds 22.5 to its 90 setup rotation. Root scale x is a
    // quarter of the way from 1 to 2, and body alpha a quarter of the way from 0 to 1.
    r.pose("turn", 0.25f);
    EXPECT_NEAR(r.bone("arm")->rotation, 90 + 22.5f, 1e-4);
    EXPECT_NEAR(r.bone("hand")->x, 5, 1e-4); // stepped key holds
    EXPECT_NEAR(r.bone("root")->scaleX, 1.25f, 1e-5);
    EXPECT_NEAR(r.slot("body")->color.a, 0.25f, 1e-5);
    EXPECT_EQ(r.slot("glow")->attachment->name, "dot");
    // At 0.6 s, the hand's second key (x 10 from 0.5 s) adds to its setup x of 5, and glow
    // switched to dot2 at 0.5 s.
    r.pose("turn", 0.6f);
    EXPECT_NEAR(r.bone("hand")->x, 15, 1e-4);
    EXPECT_EQ(r.slot("glow")->attachment->name, "dot2");
    // At 1 s, the attachment key at 0.75 s has cleared glow.
    r.pose("turn", 1.0f);
    EXPECT_EQ(r.slot("glow")->attachment, nullptr);
    // Scale (2, 3) at the root, the arm turned half a turn, the hand 15 along it.
    EXPECT_NEAR(r.bone("hand")->worldX, -10, 1e-3);
    EXPECT_NEAR(r.bone("hand")->worldY, 0, 1e-3);
    // Past the end the last keys hold; looping wraps.
    r.pose("turn", 5.0f);
    EXPECT_NEAR(r.bone("arm")->rotation, 180, 1e-4);
    // Looping wraps 1.25 s to 0.25 s of the 1 s animation, which gives the same 112.5 as before.
    r.pose("turn", 1.25f, true);
    EXPECT_NEAR(r.bone("arm")->rotation, 90 + 22.5f, 1e-3);
}

TEST(SpineSkeletonTest, BezierEasesAndFirstKeyHoldsBeforeItself) {
    Runtime r(kSkeleton);
    ASSERT_TRUE(r.skeleton) << r.error;
    // The duration is the time of the last key, 1.5 s, even though the first key is at 0.5 s.
    EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(r.data, "ease")->duration, 1.5f);
    r.pose("ease", 0.2f);
    // At 0.2 s, before the first key at 0.5 s, that key's angle of 0 holds and leaves the setup
    // 90.
    EXPECT_NEAR(r.bone("arm")->rotation, 90, 1e-4);
    r.pose("ease", 0.75f);
    // At 0.75 s, a quarter into the eased segment, linear interpolation would give 25; the curve's
    // slow start keeps the value below 20.
    EXPECT_LT(r.bone("arm")->rotation - 90, 20);
    r.pose("ease", 1.0f);
    // Halfway through the segment, at 1.0 s, the symmetric curve gives about half of 100.
    EXPECT_NEAR(r.bone("arm")->rotation - 90, 50, 1.0);
    r.pose("ease", 1.25f);
    // At 1.25 s linear interpolation would give 75; the eased value is already past 80.
    EXPECT_GT(r.bone("arm")->rotation - 90, 80);
}

TEST(SpineSkeletonTest, RotationTakesTheShorterWay) {
    Runtime r(R"({"bones": [{"name": "root"}],
        "animations": {"a": {"bones": {"root": {"rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}]}}}}})");
    ASSERT_TRUE(r.skeleton) << r.error;
    r.pose("a", 0.5f);
    // From 170 to −170 the short way crosses 180 rather than 0. The angle is wrapped into 0 to 360
    // so that either form of the result passes.
    EXPECT_NEAR(std::fmod(r.bone("root")->rotation + 360, 360), 180, 1e-3);
}

TEST(SpineSkeletonTest, RefusesFilesOutsideTheSubset) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{", "not JSON"},
        {"[]", "not a JSON object"},
        {R"({"slots": []})", "'bones' is missing"},
        {R"({"bones": []})", "no bones"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "not an earlier bone"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "twice"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "wrong type"},
        {R"({"bones": [{"name": "a", "transform": "noScale"}]})", "transform mode"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "bone 'b' not found"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "fff"}]})", "colour"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "blend": "odd"}]})",
         "unknown blend"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"x": {"width": 1, "height": 1}}}}})",
         "Region not found: x"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"box": {"type": "mesh"}}}}})",
         "Unsupported attachment type"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"box": {}}}}})",
         "must be positive"},
        {R"({"bones": [{"name": "a"}], "skins": [{"name": "default"}]})", "object of skins"},
        {R"({"bones": [{"name": "a"}], "ik": [{"name": "k"}]})", "constraints"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"spin": []}}}}})",
         "unknown timeline"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"drawOrder": []}}})", "not supported"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate":
             [{"time": 1}, {"time": 0}]}}}}})",
         "time order"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate":
             [{"time": 0, "curve": [1, 2]}]}}}}})",
         "curve"},
        {R"({"bones": [{"name": "a", "x": 1e300}]})", "out of range"},
    };
    // Each text is read through Runtime. No skeleton data may come out, and the reader's error
    // must contain the reason fragment.
    for (const auto& c : cases) {
        Runtime r(c.text);
        EXPECT_FALSE(r.data) << c.text;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.text << " -> " << r.error;
    }
}

// Records the events of an animation state as "type:animation".
struct EventLog {
    std::vector<std::string> events;
    // Optional hook run after each event is recorded, so a test can act from inside the listener.
    std::function<void(spAnimationState*, spEventType, spTrackEntry*)> onEvent;

    // Finds its EventLog through the state's userData. The names are indexed by spEventType and
    // must follow that enum's order.
    static void listener(spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent*) {
        auto* self = static_cast<EventLog*>(state->userData);
        static const char* kNames[] = {"start", "interrupt", "end", "complete", "dispose", "event"};
        self->events.push_back(std::string(kNames[type]) + ":" + entry->animation->name);
        if (self->onEvent) self->onEvent(state, type, entry);
    }
};

class SpineAnimationStateTest : public ::testing::Test {
protected:
    // runtime is built as a member before SetUp, which stops the test if its skeleton failed. The
    // state is made over runtime's skeleton data and sends its events to log.
    void SetUp() override {
        ASSERT_TRUE(runtime.skeleton) << runtime.error;
        stateData = spAnimationStateData_create(runtime.data);
        state = spAnimationState_create(stateData);
        state->userData = &log;
        state->listener = EventLog::listener;
    }
    // The state is disposed before the data it was made from.
    void TearDown() override {
        spAnimationState_dispose(state);
        spAnimationStateData_dispose(stateData);
    }
    // Advances the state's time, then poses the skeleton, once per step.
    void step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            spAnimationState_update(state, dt);
            spAnimationState_apply(state, runtime.skeleton);
        }
    }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(log.events.begin(), log.events.end(), event));
    }

    Runtime runtime{kSkeleton};
    spAnimationStateData* stateData = nullptr;
    spAnimationState* state = nullptr;
    EventLog log;
};

TEST_F(SpineAnimationStateTest, OnceCompletesOnceAndHoldsItsLastPose) {
    // Not looping; the start event is sent as soon as the animation is set.
    spAnimationState_setAnimationByName(state, 0, "turn", 0);
    EXPECT_EQ(log.events, std::vector<std::string>{"start:turn"});
    // Three steps reach 0.75 s: 90 setup plus 0.75 × 90 = 67.5.
    step(0.25f, 3);
    EXPECT_EQ(count("complete:turn"), 0);
    EXPECT_NEAR(runtime.bone("arm")->rotation, 90 + 67.5f, 1e-3);
    step(0.25f, 1);
    EXPECT_EQ(count("complete:turn"), 1);
    // Two more seconds: the entry stays and holds its last key, 90 + 90 = 180, without completing
    // again.
    step(0.25f, 8);
    EXPECT_EQ(count("complete:turn"), 1);
    EXPECT_NEAR(runtime.bone("arm")->rotation, 180, 1e-3);
}

TEST_F(SpineAnimationStateTest, LoopCompletesAtEveryWrap) {
    spAnimationState_setAnimationByName(state, 0, "turn", 1);
    // 2.5 s of a 1 s loop wraps at 1 s and 2 s, and 0.5 s into the third pass gives 90 + 45.
    step(0.25f, 10);
    EXPECT_EQ(count("complete:turn"), 2);
    EXPECT_NEAR(runtime.bone("arm")->rotation, 90 + 45, 1e-3);
}

TEST_F(SpineAnimationStateTest, QueuedAnimationFollowsTheCompletion) {
    spAnimationState_setAnimationByName(state, 0, "turn", 0);
    // A delay of 0 queued after a non-looping entry becomes the time left in that entry, here the
    // 1 s of turn.
    spTrackEntry* next = spAnimationState_addAnimationByName(state, 0, "ease", 0, 0);
    EXPECT_FLOAT_EQ(next->delay, 1.0f);
    // At 1.25 s, turn has completed at 1 s and ease has taken over. The old entry's interrupt, end
    // and dispose come before the new start.
    step(0.25f, 5);
    EXPECT_EQ(log.events, (std::vector<std::string>{"start:turn", "complete:turn", "interrupt:turn",
                                                    "end:turn", "dispose:turn", "start:ease"}));
    EXPECT_EQ(spAnimationState_getCurrent(state, 0)->animation->name, "ease");
}

TEST_F(SpineAnimationStateTest, ReplacingEndsTheOldEntryAndDropsItsQueue) {
    spAnimationState_setAnimationByName(state, 0, "turn", 1);
    spAnimationState_addAnimationByName(state, 0, "ease", 0, 0);
    // Setting replaces the track. The queued ease, which never started, is only disposed; then
    // turn is interrupted, ended and disposed, and the new ease starts.
    spAnimationState_setAnimationByName(state, 0, "ease", 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"start:turn", "dispose:ease", "interrupt:turn",
                                                    "end:turn", "dispose:turn", "start:ease"}));
    // Clearing disposes the current entry and empties the track.
    spAnimationState_clearTracks(state);
    EXPECT_EQ(log.events.back(), "dispose:ease");
    EXPECT_EQ(spAnimationState_getCurrent(state, 0), nullptr);
}

TEST_F(SpineAnimationStateTest, ListenerMayReplaceTheAnimationThatCompleted) {
    log.onEvent = [](spAnimationState* s, spEventType type, spTrackEntry* entry) {
        if (type == SP_ANIMATION_COMPLETE && entry->animation->name == "turn") {
            spAnimationState_setAnimationByName(s, 0, "ease", 0);
        }
    };
    spAnimationState_setAnimationByName(state, 0, "turn", 0);
    // Two 0.5 s steps reach turn's end at 1 s, where the listener sets ease.
    step(0.5f, 2);
    EXPECT_EQ(count("end:turn"), 1);
    EXPECT_EQ(spAnimationState_getCurrent(state, 0)->animation->name, "ease");
    // Two more seconds cover ease's 1.5 s once; it is not looping, so it completes a single time.
    step(0.5f, 4);
    EXPECT_EQ(count("complete:ease"), 1);
}

} // namespace
