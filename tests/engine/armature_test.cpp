/*
 * Drives a Box armature loaded from a CocoStudio export through its movements with fixed-size
 * updates, and checks bone poses, tween data, movement events, layout, drawing and error
 * reporting. Each test gets a fresh data manager: SetUp loads the export into the singleton and
 * TearDown destroys it, so nothing cached carries over between tests. The recorded helper turns
 * movement callbacks into strings in events, and origin reads where a bone sits relative to the
 * armature. Every update advances by kStep, so expected frames are multiples of 7.5, except that
 * the first update after play only starts the movement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"
#include "drawing_fixture.h"

USING_NS_CC;
using namespace cocostudio;

namespace {

// 7.5 frames of the armature's 60 a second, exactly.
constexpr float kStep = 0.125f;

class ArmatureTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // A 200 x 200 view on a 200 x 200 window maps scene points one to one onto pixels, which
        // the vertex checks in the drawing test depend on.
        useView(Size(200, 200), Size(200, 200));
        manager()->addArmatureFileInfo("animation/Box.ExportJson");
    }
    void TearDown() override {
        // Destroying the singleton drops every loaded armature definition, so the next test's
        // SetUp must load the file again.
        ArmatureDataManager::destroyInstance();
        DrawingTest::TearDown();
    }

    static ArmatureDataManager* manager() { return ArmatureDataManager::getInstance(); }

    // Records movement events as "START Open" and so on.
    Armature* recorded(Armature* armature) {
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) {
                // Indexed by the event type, so the names must keep MovementEventType's order.
                static const char* kNames[] = {"START", "COMPLETE", "LOOP_COMPLETE"};
                events.push_back(std::string(kNames[type]) + " " + id);
            });
        return armature;
    }

    static Vec2 origin(const Bone* bone) {
        const Mat4 m = bone->getNodeToArmatureTransform();
        // Elements 12 and 13 of the column-major matrix are the x and y translation, i.e. the
        // bone's origin in armature space.
        return {m.m[12], m.m[13]};
    }

    std::vector<std::string> events;
};

TEST_F(ArmatureTest, PlayingOnceReachesKnownPosesAndCompletesOnce) {
    Armature* armature = recorded(Armature::create("Box"));
    ASSERT_TRUE(armature);
    Bone* lid = armature->getBone("lid");
    // Before playing: the first movement's first frame.
    EXPECT_EQ(origin(lid), Vec2(0, 10));
    armature->getAnimation()->play("Open");
    // The first update emits START and leaves the pose at frame 0 even though a full step has
    // passed.
    armature->update(kStep);
    EXPECT_EQ(events, std::vector<std::string>{"START Open"});
    EXPECT_EQ(origin(lid), Vec2(0, 10));
    // Second update, frame 7.5: the lid's x and alpha are interpolated over 20 frames, so x is 7.5
    // and alpha is 255 * (1 - 7.5 / 20) = 159.375.
    armature->update(kStep);
    EXPECT_NEAR(origin(lid).x, 7.5f, 1e-4);
    EXPECT_NEAR(lid->getTweenData().a, 255 * (1 - 7.5f / 20), 1e-3);
    armature->update(kStep);
    EXPECT_NEAR(origin(lid).x, 15, 1e-4);
    EXPECT_EQ(events.size(), 1u);
    // Frame 22.5 passes the end at frame 20, so the pose holds the last frame, which also switches
    // the lid to additive blending, and COMPLETE fires.
    armature->update(kStep);
    EXPECT_EQ(events, (std::vector<std::string>{"START Open", "COMPLETE Open"}));
    EXPECT_EQ(origin(lid), Vec2(20, 10));
    EXPECT_EQ(lid->getTweenData().blendFunc, BlendFunc::ADDITIVE);
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    // A finished movement that does not loop must fire no further events.
    for (int i = 0; i < 10; ++i)
        armature->update(kStep);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ArmatureTest, LoopingWrapsAndTurnsTheShorterWay) {
    Armature* armature = recorded(Armature::create("Box"));
    ASSERT_TRUE(armature);
    armature->getAnimation()->play("Spin");
    armature->update(kStep);
    armature->update(kStep);
    // Frame 7.5, between the quarter and the half turn; the lid is not in this movement.
    EXPECT_NEAR(armature->getBone("body")->getTweenData().skewX, 0.75f * std::numbers::pi_v<float>, 1e-4);
    EXPECT_EQ(armature->getBone("lid")->getDisplayIndex(), -1);
    // Applying the world matrix to the unit x axis gives (cos, -sin) of the skew angle.
    const Vec2 x = armature->getBone("body")->getWorldMatrix().apply({1, 0});
    EXPECT_NEAR(x.x, std::cos(0.75f * std::numbers::pi_v<float>), 1e-4);
    EXPECT_NEAR(x.y, -std::sin(0.75f * std::numbers::pi_v<float>), 1e-4);
    // Six more updates make eight; the first does not advance, so 7 * 7.5 = 52.5 frames have
    // played.
    for (int i = 0; i < 6; ++i)
        armature->update(kStep);
    // 52.5 frames played: wraps at 10, 20, 30, 40 and 50.
    EXPECT_EQ(std::count(events.begin(), events.end(), "LOOP_COMPLETE Spin"), 5);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, PlayArgumentsOverrideTheMovement) {
    Armature* armature = recorded(Armature::create("Box"));
    ASSERT_TRUE(armature);
    // -1 keeps the movement's own blend time and 1 makes Open loop; seven updates play 6 * 7.5 =
    // 45 frames, wrapping at 20 and 40.
    armature->getAnimation()->play("Open", -1, 1);
    for (int i = 0; i < 7; ++i)
        armature->update(kStep);
    EXPECT_EQ(std::count(events.begin(), events.end(), "LOOP_COMPLETE Open"), 2);
    // A blend of 15 frames from the last pose: START only after it.
    events.clear();
    // Loop 0 plays Spin once; the 15-frame blend needs two updates of 7.5 frames, so START waits
    // for the second.
    armature->getAnimation()->play("Spin", 15, 0);
    armature->update(kStep);
    EXPECT_TRUE(events.empty());
    armature->update(kStep);
    EXPECT_EQ(events, std::vector<std::string>{"START Spin"});
    // Index 0 is the first movement of the export, which is Open.
    armature->getAnimation()->playWithIndex(0);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "Open");
}

TEST_F(ArmatureTest, CallbackMayRemoveTheArmature) {
    Scene* scene = runScene();
    Armature* armature = Armature::create("Box");
    ASSERT_TRUE(armature);
    int completions = 0;
    // The callback removes the armature from inside its own animation update; the loop must go on
    // and COMPLETE must be counted once.
    armature->getAnimation()->setMovementEventCallFunc(
        [&](Armature* a, MovementEventType type, const std::string&) {
            if (type != COMPLETE) return;
            ++completions;
            a->removeFromParent();
        });
    scene->addChild(armature);
    armature->getAnimation()->play("Open");
    // Forty frames leave room for any repeated COMPLETE to show.
    for (int i = 0; i < 40; ++i)
        director->mainLoop();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(ArmatureTest, ContentBoxAndAnchorComeFromTheFirstPose) {
    Armature* armature = Armature::create("Box");
    ASSERT_TRUE(armature);
    // Body 16 x 16 around the origin, the lid 8 x 4 around (0, 10).
    EXPECT_EQ(armature->getContentSize(), Size(16, 20));
    // The offset is minus the pose's lower-left corner (-8, -8), so with the default anchor that
    // corner lands at 100 - 8 = 92 on both axes.
    EXPECT_EQ(armature->getOffsetPoints(), Vec2(8, 8));
    armature->setPosition(100, 100);
    EXPECT_EQ(armature->getBoundingBox(), Rect(92, 92, 16, 20));
    // The anchor in points is half of 16 x 20, i.e. (8, 10), and the box corner becomes position
    // minus that: x stays 100 - 8 = 92 while y moves to 100 - 10 = 90.
    armature->setAnchorPoint(Vec2(0.5f, 0.5f));
    EXPECT_EQ(armature->getBoundingBox(), Rect(92, 90, 16, 20));
}

TEST_F(ArmatureTest, DrawsItsBonesInZOrderAndKeepsDrawingAfterItsFileIsRemoved) {
    Scene* scene = runScene();
    renderer()->setCopyFastPath(false);
    Armature* armature = Armature::create("Box");
    ASSERT_TRUE(armature);
    armature->setPosition(100, 100);
    scene->addChild(armature);
    // The export's sprite sheet is recorded in its relative data; removing the file info must drop
    // that data, the sheet's frames and the armature definition.
    EXPECT_EQ(manager()->getRelativeData("animation/Box.ExportJson")->plistFiles,
              std::vector<std::string>{"animation/Box0.plist"});
    manager()->removeArmatureFileInfo("animation/Box.ExportJson");
    EXPECT_FALSE(manager()->getRelativeData("animation/Box.ExportJson"));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->getSpriteFrameByName("Box/lid.png"));
    EXPECT_FALSE(Armature::create("Box"));

    // The armature created before the removal still plays and draws from what it already holds.
    armature->getAnimation()->play("Open");
    director->mainLoop();
    director->mainLoop();
    // Frame 1 of Open: the lid (z 0) under the body (z 1), both from the sheet's texture.
    const auto& vertices = renderer()->getVertices();
    // Two quads of four vertices each, the lid's first because its z is lower.
    ASSERT_EQ(vertices.size(), 8u);
    const Texture2D* texture = director->getTextureCache()->getTextureForKey("animation/Box0.png");
    ASSERT_TRUE(texture);
    for (const RenderCommand& c : renderer()->getCommands())
        EXPECT_EQ(c.texture, texture);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // Only the first four vertices, which belong to the lid.
    for (size_t i = 0; i < 4; ++i) {
        minX = std::min(minX, vertices[i].x), maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y), maxY = std::max(maxY, vertices[i].y);
    }
    // The lid: 8 x 4 around (101, 110) in the scene, y down in the window.
    EXPECT_NEAR(minX, 97, 1e-3);
    EXPECT_NEAR(maxX, 105, 1e-3);
    EXPECT_NEAR(minY, 88, 1e-3);
    EXPECT_NEAR(maxY, 92, 1e-3);
    // The remaining frames finish Open, which does not loop.
    for (int i = 0; i < 30; ++i)
        director->mainLoop();
    EXPECT_TRUE(armature->getAnimation()->isComplete());
}

TEST_F(ArmatureTest, BadFilesGiveNoArmatureAndSayWhy) {
    // The broken exports are written at run time under the build directory.
    const std::string folder = std::string(KELVOR_BINARY_DIR) + "/armature-test";
    std::filesystem::create_directories(folder);
    const std::string broken = folder + "/Broken.ExportJson";
    std::ofstream(broken)
        << R"({"armature_data": [{"name": "Broken", "bone_data": [{"name": "a", "parent": "z"}]}]})";
    const std::string sheetless = folder + "/Sheetless.ExportJson";
    std::ofstream(sheetless)
        << R"({"armature_data": [{"name": "Sheetless"}], "config_file_path": ["none.plist"]})";
    // Each case pairs a file with the armature it would define and text its error message must
    // contain.
    const struct {
        std::string file;
        std::string armature;
        std::string reason;
    } cases[] = {
        {"animation/Missing.ExportJson", "Missing", "missing"},
        {broken, "Broken", "parent 'z'"},
        {sheetless, "Sheetless", "none.plist"},
    };
    for (const auto& c : cases) {
        // Stderr is captured per case so each message is checked against its own file.
        testing::internal::CaptureStderr();
        manager()->addArmatureFileInfo(c.file);
        EXPECT_FALSE(Armature::create(c.armature));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.file), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        // Unloading what failed is harmless.
        ASSERT_TRUE(manager()->getRelativeData(c.file));
        EXPECT_TRUE(manager()->getRelativeData(c.file)->plistFiles.empty());
        manager()->removeArmatureFileInfo(c.file);
    }
    Armature* armature = Armature::create("Box");
    testing::internal::CaptureStderr();
    // An unknown movement name is logged and leaves the animation stopped.
    armature->getAnimation()->play("Nope");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no movement 'Nope'"), std::string::npos);
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
}

} // namespace
