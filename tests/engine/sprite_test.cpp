/*
 * Checks that frames from a packed property-list sheet put trimmed and turned pictures in the
 * right place in a sprite's quad. It also checks that the frame cache loads a sheet once, unloads
 * its frames, keeps format-3 aliases, and skips and reports bad sheets and bad frames. kPacked
 * mirrors the per-frame data of the packed sheet, and the geometry test works out each expected
 * vertex and texture coordinate from it. The frame cache is a process-wide singleton, so the
 * fixture empties it after every test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "drawing_fixture.h"

USING_NS_CC;

namespace {

class SpriteTest : public DrawingTest {
protected:
    // Frames must not survive into the next test, because later tests expect names such as
    // ring.png to be absent unless they load them themselves.
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        DrawingTest::TearDown();
    }
};

// What the packer wrote for each frame: the trimmed rectangle in the texture, whether it is turned,
// and where it sat in the untrimmed picture (y down).
struct PackedFrame {
    const char* name;
    Rect frame;
    bool rotated;
    Rect sourceColorRect;
    Size sourceSize;
};

// The frame size is the untrimmed orientation, so arrow.png's 29 x 37 occupies 37 x 29 texels in
// the texture because it is turned.
const PackedFrame kPacked[] = {
    {"bar.png", {2, 2, 64, 12}, false, {8, 6, 64, 12}, {80, 24}},
    {"arrow.png", {2, 18, 29, 37}, true, {6, 4, 29, 37}, {48, 48}},
    {"ring.png", {2, 51, 29, 29}, false, {10, 10, 29, 29}, {48, 48}},
    {"ell.png", {35, 51, 24, 28}, false, {2, 2, 24, 28}, {32, 32}},
};

void expectNear(const Vec3& v, float x, float y, const std::string& what) {
    EXPECT_NEAR(v.x, x, 1e-4f) << what;
    EXPECT_NEAR(v.y, y, 1e-4f) << what;
}

void expectNear(const Tex2F& t, float u, float v, const std::string& what) {
    EXPECT_NEAR(t.u, u, 1e-6f) << what;
    EXPECT_NEAR(t.v, v, 1e-6f) << what;
}

} // namespace

TEST_F(SpriteTest, TrimmedAndTurnedFramesSitWhereTheUntrimmedPictureHadThem) {
    // With a content scale of 1.6, pixel sizes become points by division: bar.png's 80 x 24 source
    // is 50 x 15 points.
    const float scale = 1.6f;
    director->setContentScaleFactor(scale);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("packed/packed.plist");
    for (const PackedFrame& f : kPacked) {
        for (bool flipped : {false, true}) {
            const std::string what = std::string(f.name) + (flipped ? " flipped" : "");
            Sprite* sprite = Sprite::createWithSpriteFrameName(f.name);
            ASSERT_NE(sprite, nullptr) << what;
            sprite->setFlippedX(flipped);
            // The content size is the whole untrimmed picture, not the trimmed rectangle: 48 / 1.6
            // = 30 points for arrow.png.
            EXPECT_EQ(sprite->getContentSize(), f.sourceSize / scale) << what;
            EXPECT_EQ(sprite->isTextureRectRotated(), f.rotated) << what;

            // The trimmed rectangle, y up, in points; flipping mirrors it inside the picture.
            float left = f.sourceColorRect.getMinX();
            // A horizontal flip measures from the right edge. For ring.png the trimmed rectangle
            // ends at 10 + 29 = 39, so the flipped left is 48 - 39 = 9 instead of 10.
            if (flipped) left = f.sourceSize.width - f.sourceColorRect.getMaxX();
            // sourceColorRect is y down while the quad is y up, hence the subtraction: arrow.png
            // gives 48 - (4 + 37) = 7.
            const float bottom = f.sourceSize.height - f.sourceColorRect.getMaxY();
            const float w = f.sourceColorRect.size.width, h = f.sourceColorRect.size.height;
            const V3F_C4B_T2F_Quad& q = sprite->getQuad();
            // For arrow.png unflipped, this expects bottom left at (6 / 1.6, 7 / 1.6) = (3.75,
            // 4.375).
            expectNear(q.bl.vertices, left / scale, bottom / scale, what + " bl");
            expectNear(q.tr.vertices, (left + w) / scale, (bottom + h) / scale, what + " tr");

            // The picture's top-left corner in the texture: the stored rectangle's top-right when turned.
            const float x0 = f.frame.getMinX() / 128, y0 = f.frame.getMinY() / 128;
            // Dividing by 128 treats the texture as 128 texels square. A turned frame swaps width
            // and height in the texture: arrow.png spans x 2 to 2 + 37 = 39 and y 18 to 18 + 29 =
            // 47.
            const float x1 = (f.frame.getMinX() + (f.rotated ? h : w)) / 128;
            const float y1 = (f.frame.getMinY() + (f.rotated ? w : h)) / 128;
            // Flipping swaps left and right, so the picture's top-left texel moves to the
            // top-right vertex and its bottom-right texel to the bottom-left vertex.
            const Tex2F& topLeft = flipped ? q.tr.texCoords : q.tl.texCoords;
            const Tex2F& bottomRight = flipped ? q.bl.texCoords : q.br.texCoords;
            // When turned, the picture's top-left is the stored rectangle's top-right, (39, 18) /
            // 128 for arrow.png, and its bottom-right is (2, 47) / 128.
            if (f.rotated) {
                expectNear(topLeft, x1, y0, what + " top left");
                expectNear(bottomRight, x0, y1, what + " bottom right");
            } else {
                expectNear(topLeft, x0, y0, what + " top left");
                expectNear(bottomRight, x1, y1, what + " bottom right");
            }
        }
    }
}

TEST_F(SpriteTest, SheetsLoadOnceAndUnloadTheirFrames) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("packed/packed.plist");
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("packed/packed.plist"));
    SpriteFrame* ring = cache->getSpriteFrameByName("ring.png");
    ASSERT_NE(ring, nullptr);
    // A second load of the same file must leave the existing frame object in place rather than
    // replace it, which the pointer equality proves.
    cache->addSpriteFramesWithFile("packed/packed.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("ring.png"), ring);
    // The sheet's frames share the texture cached under the sibling packed.png.
    EXPECT_EQ(ring->getTexture(), director->getTextureCache()->getTextureForKey("packed/packed.png"));

    // Unloading by file drops every frame it brought and forgets that the file was loaded. The
    // reload at the end shows the file can then be added again.
    cache->removeSpriteFramesFromFile("packed/packed.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("packed/packed.plist"));
    for (const PackedFrame& f : kPacked)
        EXPECT_EQ(cache->getSpriteFrameByName(f.name), nullptr) << f.name;
    cache->addSpriteFramesWithFile("packed/packed.plist");
    EXPECT_NE(cache->getSpriteFrameByName("arrow.png"), nullptr);
}

TEST_F(SpriteTest, FormatThreeSheetsKeepTheirAliases) {
    auto* texture = director->getTextureCache()->addImage("packed/packed.png");
    const std::string sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>arrow.png</key><dict>
      <key>aliases</key><array><string>up.png</string></array>
      <key>spriteOffset</key><string>{-3.5,1.5}</string>
      <key>spriteSize</key><string>{29,37}</string>
      <key>spriteSourceSize</key><string>{48,48}</string>
      <key>textureRect</key><string>{{2,18},{37,29}}</string>
      <key>textureRotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>3</integer></dict>
</dict></plist>)";
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The sheet is parsed from memory against a texture supplied by the caller, so no image file
    // name in the sheet is consulted.
    cache->addSpriteFramesWithFileContent(sheet, texture);
    SpriteFrame* frame = cache->getSpriteFrameByName("up.png");
    ASSERT_NE(frame, nullptr);
    // An alias resolves to the same frame object as its primary name.
    EXPECT_EQ(frame, cache->getSpriteFrameByName("arrow.png"));
    // The texture rectangle is stored as 37 x 29 because the frame is turned. The frame reports it
    // in the picture's orientation, 29 x 37, matching spriteSize.
    EXPECT_EQ(frame->getRectInPixels(), Rect(2, 18, 29, 37));
    EXPECT_TRUE(frame->isRotated());
    EXPECT_EQ(frame->getOffsetInPixels(), Vec2(-3.5f, 1.5f));
    EXPECT_EQ(frame->getOriginalSizeInPixels(), Size(48, 48));

    // Removing the frame by its alias also removes it under its primary name.
    cache->removeSpriteFrameByName("up.png");
    EXPECT_EQ(cache->getSpriteFrameByName("arrow.png"), nullptr);
}

TEST_F(SpriteTest, BadSheetsAddNothingAndSayWhyOnce) {
    auto* texture = director->getTextureCache()->addImage("packed/packed.png");
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    testing::internal::CaptureStderr();
    // The same missing file is loaded twice, and the check on 169 requires that it be reported
    // only once.
    cache->addSpriteFramesWithFile("no/such.plist");
    cache->addSpriteFramesWithFile("no/such.plist");
    cache->addSpriteFramesWithFile("packed/README.md");
    // Frames outside the texture, with unreadable geometry or negative sizes are skipped.
    cache->addSpriteFramesWithFileContent(R"(<plist version="1.0"><dict><key>frames</key><dict>
        <key>outside.png</key><dict><key>frame</key><string>{{100,100},{40,40}}</string>
          <key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{40,40}</string></dict>
        <key>garbled.png</key><dict><key>frame</key><string>{{1,x},{4,4}}</string>
          <key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>
        <key>negative.png</key><dict><key>frame</key><string>{{1,1},{-4,4}}</string>
          <key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>
        <key>good.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>
          <key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>
        </dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>)",
                                          texture);
    // A name of its own on each run: a missing frame is told once a process.
    static int runs = 0;
    // The counter gives each repeat of the test in one process a new name, so the report-once rule
    // cannot hide the message on a second run.
    const std::string missing = "missing-" + std::to_string(++runs) + ".png";
    EXPECT_EQ(Sprite::createWithSpriteFrameName(missing), nullptr);
    // The second failed lookup must not log again, which the check on 174 confirms.
    EXPECT_EQ(Sprite::createWithSpriteFrameName(missing), nullptr);
    const std::string messages = testing::internal::GetCapturedStderr();

    EXPECT_NE(cache->getSpriteFrameByName("good.png"), nullptr);
    for (const char* name : {"outside.png", "garbled.png", "negative.png"})
        EXPECT_EQ(cache->getSpriteFrameByName(name), nullptr) << name;
    EXPECT_NE(messages.find("\"no/such.plist\": no such file"), std::string::npos) << messages;
    // The first and last occurrence are the same position only if the path appears exactly once in
    // the captured output.
    EXPECT_EQ(messages.find("no/such.plist"), messages.rfind("no/such.plist")) << messages;
    EXPECT_NE(messages.find("\"packed/README.md\": not a readable property list"), std::string::npos)
        << messages;
    // outside.png ends at 140, 140, garbled.png has a non-numeric coordinate, and negative.png has
    // width -4. That makes three skipped frames, reported in one summary, while good.png still
    // loads.
    EXPECT_NE(messages.find("3 malformed or out-of-texture frames skipped"), std::string::npos) << messages;
    EXPECT_NE(messages.find("no sprite frame \"" + missing + "\""), std::string::npos) << messages;
    EXPECT_EQ(messages.find(missing), messages.rfind(missing)) << messages;
}

TEST_F(SpriteTest, SheetWithAMissingTextureAddsNothing) {
    // The packed sheet names packed.png beside itself; copied elsewhere, its texture is gone.
    const std::string copy = std::filesystem::temp_directory_path() / "kelvor-orphan-sheet.plist";
    // Overwriting lets a copy left behind by an earlier run be replaced instead of making the copy
    // fail.
    std::filesystem::copy_file(fixture("packed/packed.plist"), copy,
                               std::filesystem::copy_options::overwrite_existing);
    testing::internal::CaptureStderr();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(copy);
    const std::string messages = testing::internal::GetCapturedStderr();
    std::filesystem::remove(copy);
    // This relies on the fixture's teardown, since any ring.png still cached from an earlier test
    // would make the lookup succeed.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("ring.png"), nullptr);
    EXPECT_NE(messages.find("its texture"), std::string::npos) << messages;
}
