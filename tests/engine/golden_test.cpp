/*
 * Renders small scenes through the drawing fixture and compares their pixels: sprites from a
 * packed sheet against their source pictures, and whole scenes against golden images named by each
 * test. SetUp loads the sheet's frames into the shared frame cache before every test, so frame
 * names resolve in each scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "drawing_fixture.h"

USING_NS_CC;

namespace {

class GoldenTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("packed/packed.plist");
    }

    // Makes a sprite from a frame name already in the cache and places it; adding it to a scene is
    // left to the caller.
    Sprite* frame(const char* name, const Vec2& position) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        sprite->setPosition(position);
        return sprite;
    }
};

} // namespace

// The third-party packer's sheet (trimmed frames, one turned) shows each picture exactly as the
// picture file itself does.
TEST_F(GoldenTest, PackedFramesDrawLikeTheirPictures) {
    useView(Size(100, 100), Size(100, 100));
    Scene* scene = runScene();
    // For each name, the sheet sprite and then the picture are drawn alone at the same point, each
    // read back after its own main-loop frame, and every byte of the two frames must match.
    for (const char* name : {"bar.png", "arrow.png", "ring.png", "ell.png"}) {
        Sprite* packed = frame(name, Vec2(50, 50));
        scene->addChild(packed);
        director->mainLoop();
        const std::vector<unsigned char> fromSheet = framePixels();
        packed->removeFromParent();
        Sprite* picture = Sprite::create(std::string("packed/source/") + name);
        picture->setPosition(50, 50);
        scene->addChild(picture);
        director->mainLoop();
        const std::vector<unsigned char> fromPicture = framePixels();
        size_t differing = 0;
        for (size_t i = 0; i < fromSheet.size(); ++i)
            differing += fromSheet[i] != fromPicture[i];
        EXPECT_EQ(differing, 0u) << name;
        picture->removeFromParent();
    }
}

TEST_F(GoldenTest, SpriteSheetScene) {
    // Letterboxed: 15-pixel bars at the sides.
    useView(Size(270, 180), Size(240, 180));
    Scene* scene = runScene();
    // The backdrop fills the whole design area, so any pixel outside it belongs to the side bars.
    auto* backdrop = LayerColor::create(Color4B(40, 60, 110, 255), 240, 180);
    scene->addChild(backdrop);
    // Drawn over the backdrop at alpha 90, the strip covers y 70 to 110, so the second row of
    // sprites, centred at y 110, straddles its top edge.
    auto* strip = LayerColor::create(Color4B(255, 255, 255, 90), 240, 40);
    strip->setPosition(0, 70);
    scene->addChild(strip);

    scene->addChild(frame("bar.png", Vec2(60, 160)));
    scene->addChild(frame("arrow.png", Vec2(30, 110)));
    Sprite* mirrored = frame("arrow.png", Vec2(75, 110));
    mirrored->setFlippedX(true);
    mirrored->setFlippedY(true);
    scene->addChild(mirrored);
    Sprite* tinted = frame("ring.png", Vec2(120, 110));
    tinted->setColor(Color3B(255, 150, 0));
    scene->addChild(tinted);
    Sprite* faded = frame("ell.png", Vec2(165, 110));
    faded->setOpacity(110);
    scene->addChild(faded);
    Sprite* turned = frame("arrow.png", Vec2(210, 110));
    turned->setRotation(45);
    scene->addChild(turned);
    Sprite* large = frame("ring.png", Vec2(45, 40));
    large->setScale(1.5f);
    scene->addChild(large);

    // Additive glows overlapping, through a batch node's blend function.
    auto* glows = SpriteBatchNode::create("packed/packed.png");
    // Each child takes the batch node's additive blend function, so where the neighbouring rings
    // 18 units apart overlap, their colours add up.
    glows->setBlendFunc(BlendFunc::ADDITIVE);
    scene->addChild(glows);
    for (int i = 0; i < 3; ++i) {
        Sprite* glow = frame("ring.png", Vec2(120.0f + 18 * i, 40));
        glow->setColor(Color3B(90, 160, 255));
        glows->addChild(glow);
    }
    // A 64x40 cut of the sheet texture itself, anchored at its bottom-right corner and placed at
    // (240,0), so it sits in the design area's bottom-right corner.
    Sprite* whole = Sprite::create("packed/packed.png", Rect(0, 0, 64, 40));
    whole->setAnchorPoint(Vec2(1, 0));
    whole->setPosition(240, 0);
    scene->addChild(whole);
    director->mainLoop();
    expectGolden("sprite_sheet");
}

TEST_F(GoldenTest, ClippedAndProgressNodes) {
    useView(Size(240, 180), Size(240, 180));
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(Color4B(30, 30, 30, 255), 240, 180));

    // A window onto a grid of rings, and inside it a smaller one that a second clip narrows.
    auto* stencil = LayerColor::create(Color4B(0, 0, 0, 0), 100, 70);
    // The window spans x 10 to 110 and y 100 to 170, while the 4x3 grid runs from (10,100) to
    // (100,160), so the rings centred on its left and lower edges are cut through their centres.
    stencil->setPosition(10, 100);
    auto* clip = ClippingNode::create(stencil);
    scene->addChild(clip);
    for (int i = 0; i < 12; ++i)
        clip->addChild(frame("ring.png", Vec2(10.0f + 30 * (i % 4), 100.0f + 30 * (i / 4))));
    // Inside the outer clip, the band can show only where both stencils cover: x 10 to 110, y 130
    // to 150.
    auto* innerStencil = LayerColor::create(Color4B(0, 0, 0, 0), 200, 20);
    innerStencil->setPosition(0, 130);
    auto* inner = ClippingNode::create(innerStencil);
    clip->addChild(inner);
    auto* band = LayerColor::create(Color4B(255, 220, 0, 160), 240, 180);
    inner->addChild(band);

    // A BAR timer grows from its midpoint along the axes whose rate is 1. The cases fill 60% from
    // the left, 35% outward from the centre, the arrow 50% upward, and the ell 70% on both axes
    // from the top-right corner.
    auto bar = [&](const char* name, const Vec2& position, const Vec2& midpoint, const Vec2& rate,
                   float percent) {
        auto* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName(name));
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(midpoint);
        timer->setBarChangeRate(rate);
        timer->setPercentage(percent);
        timer->setPosition(position);
        scene->addChild(timer);
        return timer;
    };
    bar("bar.png", Vec2(175, 160), Vec2(0, 0), Vec2(1, 0), 60);
    bar("bar.png", Vec2(175, 135), Vec2(0.5f, 0.5f), Vec2(1, 0), 35);
    bar("arrow.png", Vec2(140, 95), Vec2(0, 0), Vec2(0, 1), 50);
    bar("ell.png", Vec2(190, 95), Vec2(1, 1), Vec2(1, 1), 70);

    // Without setType the timer keeps its default radial type; the second one sweeps in reverse,
    // and the third is full at 100%.
    auto radial = [&](const Vec2& position, float percent, bool reverse) {
        auto* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("ring.png"));
        timer->setPercentage(percent);
        timer->setReverseDirection(reverse);
        timer->setPosition(position);
        scene->addChild(timer);
    };
    radial(Vec2(40, 40), 30, false);
    radial(Vec2(100, 40), 70, true);
    radial(Vec2(160, 40), 100, false);
    director->mainLoop();
    expectGolden("clip_progress");
}
