#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "drawing_fixture.h"
#include "support/picture_check.h"

USING_NS_CC;

namespace {

// The same scenes drawn by SDL's software renderer (headless) and by its GL renderer (Mesa's,
// through EGL without a display), whose pictures must agree.
class RenderersAgreeTest : public DrawingTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    void show(GLViewImpl* shown, Scene* scene) {
        view = shown;
        director->setOpenGLView(view);
        view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::SHOW_ALL);
        director->getRunningScene() ? director->replaceScene(scene) : director->runWithScene(scene);
        director->mainLoop();
    }

    // The thumbnail of the frame drawn whole, read before it is presented: a window's buffer after a present
    // is not the program's to read.
    picture_check::Thumbnail drawnWhole() {
        view->setNeedsRedraw();
        view->renderScene(director->getRunningScene(), renderer());
        int width = 0, height = 0;
        const std::vector<unsigned char> pixels = framePixels(&width, &height);
        const picture_check::Thumbnail drawn = picture_check::thumbnailOf(pixels.data(), width, height);
        view->swapBuffers();
        return drawn;
    }
};

// An opaque picture whose colour changes slowly from texel to texel, so smoothing changes it by a
// level at most while texels from elsewhere on the sheet differ plainly, down to row 3000 and
// across to column 996 of a 1024 x 4096 sheet: the rest is the sheet's empty margin.
Image* tallSheet() {
    constexpr int kWide = 1024, kHigh = 4096, kUsedWide = 997, kUsedHigh = 3001;
    std::vector<unsigned char> rgba(static_cast<size_t>(kWide) * kHigh * 4, 0);
    for (int y = 0; y < kUsedHigh; ++y) {
        for (int x = 0; x < kUsedWide; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * kWide + x) * 4];
            p[0] = static_cast<unsigned char>(x / 4);
            p[1] = static_cast<unsigned char>(y % 512 / 2);
            p[2] = static_cast<unsigned char>(y / 12);
            p[3] = 255;
        }
    }
    auto* image = new Image();
    image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), kWide, kHigh, 8);
    image->autorelease();
    return image;
}

} // namespace

// Regions from the far end of a sheet larger than the decoded pixels a device keeps (its last
// rows and columns, past a margin left out of the upload) look on GL as on the software renderer;
// and so again once the sheet's upload was let go, no frame having shown it, and taken again.
TEST_F(RenderersAgreeTest, TheFarEndOfATallSheetDrawsOnGLAsOnTheSoftwareRenderer) {
    const std::filesystem::path folder = std::filesystem::path(KELVOR_BINARY_DIR) / "renderers-agree-test";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "tall.png").string();
    ASSERT_TRUE(tallSheet()->saveToFile(file, false));
    Texture2D* sheet = director->getTextureCache()->addImage(file);
    ASSERT_NE(sheet, nullptr);

    // Each view draws the scene, lets the sheet go while a cover hides it, and draws it again.
    auto drawOn = [&](GLViewImpl* target) {
        Scene* scene = Scene::create();
        auto add = [&](const Rect& region, const Vec2& place) {
            Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet, region));
            s->setAnchorPoint(Vec2::ZERO);
            s->setPosition(place);
            scene->addChild(s);
            return s;
        };
        // Small pictures near the end, as a sheet's coins and digits lie, some with edges in columns
        // whose place on the smaller upload is no float; its last corner, its last rows across, its
        // first corner, and one scaled.
        const Rect small[] = {{459, 2940, 44, 44}, {250, 2900, 40, 40}, {500, 2950, 40, 40},
                              {63, 2960, 40, 40},  {207, 2930, 48, 48}, {510, 2880, 40, 40}};
        for (int i = 0; i < 6; ++i)
            add(small[i], Vec2(20.0f + 80.0f * static_cast<float>(i), 860));
        add(Rect(900, 2900, 97, 101), Vec2(20, 20));
        add(Rect(0, 2950, 400, 51), Vec2(20, 200));
        add(Rect(0, 0, 150, 148), Vec2(300, 500));
        add(Rect(252, 2955, 30, 30), Vec2(100, 600))->setScale(2.0f);
        show(target, scene);
        std::vector<picture_check::Thumbnail> frames{drawnWhole()};
        auto* cover = LayerColor::create(Color4B(10, 20, 30, 255));
        scene->addChild(cover, 1);
        auto* mover = LayerColor::create(Color4B::WHITE, 8, 8);
        scene->addChild(mover, 2);
        for (int f = 0; f < 70; ++f) {
            mover->setPositionX(static_cast<float>(f % 2 * 10));
            director->mainLoop();
        }
        EXPECT_EQ(view->getDevice()->uploadedSize(sheet), std::make_pair(0, 0)) << "let go while covered";
        cover->removeFromParent();
        mover->removeFromParent();
        frames.push_back(drawnWhole());
        return frames;
    };

    useView(Size(kWidth, kHeight), Size(kWidth, kHeight));
    const auto software = drawOn(view);
    GLViewImpl* gl = nullptr;
    openGLWindow(&gl);
    if (!gl) return;
    const auto onGL = drawOn(gl);
    ASSERT_EQ(onGL.size(), software.size());
    // GL smooths where the software renderer takes the nearest texel, alike on average.
    EXPECT_EQ(picture_check::blocksOff(software[0], onGL[0]), 0) << "first drawn";
    EXPECT_EQ(picture_check::blocksOff(software[1], onGL[1]), 0) << "let go and taken again";
    std::filesystem::remove_all(folder);
}
