#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "drawing_fixture.h"

USING_NS_CC;

namespace {

using Kind = RenderCommand::Kind;

// A picture of one colour, alpha by position: shape(x, y) gives the alpha of each pixel.
template <typename Shape> Image* picture(int width, int height, Color3B color, Shape shape) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = static_cast<unsigned char>(shape(x, y));
        }
    }
    auto* image = new Image();
    image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), width, height, 8);
    image->autorelease();
    return image;
}

Texture2D* texture(const std::string& key, Image* image) {
    return Director::getInstance()->getTextureCache()->addImage(image, key);
}

class DrawingLessTest : public DrawingTest {
protected:
    Sprite* sprite(Texture2D* texture, const Vec2& position, float scale = 1.0f) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(position);
        s->setScale(scale);
        return s;
    }

    std::vector<const RenderCommand*> drawsOf(Texture2D* texture) const {
        std::vector<const RenderCommand*> out;
        for (const RenderCommand& c : renderer()->getCommands()) {
            if (c.kind != Kind::CLIP && c.texture == texture) out.push_back(&c);
        }
        return out;
    }

    void expectBarsUntouched(const Size& frame, const Size& design, const Vec2& bar, const Vec2& inside) {
        useView(frame, design);
        Scene* scene = runScene();
        auto* wide = LayerColor::create(Color4B(250, 250, 250, 255), 3000, 3000);
        wide->setPosition(-1000, -1000);
        scene->addChild(wide);
        director->mainLoop();
        EXPECT_EQ(pixel(static_cast<int>(bar.x), static_cast<int>(bar.y)), Color3B(0, 0, 0));
        EXPECT_EQ(pixel(static_cast<int>(inside.x), static_cast<int>(inside.y)), Color3B(250, 250, 250));
    }

    // The RGB of a pixel of the frame just drawn.
    Color3B pixel(int x, int y) const {
        int w = 0;
        const std::vector<unsigned char> rgba = framePixels(&w);
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

} // namespace

TEST_F(DrawingLessTest, OpaquePicturesDrawWithoutBlendingAndHideWhatTheyCover) {
    useView(Size(480, 800), Size(480, 800));
    Scene* scene = runScene();
    Texture2D* opaque =
        texture("opaque", picture(64, 64, Color3B(200, 40, 40), [](int, int) { return 255; }));
    Texture2D* hollow =
        texture("hollow", picture(64, 64, Color3B(40, 200, 40), [](int x, int) { return x < 32 ? 255 : 0; }));
    Texture2D* faded = texture("faded", picture(64, 64, Color3B(40, 40, 200), [](int, int) { return 255; }));
    scene->addChild(sprite(hollow, Vec2(100, 100)));       // under the cover below: left out
    scene->addChild(sprite(hollow, Vec2(300, 300)));       // half transparent: blended
    scene->addChild(sprite(opaque, Vec2(100, 100), 3.0f)); // covers the first one
    Sprite* translucent = sprite(faded, Vec2(300, 600));
    translucent->setOpacity(128);
    scene->addChild(translucent);
    director->mainLoop();

    ASSERT_EQ(drawsOf(opaque).size(), 1u);
    EXPECT_EQ(drawsOf(opaque)[0]->blend, BlendMode::NONE);
    ASSERT_EQ(drawsOf(hollow).size(), 1u);
    EXPECT_EQ(drawsOf(hollow)[0]->blend, BlendMode::BLEND);
    EXPECT_EQ(drawsOf(hollow)[0]->destination.origin, Vec2(268, 468));
    ASSERT_EQ(drawsOf(faded).size(), 1u);
    EXPECT_EQ(drawsOf(faded)[0]->blend, BlendMode::BLEND);
    EXPECT_EQ(pixel(100, 700), Color3B(200, 40, 40));
    EXPECT_FALSE(renderer()->isFrameCovered());

    // A picture over the whole frame spares the device its clearing; what it covers is not drawn.
    scene->addChild(sprite(opaque, Vec2(240, 400), 13.0f));
    director->mainLoop();
    EXPECT_TRUE(renderer()->isFrameCovered());
    EXPECT_TRUE(drawsOf(hollow).empty());
    EXPECT_TRUE(drawsOf(faded).empty());
    EXPECT_EQ(pixel(5, 5), Color3B(200, 40, 40));
}

TEST_F(DrawingLessTest, ALargeMostlyEmptyQuadIsDrawnInPartsWithTheSamePixels) {
    useView(Size(540, 960), Size(540, 960));
    Scene* scene = runScene();
    // Two soft blobs in opposite corners of an otherwise empty picture.
    auto blobs = [](int x, int y) {
        const int a = std::max(0, 40 - std::max(std::abs(x - 30), std::abs(y - 30)));
        const int b = std::max(0, 40 - std::max(std::abs(x - 220), std::abs(y - 220)));
        return std::min(255, 6 * std::max(a, b));
    };
    Texture2D* glow = texture("glow", picture(256, 256, Color3B(250, 240, 180), blobs));
    Sprite* turned = sprite(glow, Vec2(270, 480), 1.5f);
    turned->setRotation(20);
    scene->addChild(turned);
    director->mainLoop();

    const auto& commands = renderer()->getCommands();
    const auto clips = std::count_if(commands.begin(), commands.end(), [](const RenderCommand& c) {
        return c.kind == Kind::CLIP && c.clipped;
    });
    EXPECT_GE(clips, 2);
    ASSERT_FALSE(drawsOf(glow).empty());
    const RenderCommand& part = *drawsOf(glow)[0];
    ASSERT_EQ(part.vertexCount, 4u);

    // The same quad drawn whole by SDL alone.
    int w = 0, h = 0;
    const std::vector<unsigned char> drawn = framePixels(&w, &h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* whole =
        SDL_CreateTexture(plain, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_UpdateTexture(whole, nullptr, glow->getPixels().data(), 256 * 4);
    SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(plain, 0, 0, 0, 255);
    SDL_RenderClear(plain);
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(plain, whole,
                       reinterpret_cast<const SDL_Vertex*>(&renderer()->getVertices()[part.firstVertex]), 4,
                       indices, 6);
    std::vector<unsigned char> expected(drawn.size());
    SDL_RenderReadPixels(plain, nullptr, SDL_PIXELFORMAT_RGBA32, expected.data(), w * 4);
    SDL_DestroyTexture(whole);
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(surface);
    size_t differing = 0, lit = 0;
    for (size_t i = 0; i < drawn.size(); i += 4) {
        differing += !std::equal(&drawn[i], &drawn[i + 3], &expected[i]);
        lit += drawn[i] != 0;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(lit, 1000u) << "the blobs show";
}

TEST_F(DrawingLessTest, TexturesFromFilesLetGoOfTheirPixelsAndReadThemAgain) {
    const std::filesystem::path folder = std::filesystem::path(KELVOR_BINARY_DIR) / "drawing-less-test";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "ring.png").string();
    ASSERT_TRUE(picture(64, 64, Color3B(30, 160, 220), [](int x, int y) {
                    return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 255 : 0;
                })->saveToFile(file, false));
    useView(Size(200, 200), Size(200, 200));
    Scene* scene = runScene();
    Sprite* ring = Sprite::create(file);
    ASSERT_NE(ring, nullptr);
    ring->setPosition(100, 100);
    scene->addChild(ring);
    director->mainLoop();
    const std::vector<unsigned char> first = framePixels();
    EXPECT_FALSE(ring->getTexture()->holdsPixels());

    // A new drawing surface needs the pixels again: they come from the file.
    view->setFrameSize(100, 100);
    director->mainLoop();
    view->setFrameSize(200, 200);
    director->mainLoop();
    EXPECT_EQ(framePixels(), first);
    EXPECT_FALSE(ring->getTexture()->holdsPixels());
    std::filesystem::remove_all(folder);
}

TEST_F(DrawingLessTest, ASheetsEmptyMarginIsNotUploadedAndEveryDrawShowsTheSame) {
    // A 512 x 512 sheet holding a 100 x 60 picture in its top-left corner; the rest is zero words,
    // or, in the control, transparent but for one texel of colour in the far corner.
    auto sheet = [](const std::string& key, bool markedCorner) {
        std::vector<unsigned char> rgba(512 * 512 * 4, 0);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 100; ++x) {
                unsigned char* p = &rgba[(static_cast<size_t>(y) * 512 + x) * 4];
                p[0] = static_cast<unsigned char>(2 * x);
                p[1] = static_cast<unsigned char>(4 * y);
                p[2] = 90;
                p[3] = static_cast<unsigned char>(x == 99 || y == 59 ? 255 : 100 + x + y);
            }
        }
        if (markedCorner) rgba[rgba.size() - 4] = 1;
        auto* image = new Image();
        image->initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), 512, 512, 8);
        image->autorelease();
        return texture(key, image);
    };
    Texture2D* control = sheet("control", true);
    useView(Size(400, 400), Size(400, 400));
    Scene* scene = runScene();
    enum class Extra { NONE, TURNED, WHOLE };
    auto drawFrom = [&](Texture2D* source, Extra extra) {
        scene->removeAllChildren();
        Sprite* upright =
            Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(source, Rect(0, 0, 100, 60)));
        upright->setPosition(150, 150);
        upright->setScale(2.3f);
        scene->addChild(upright);
        Sprite* flipped =
            Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(source, Rect(40, 20, 60, 40)));
        flipped->setPosition(300, 320);
        flipped->setScale(1.7f);
        flipped->setFlippedX(true);
        scene->addChild(flipped);
        if (extra == Extra::TURNED) {
            Sprite* turned =
                Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(source, Rect(0, 0, 100, 60)));
            turned->setPosition(200, 260);
            turned->setRotation(30);
            scene->addChild(turned);
        } else if (extra == Extra::WHOLE) {
            scene->addChild(sprite(source, Vec2(200, 100), 0.5f));
        }
        director->mainLoop();
        return framePixels();
    };

    for (Extra extra : {Extra::NONE, Extra::TURNED, Extra::WHOLE}) {
        Texture2D* padded = sheet("padded-" + std::to_string(static_cast<int>(extra)), false);
        const std::vector<unsigned char> fromPadded = drawFrom(padded, extra);
        // Copies and triangles from the corner need the corner only; the whole sheet needs it all.
        EXPECT_EQ(view->getDevice()->uploadedSize(padded),
                  extra == Extra::WHOLE ? std::make_pair(512, 512) : std::make_pair(101, 61));
        EXPECT_EQ(drawFrom(control, extra), fromPadded);
        EXPECT_EQ(view->getDevice()->uploadedSize(control), std::make_pair(512, 512));
    }
}

// Far larger than the design area, as the menu's turning light and drifting clouds are: the bars
// stay black.
TEST_F(DrawingLessTest, NothingIsDrawnInTheBarsAboveAndBelowTheDesignArea) {
    expectBarsUntouched(Size(540, 960), Size(480, 800), Vec2(270, 10), Vec2(270, 40));
}

TEST_F(DrawingLessTest, APortraitDesignIsPillarboxedInALandscapeWindow) {
    expectBarsUntouched(Size(1280, 720), Size(480, 853.3333f), Vec2(300, 360), Vec2(640, 360));
}
