/*
 * Checks reading an ExportJson armature file into ExportJsonData, and refusing input outside the
 * supported subset with an error that names the reason. Also checks how Tween::sample gives a
 * bone's state between and beyond its key frames, and how TransformHelp turns a bone's position,
 * skews and scale into affine maps and chains child to parent. The sample file is read once per
 * test through read and then checked field by field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "cocostudio/CCDataReaderHelper.h"
#include "cocostudio/CCTransformHelp.h"
#include "cocostudio/CCTween.h"

using namespace cocostudio;

namespace {

// One armature with a parent bone and a child bone with two displays. The Open movement has
// explicit tween duration and scale, and lid keys that tween, hold (tweenFrame false), switch
// display and hide (dI -1). The looping Wait movement has no drTW. The file also has one texture
// and one sheet pair.
const char* kExportJson = R"({
  "content_scale": 1.0,
  "armature_data": [{"name": "Box", "bone_data": [
    {"name": "body", "parent": "", "z": 1, "x": 0, "y": 0, "cX": 1, "cY": 1, "kX": 0, "kY": 0,
     "display_data": [{"name": "Box/body.png", "displayType": 0, "skin_data": [{"x": 2, "y": 0}]}]},
    {"name": "lid", "parent": "body", "z": 0,
     "display_data": [{"name": "Box/lid.png", "displayType": 0}, {"name": "Box/lid2.png", "displayType": 0}]}
  ]}],
  "animation_data": [{"name": "Box", "mov_data": [
    {"name": "Open", "dr": 20, "lp": false, "to": 0, "drTW": 40, "sc": 2, "mov_bone_data": [
      {"name": "lid", "dl": 0, "frame_data": [
        {"fi": 0, "dI": 0, "x": 0, "y": 10, "kX": 0, "kY": 0, "color": {"a": 255, "r": 255, "g": 255, "b": 255}},
        {"fi": 10, "dI": 0, "x": 20, "y": 10, "kX": 3.0, "kY": -3.0, "tweenFrame": false,
         "color": {"a": 55}, "bd_src": 770, "bd_dst": 1},
        {"fi": 15, "dI": 1, "x": 40, "y": 10},
        {"fi": 18, "dI": -1}
      ]}
    ]},
    {"name": "Wait", "dr": 30, "lp": true, "mov_bone_data": []}
  ]}],
  "texture_data": [{"name": "Box/lid", "width": 10, "height": 4, "pX": 0.5, "pY": 0}],
  "config_file_path": ["Box0.plist"],
  "config_png_path": ["Box0.png"]
})";

// Returns null and fills error when the text is refused.
std::unique_ptr<ExportJsonData> read(const char* text, std::string* error) {
    return DataReaderHelper::readExportJson(text, error);
}

TEST(ArmatureDataTest, ReadsArmaturesMovementsAndSheets) {
    std::string error;
    auto data = read(kExportJson, &error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->armatures.size(), 1u);
    const ArmatureData& armature = *data->armatures[0];
    ASSERT_EQ(armature.boneDataList.size(), 2u);
    EXPECT_EQ(armature.boneDataList[1].parentName, "body");
    EXPECT_EQ(armature.boneDataList[0].zOrder, 1);
    EXPECT_EQ(armature.boneDataList[1].displayDataList[1].displayName, "Box/lid2.png");
    EXPECT_FLOAT_EQ(armature.boneDataList[0].displayDataList[0].skinData.x, 2);
    const AnimationData& animation = *data->animations[0];
    const MovementData* open = animation.getMovement("Open");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->duration, 20);
    EXPECT_EQ(open->durationTween, 40);
    EXPECT_FLOAT_EQ(open->scale, 2);
    EXPECT_FALSE(open->loop);
    // The second key gives only alpha in its color and a blend pair; it is also the key that does
    // not tween.
    const FrameData& second = open->getMovementBoneData("lid")->frameList[1];
    EXPECT_FALSE(second.isTween);
    EXPECT_FLOAT_EQ(second.a, 55);
    // Red was not given in this key's color, yet it reads 255.
    EXPECT_FLOAT_EQ(second.r, 255);
    // The blend pair given in the key reads as ADDITIVE; a key without one gets
    // ALPHA_PREMULTIPLIED.
    EXPECT_EQ(second.blendFunc, cocos2d::BlendFunc::ADDITIVE);
    EXPECT_EQ(open->getMovementBoneData("lid")->frameList[0].blendFunc,
              cocos2d::BlendFunc::ALPHA_PREMULTIPLIED);
    const MovementData* wait = animation.getMovement("Wait");
    ASSERT_TRUE(wait);
    EXPECT_TRUE(wait->loop);
    // Without drTW, the tween duration takes the movement's dr of 30.
    EXPECT_EQ(wait->durationTween, 30);
    EXPECT_FLOAT_EQ(data->textures[0].pivotY, 0);
    EXPECT_EQ(data->configFiles, std::vector<std::string>{"Box0.plist"});
    EXPECT_EQ(data->configPngFiles, std::vector<std::string>{"Box0.png"});
}

TEST(ArmatureDataTest, RefusesFilesOutsideTheSubset) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{\"armature_data\": [", "not JSON"},
        {"[]", "not an object"},
        {"{}", "no armature"},
        {R"({"armature_data": {}})", "not a list"},
        {R"({"armature_data": [{"bone_data": []}]})", "no name"},
        {R"({"armature_data": [{"name": "A", "bone_data": [{"name": "b", "parent": "c"}]}]})",
         "earlier bone"},
        {R"({"armature_data": [{"name": "A", "bone_data": [{"name": "b"}, {"name": "b"}]}]})", "twice"},
        {R"({"armature_data": [{"name": "A", "bone_data": [{"name": "b", "x": "1"}]}]})", "not a number"},
        {R"({"armature_data": [{"name": "A", "bone_data": [{"name": "b",
             "display_data": [{"name": "x", "displayType": 1}]}]}]})",
         "sprite displays"},
        {R"({"armature_data": [{"name": "A"}], "animation_data": [{"name": "A", "mov_data": [
             {"name": "m", "dr": -1}]}]})",
         "negative"},
        {R"({"armature_data": [{"name": "A"}], "animation_data": [{"name": "A", "mov_data": [
             {"name": "m", "sc": 0}]}]})",
         "positive"},
        {R"({"armature_data": [{"name": "A"}], "animation_data": [{"name": "A", "mov_data": [
             {"name": "m", "mov_bone_data": [{"name": "b", "dl": 2}]}]}]})",
         "delay"},
        {R"({"armature_data": [{"name": "A"}], "animation_data": [{"name": "A", "mov_data": [
             {"name": "m", "mov_bone_data": [{"name": "b", "frame_data": [{"fi": 5}, {"fi": 2}]}]}]}]})",
         "order"},
        {R"({"armature_data": [{"name": "A"}], "animation_data": [{"name": "A", "mov_data": [
             {"name": "m", "mov_bone_data": [{"name": "b", "frame_data": [{"fi": 1e12}]}]}]}]})",
         "out of range"},
        {R"({"armature_data": [{"name": "A"}], "config_file_path": [1]})", "non-string"},
    };
    // Each case must be refused, and its error must contain the reason word, so a refusal for some
    // other cause fails the test.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(read(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ArmatureTweenTest, SamplesKeysAsTheFormatSays) {
    std::string error;
    auto data = read(kExportJson, &error);
    ASSERT_TRUE(data) << error;
    const MovementBoneData& lid = *data->animations[0]->getMovement("Open")->getMovementBoneData("lid");
    // Halfway between the first two keys: tweened, the skew the shorter way round (0 to 3 rad).
    FrameData f = Tween::sample(lid, 5);
    EXPECT_FLOAT_EQ(f.x, 10);
    EXPECT_NEAR(f.skewX, 1.5f, 1e-5);
    EXPECT_FLOAT_EQ(f.a, 155);
    EXPECT_EQ(f.displayIndex, 0);
    // The second key does not tween: it holds until the third.
    f = Tween::sample(lid, 12.5f);
    EXPECT_FLOAT_EQ(f.x, 20);
    EXPECT_EQ(f.blendFunc, cocos2d::BlendFunc::ADDITIVE);
    // Towards a key that hides the bone nothing tweens; after the last key it holds.
    f = Tween::sample(lid, 16);
    EXPECT_FLOAT_EQ(f.x, 40);
    EXPECT_EQ(f.displayIndex, 1);
    // Past the last key the state holds it, so it stays hidden; before the first key, the first
    // key's y of 10 holds.
    EXPECT_EQ(Tween::sample(lid, 100).displayIndex, -1);
    EXPECT_FLOAT_EQ(Tween::sample(lid, -3).y, 10);
}

TEST(ArmatureTweenTest, SkewsTurnTheShorterWayRound) {
    MovementBoneData bone;
    FrameData a, b;
    a.skewX = 3.0f;
    b.frameID = 10;
    b.skewX = -3.0f;
    bone.frameList = {a, b};
    // 3 rad to -3 rad is 0.28 rad through pi, not 6 rad back through 0.
    EXPECT_NEAR(Tween::sample(bone, 5).skewX, 3.0f + (2 * std::numbers::pi_v<float> - 6.0f) / 2, 1e-4);
}

TEST(ArmatureTransformTest, OppositeSkewsTurnClockwise) {
    BaseData node;
    node.x = 5;
    node.skewX = std::numbers::pi_v<float> / 2;
    node.skewY = -std::numbers::pi_v<float> / 2;
    node.scaleX = 2;
    // Skews of +pi/2 and -pi/2 with x scale 2 send (1, 0) to (0, -2) and (0, 1) to (1, 0), then
    // add the x of 5.
    const AffineMap m = TransformHelp::nodeToMatrix(node);
    // A quarter turn clockwise: the x axis points down, the y axis right.
    const cocos2d::Vec2 x = m.apply({1, 0}), y = m.apply({0, 1});
    EXPECT_NEAR(x.x, 5, 1e-5);
    EXPECT_NEAR(x.y, -2, 1e-5);
    EXPECT_NEAR(y.x, 6, 1e-5);
    EXPECT_NEAR(y.y, 0, 1e-5);
    // Child after parent.
    BaseData parent;
    parent.y = 100;
    // The child's map is applied first and the parent's 100 up after it, so the child's (5, -2)
    // ends at (5, 98).
    const cocos2d::Vec2 p = TransformHelp::concat(m, TransformHelp::nodeToMatrix(parent)).apply({1, 0});
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 98, 1e-5);
}

} // namespace
