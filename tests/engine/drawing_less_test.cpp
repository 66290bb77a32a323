#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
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
    // On the view set up, a changing scene drawn frame after frame.
    void expectPartsGiveTheWholeRedrawsPixels();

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

    // A 64 x 64 ring saved to FOLDER/ring.png and shown from that file on the scene at POSITION.
    Sprite* ringFromFile(Scene* scene, const std::filesystem::path& folder, Color3B color,
                         const Vec2& position) {
        std::filesystem::create_directories(folder);
        const std::string file = (folder / "ring.png").string();
        EXPECT_TRUE(picture(64, 64, color, [](int x, int y) {
                        return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 255 : 0;
                    })->saveToFile(file, false));
        Sprite* ring = Sprite::create(file);
        if (ring) {
            ring->setPosition(position);
            scene->addChild(ring);
        }
        return ring;
    }

    // The RGB of a pixel of the frame just drawn.
    Color3B pixel(int x, int y) const {
        int w = 0;
        const std::vector<unsigned char> rgba = framePixels(&w);
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }

    // A small square on the scene that runFrames moves every frame, so that frames are drawn while
    // nothing else changes.
    void addMover(Scene* scene, const std::string& key) {
        _mover =
            sprite(texture(key, picture(8, 8, Color3B::WHITE, [](int, int) { return 255; })), Vec2(150, 20));
        scene->addChild(_mover, 2);
    }
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) {
            _mover->setPositionX(_mover->getPositionX() == 150 ? 160 : 150);
            director->mainLoop();
        }
    }

private:
    Sprite* _mover = nullptr;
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
    useView(Size(200, 200), Size(200, 200));
    Sprite* ring = ringFromFile(runScene(), folder, Color3B(30, 160, 220), Vec2(100, 100));
    ASSERT_NE(ring, nullptr);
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

TEST_F(DrawingLessTest, APictureNoFrameShowsLetsGoOfItsUploadAndShowsTheSameWhenUncovered) {
    const std::filesystem::path folder = std::filesystem::path(KELVOR_BINARY_DIR) / "drawing-less-cover-test";
    useView(Size(200, 200), Size(200, 200));
    Scene* scene = runScene();
    Sprite* ring = ringFromFile(scene, folder, Color3B(200, 90, 40), Vec2(60, 100));
    ASSERT_NE(ring, nullptr);
    // Something moves every frame, so frames are drawn; the ring itself never changes.
    addMover(scene, "cover-test-mover");
    const SDLRenderDevice* device = view->getDevice();
    runFrames(120);
    EXPECT_NE(device->uploadedSize(ring->getTexture()), std::make_pair(0, 0)) << "shown, though not redrawn";
    const std::vector<unsigned char> shown = framePixels();

    LayerColor* cover = LayerColor::create(Color4B(10, 20, 30, 255));
    scene->addChild(cover, 1);
    runFrames(120);
    EXPECT_EQ(device->uploadedSize(ring->getTexture()), std::make_pair(0, 0)) << "covered";

    cover->removeFromParent();
    runFrames(2);
    EXPECT_EQ(framePixels(), shown);
    std::filesystem::remove_all(folder);
}

// A screen that a new node covers whole (a full-screen dialog) lets go of its pictures once the
// cover has held for two frames, not a second later; a picture merely hidden a moment keeps its
// upload until then.
TEST_F(DrawingLessTest, ACoveredScreensPicturesGoOnceANewNodeCoversTheWholeFrame) {
    const std::filesystem::path folder =
        std::filesystem::path(KELVOR_BINARY_DIR) / "drawing-less-covered-test";
    useView(Size(200, 200), Size(200, 200));
    Scene* scene = runScene();
    Sprite* covered = ringFromFile(scene, folder / "covered", Color3B(200, 90, 40), Vec2(60, 100));
    Sprite* hidden = ringFromFile(scene, folder / "hidden", Color3B(40, 90, 200), Vec2(140, 100));
    ASSERT_NE(covered, nullptr);
    ASSERT_NE(hidden, nullptr);
    addMover(scene, "covered-test-mover");
    const SDLRenderDevice* device = view->getDevice();
    runFrames(2);
    hidden->setVisible(false);
    runFrames(3);
    EXPECT_NE(device->uploadedSize(hidden->getTexture()), std::make_pair(0, 0)) << "hidden a moment";
    scene->addChild(LayerColor::create(Color4B(10, 20, 30, 255)), 1);
    runFrames(3);
    EXPECT_EQ(device->uploadedSize(covered->getTexture()), std::make_pair(0, 0)) << "covered";
    EXPECT_EQ(device->uploadedSize(hidden->getTexture()), std::make_pair(0, 0))
        << "not shown as the screen changed";
    std::filesystem::remove_all(folder);
}

// A replaced scene's pictures go as soon as the replacement is over, at the end of a transition or
// once the new scene is drawn, not a second after they were last shown: two screens' pictures do
// not lie side by side in each change.
TEST_F(DrawingLessTest, AReplacedScenesPicturesGoOnceTheReplacementIsOver) {
    const std::filesystem::path folder =
        std::filesystem::path(KELVOR_BINARY_DIR) / "drawing-less-replaced-test";
    useView(Size(200, 200), Size(200, 200));
    Sprite* shown = ringFromFile(runScene(), folder / "first", Color3B(200, 90, 40), Vec2(60, 100));
    ASSERT_NE(shown, nullptr);
    director->mainLoop();
    const SDLRenderDevice* device = view->getDevice();
    const Color3B colours[] = {Color3B(40, 200, 90), Color3B(90, 40, 200)};
    for (const bool fading : {true, false}) {
        SCOPED_TRACE(fading ? "at the end of a fade" : "replaced at once");
        Texture2D* left = shown->getTexture();
        ASSERT_NE(device->uploadedSize(left), std::make_pair(0, 0));
        Scene* next = Scene::create();
        shown = ringFromFile(next, folder / (fading ? "fading" : "at-once"), colours[fading], Vec2(140, 100));
        ASSERT_NE(shown, nullptr);
        director->replaceScene(fading ? static_cast<Scene*>(TransitionFade::create(0.3f, next)) : next);
        for (int frame = 0; frame < 60 && director->getRunningScene() != next; ++frame)
            director->mainLoop();
        ASSERT_EQ(director->getRunningScene(), next);
        director->mainLoop();
        EXPECT_EQ(device->uploadedSize(left), std::make_pair(0, 0)) << "the replaced scene's picture";
        EXPECT_NE(device->uploadedSize(shown->getTexture()), std::make_pair(0, 0)) << "the new scene's";
        EXPECT_EQ(pixel(140, 100), colours[fading]);
    }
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

TEST_F(DrawingLessTest, ALargeSheetUploadsTheRowsDrawnAndDrawsAsTheWholeSheetDoes) {
    // A 1024 x 1024 sheet full to its edges, read from a file, and the same pixels made in memory.
    const std::filesystem::path folder = std::filesystem::path(KELVOR_BINARY_DIR) / "drawing-less-rows-test";
    std::filesystem::create_directories(folder);
    Image* pixels =
        picture(1024, 1024, Color3B(90, 200, 140), [](int x, int y) { return 40 + (x * 7 + y * 3) % 200; });
    const std::string file = (folder / "sheet.png").string();
    ASSERT_TRUE(pixels->saveToFile(file, false));
    Texture2D* inRows = Director::getInstance()->getTextureCache()->addImage(file);
    Texture2D* control = texture("rows-control", pixels);
    ASSERT_NE(inRows, nullptr);

    useView(Size(400, 400), Size(400, 400));
    Scene* scene = runScene();
    const Rect top(0, 100, 200, 60), middle(300, 500, 120, 80), bottom(10, 900, 300, 50);
    auto add = [&](Texture2D* sheet, const Rect& frame, const Vec2& position, float scale) {
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet, frame));
        s->setPosition(position);
        s->setScale(scale);
        scene->addChild(s);
        return s;
    };
    // Scaled, mirrored, turned (drawn as triangles), reaching past the frame, and tinted; in the
    // control beside the whole sheet, right of x = 300, so it is uploaded whole.
    auto draw = [&](Texture2D* sheet, bool withTinted, bool withWhole) {
        scene->removeAllChildren();
        add(sheet, top, Vec2(100, 80), 1.3f);
        add(sheet, middle, Vec2(120, 200), 0.8f)->setFlippedX(true);
        add(sheet, top, Vec2(150, 320), 1.0f)->setRotation(30);
        add(sheet, middle, Vec2(10, 150), 1.5f);
        if (withTinted) {
            Sprite* tinted = add(sheet, bottom, Vec2(150, 250), 1.0f);
            tinted->setColor(Color3B(200, 120, 255));
            tinted->setOpacity(180);
        }
        if (withWhole) add(sheet, Rect(0, 0, 1024, 1024), Vec2(352, 352), 0.09f);
        director->mainLoop();
        std::vector<unsigned char> left;
        const std::vector<unsigned char> frame = framePixels();
        for (size_t row = 0; row < 400; ++row)
            left.insert(left.end(), frame.begin() + row * 1600, frame.begin() + row * 1600 + 1200);
        return left;
    };
    auto rowsHeld = [&] { return view->getDevice()->uploadedSize(inRows); };

    const std::vector<unsigned char> first = draw(inRows, false, false);
    EXPECT_EQ(rowsHeld().first, 1024);
    EXPECT_LT(rowsHeld().second, 200) << "the two frames' rows and one more each side";
    EXPECT_TRUE(inRows->holdsPixels()) << "kept while new rows may be wanted";
    for (int i = 0; i < 61; ++i)
        director->mainLoop();
    EXPECT_FALSE(inRows->holdsPixels()) << "let go a second after the last new rows";
    // New rows are read again from the file.
    const std::vector<unsigned char> second = draw(inRows, true, false);
    EXPECT_LT(rowsHeld().second, 260);

    EXPECT_EQ(draw(control, false, true), first);
    EXPECT_EQ(view->getDevice()->uploadedSize(control), std::make_pair(1024, 1024));
    EXPECT_EQ(draw(control, true, true), second);
    std::filesystem::remove_all(folder);
}

// Large sheets drawn in rows keep their decoded pixels while new rows may be wanted, but no more
// than a 1024 x 1024 sheet's worth (4 MiB) together, the sheet that grew last; the others read
// theirs again when they grow, and draw as before.
TEST_F(DrawingLessTest, LargeSheetsKeepDecodedPixelsWithinOneSheetsWorth) {
    const std::filesystem::path folder =
        std::filesystem::path(KELVOR_BINARY_DIR) / "drawing-less-budget-test";
    std::filesystem::create_directories(folder);
    std::vector<Texture2D*> fromFiles, inMemory;
    for (int i = 0; i < 3; ++i) {
        Image* pixels = picture(1024, 1024, Color3B(60 * i, 200, 140),
                                [i](int x, int y) { return 40 + (x * (5 + i) + y * 3) % 200; });
        const std::string file = (folder / ("sheet" + std::to_string(i) + ".png")).string();
        ASSERT_TRUE(pixels->saveToFile(file, false));
        fromFiles.push_back(Director::getInstance()->getTextureCache()->addImage(file));
        ASSERT_NE(fromFiles.back(), nullptr);
        inMemory.push_back(texture("budget-control-" + std::to_string(i), pixels));
    }
    useView(Size(300, 300), Size(300, 300));
    Scene* scene = runScene();
    // A frame from each sheet, then frames further down each.
    auto draw = [&](const std::vector<Texture2D*>& sheets, float top) {
        scene->removeAllChildren();
        for (size_t i = 0; i < sheets.size(); ++i) {
            Sprite* s = Sprite::createWithSpriteFrame(
                SpriteFrame::createWithTexture(sheets[i], Rect(100, top, 200, 90)));
            s->setPosition(150, 50 + 100 * static_cast<float>(i));
            scene->addChild(s);
        }
        director->mainLoop();
        return framePixels();
    };
    auto holding = [&] {
        return std::count_if(fromFiles.begin(), fromFiles.end(),
                             [](Texture2D* t) { return t->holdsPixels(); });
    };
    for (const float top : {100.0f, 700.0f}) {
        SCOPED_TRACE(::testing::Message() << "rows from " << top);
        const std::vector<unsigned char> drawn = draw(fromFiles, top);
        EXPECT_LE(holding(), 1) << "4 MiB each";
        EXPECT_EQ(draw(inMemory, top), drawn);
    }
    std::filesystem::remove_all(folder);
}

// Far larger than the design area, as the menu's turning light and drifting clouds are: the bars
// stay black.
TEST_F(DrawingLessTest, NothingIsDrawnInTheBarsAboveAndBelowTheDesignArea) {
    expectBarsUntouched(Size(540, 960), Size(480, 800), Vec2(270, 10), Vec2(270, 40));
}

TEST_F(DrawingLessTest, APortraitDesignIsPillarboxedInALandscapeWindow) {
    expectBarsUntouched(Size(1280, 720), Size(480, 853.3333f), Vec2(300, 360), Vec2(640, 360));
}

namespace {

// A scene that keeps changing a little: a background reaching past the frame, a turning light, a
// sprite crossing a scaled panel drawn with nearest sampling, a clipped strip, a fading and tinted
// sprite, sprites swapping places in the drawing order, one coming and going, one whose picture is
// made anew from time to time, and one whose edges run through the middle of pixel rows and
// columns (where a rasteriser's rule for pixels on an edge decides). Frame f changes what f gives it.
class Changing {
public:
    explicit Changing(Scene* scene) {
        auto solid = [](int, int) { return 255; };
        auto disc = [](int x, int y) { return (x - 24) * (x - 24) + (y - 24) * (y - 24) < 500 ? 230 : 0; };
        auto rays = [](int x, int y) { return (x / 8 + y / 8) % 2 ? 140 : 0; };
        _background =
            add(scene, texture("bg", picture(120, 210, Color3B(30, 60, 90), solid)), Vec2(240, 420));
        _background->setScale(4.2f);
        _light = add(scene, texture("rays", picture(96, 96, Color3B(250, 230, 120), rays)), Vec2(240, 430));
        _light->setScale(3.0f);
        Texture2D* panel =
            texture("panel", picture(50, 30, Color3B(200, 90, 60), [](int x, int) { return 120 + x; }));
        panel->setAliasTexParameters();
        add(scene, panel, Vec2(240, 200))->setScale(2.3f);
        _runner = add(scene, texture("disc", picture(48, 48, Color3B(90, 220, 120), disc)), Vec2(40, 210));
        _runner->setScale(1.5f);
        auto* strip = ClippingNode::create(LayerColor::create(Color4B::WHITE, 300, 60));
        strip->setPosition(90, 600);
        scene->addChild(strip);
        _clipped = add(strip, texture("disc", nullptr), Vec2(0, 30));
        _faded = add(scene, texture("disc", nullptr), Vec2(380, 700));
        _pair[0] = add(scene, texture("panel", nullptr), Vec2(100, 760));
        _pair[1] = add(scene, texture("disc", nullptr), Vec2(120, 770));
        _coming = add(scene, texture("disc", nullptr), Vec2(420, 120));
        _remade = add(scene, texture("disc", nullptr), Vec2(60, 420));
        remake(0);
        // 45 x 27 pixels in the window (8/9 of a design unit at 1.125 pixels each), centred on a
        // whole pixel.
        _halfway = add(scene, texture("odd", picture(45, 27, Color3B(240, 240, 240), solid)), Vec2(200, 400));
        _halfway->setScale(8.0f / 9.0f);
        _scene = scene;
    }

    void frame(int f) {
        _runner->setPositionX(40.0f + 7.3f * static_cast<float>(f));
        _clipped->setPositionX(-40.0f + 11.0f * static_cast<float>(f % 40));
        if (f % 3 == 0) _faded->setOpacity(static_cast<GLubyte>(255 - (f * 9) % 200));
        if (f % 5 == 0) _faded->setColor(Color3B(255, static_cast<GLubyte>(100 + f * 3 % 150), 200));
        if (f % 7 == 0) _pair[f % 14 == 0]->setLocalZOrder(f);
        if (f % 9 == 0) _coming->setVisible(!_coming->isVisible());
        if (f % 11 == 0) remake(f);
        _halfway->setColor(Color3B(255, static_cast<GLubyte>(f * 37 % 256), 90));
        // The light turns for a while, then stays; the background moves once.
        if (f < 12) _light->setRotation(7.0f * static_cast<float>(f));
        if (f == 30) _background->setPositionY(421);
    }

private:
    static Sprite* add(Node* parent, Texture2D* texture, const Vec2& position) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(position);
        parent->addChild(sprite);
        return sprite;
    }

    static Texture2D* texture(const std::string& key, Image* image) {
        return image ? ::texture(key, image)
                     : Director::getInstance()->getTextureCache()->getTextureForKey(key);
    }

    // A picture made anew in place of the old one, as a label makes its text: the old one goes
    // first, so the new one may well take its memory.
    void remake(int f) {
        _remade->setTexture(static_cast<Texture2D*>(nullptr));
        const Image* image = picture(40, 40, Color3B(static_cast<GLubyte>(f * 20 % 255), 40, 200),
                                     [f](int x, int y) { return (x + y + f) % 3 ? 255 : 60; });
        auto* fresh = new Texture2D();
        fresh->initWithData(image->getData(), image->getDataLen(), Texture2D::PixelFormat::RGBA8888, 40, 40,
                            Size::ZERO);
        _remade->setTexture(fresh);
        _remade->setTextureRect(Rect(0, 0, 40, 40));
        fresh->release();
    }

    Scene* _scene = nullptr;
    Sprite* _background = nullptr;
    Sprite* _light = nullptr;
    Sprite* _runner = nullptr;
    Sprite* _clipped = nullptr;
    Sprite* _faded = nullptr;
    Sprite* _pair[2] = {};
    Sprite* _coming = nullptr;
    Sprite* _remade = nullptr;
    Sprite* _halfway = nullptr;
};

} // namespace

// The covered part of a scene, a turning light under an opaque picture that reaches past the
// frame, is not drawn, and its turning draws no frame; once the cover lets it show, it does.
TEST_F(DrawingLessTest, WhatAnOpaquePictureCoversNeitherDrawsNorChangesTheFrame) {
    useView(Size(540, 960), Size(480, 853.3333f));
    Scene* scene = runScene();
    Texture2D* rays = texture("rays", picture(96, 96, Color3B(250, 230, 120),
                                              [](int x, int y) { return (x / 8 + y / 8) % 2 ? 140 : 0; }));
    Sprite* light = sprite(rays, Vec2(240, 430), 12.0f);
    scene->addChild(light);
    Sprite* cover =
        sprite(texture("cover", picture(120, 220, Color3B(20, 40, 60), [](int, int) { return 255; })),
               Vec2(240, 421), 4.0f);
    scene->addChild(cover);
    director->mainLoop();
    const unsigned long drawn = view->getFramesDrawn();
    for (int f = 1; f <= 20; ++f) {
        light->setRotation(3.0f * static_cast<float>(f));
        director->mainLoop();
    }
    EXPECT_EQ(view->getFramesDrawn(), drawn);
    EXPECT_TRUE(drawsOf(rays).empty());
    EXPECT_TRUE(renderer()->isFrameCovered());

    cover->setOpacity(200);
    director->mainLoop();
    light->setRotation(90.0f);
    director->mainLoop();
    EXPECT_EQ(view->getFramesDrawn(), drawn + 2);
    EXPECT_FALSE(drawsOf(rays).empty());
}

namespace {

// Where two frames of RGBA rows 540 pixels wide differ in colour (a window's own buffer keeps no
// alpha): how many pixels, and the first; empty when nowhere.
std::string differences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) return "frames of different sizes";
    size_t count = 0, first = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        if (std::equal(&a[i], &a[i + 3], &b[i])) continue;
        if (count++ == 0) first = i / 4;
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(first % 540) + "," +
           std::to_string(first / 540);
}

} // namespace

// Frame after frame only the rectangles that changed are drawn again, into the picture kept, and
// the picture is the very one a whole redraw gives. Every other frame is drawn whole once more to
// compare (which leaves the next frame to be drawn whole), so the frames compared are drawn in parts
// over a picture kept from the frame before. Read before the present: a window's buffer after it is
// not the program's to read.
void DrawingLessTest::expectPartsGiveTheWholeRedrawsPixels() {
    director->setOpenGLView(view);
    view->setDesignResolutionSize(480, 853.3333f, ResolutionPolicy::SHOW_ALL);
    Scene* scene = Scene::create();
    view->isHeadless() ? director->runWithScene(scene) : director->replaceScene(scene);
    Changing changing(scene);
    director->mainLoop();
    int partial = 0;
    const long frameArea = 540L * 960L;
    for (int f = 1; f <= 60; ++f) {
        changing.frame(f);
        const unsigned long drawnBefore = view->getFramesDrawn();
        view->renderScene(scene, renderer());
        EXPECT_NE(view->getFramesDrawn(), drawnBefore) << "every frame changes something";
        if (f % 2 == 0) {
            const FrameDamage& damage = renderer()->getDamage();
            long changed = 0;
            for (const PixelRect& rect : damage.getRects())
                changed += rect.area();
            partial += !damage.isWhole() && changed > 0 && changed < frameArea / 3;
            const std::vector<unsigned char> kept = framePixels();
            view->setNeedsRedraw();
            view->renderScene(scene, renderer());
            ASSERT_EQ(differences(kept, framePixels()), "") << "frame " << f;
        }
        view->swapBuffers();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    EXPECT_GE(partial, 20) << "most frames change a small part";
}

TEST_F(DrawingLessTest, DrawingOnlyWhatChangedGivesTheWholeRedrawsPixels) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window (SDL's software renderer)" : "headless");
        view = window ? GLViewImpl::create("Kelvor") : GLViewImpl::createHeadless("Kelvor", Size(540, 960));
        ASSERT_NE(view, nullptr) << "SDL_VIDEODRIVER=dummy gives a window without a display";
        expectPartsGiveTheWholeRedrawsPixels();
    }
}

// The same on the GL renderer (Mesa's, through EGL without a display), its window's buffer not
// trusted to keep the picture across presents, as on every other GPU.
TEST_F(DrawingLessTest, DrawingOnlyWhatChangedGivesTheWholeRedrawsPixelsOnGL) {
    openGLWindow(&view, false);
    if (!view) return;
    expectPartsGiveTheWholeRedrawsPixels();
}

TEST(FrameDamage, FindsWhatChangedInDisjointRectangles) {
    const PixelRect frame{0, 0, 400, 400};
    auto item = [](uint64_t signature, PixelRect bounds, bool keepWhole = false) {
        FrameItem i;
        i.signature = signature;
        i.bounds = bounds;
        i.keepWhole = keepWhole;
        return i;
    };
    const FrameItem background = item(1, frame), a = item(2, {10, 10, 50, 50}), b = item(3, {30, 30, 90, 90}),
                    far = item(4, {300, 300, 320, 320}), aMoved = item(5, {200, 10, 240, 50}),
                    panel = item(6, {100, 100, 300, 200}, true);
    struct Case {
        const char* what;
        std::vector<FrameItem> before, after;
        std::vector<PixelRect> expected;
    };
    const std::vector<Case> cases = {
        {"nothing changes", {background, a, b}, {background, a, b}, {}},
        {"a drawing moves: where it was and where it is",
         {background, a, far},
         {background, aMoved, far},
         {{10, 10, 50, 50}, {200, 10, 240, 50}}},
        // The one found out of order is drawn again, with whatever lies under and over it there.
        {"two overlapping drawings swap places", {background, a, b}, {background, b, a}, {{10, 10, 50, 50}}},
        {"two apart swap places", {background, a, far}, {background, far, a}, {{10, 10, 50, 50}}},
        {"one goes", {background, a, b, far}, {background, a, far}, {{30, 30, 90, 90}}},
        {"a drawing that must not be cut is drawn whole",
         {background, panel},
         {background, panel, far},
         {{300, 300, 320, 320}}},
        {"cut, it is",
         {background, panel},
         {background, item(7, {280, 150, 320, 170}), panel},
         {{100, 100, 320, 200}}},
        {"the background changes: all of it", {background, a}, {item(8, frame), a}, {frame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        damage.update(c.before, frame);
        EXPECT_TRUE(damage.isWhole()) << "the first frame is drawn whole";
        damage.update(c.after, frame);
        std::vector<PixelRect> rects = damage.getRects();
        auto byCorner = [](const PixelRect& l, const PixelRect& r) {
            return std::tie(l.y0, l.x0) < std::tie(r.y0, r.x0);
        };
        std::sort(rects.begin(), rects.end(), byCorner);
        EXPECT_EQ(rects, c.expected);
    }

    // Many scattered changes: few rectangles, still disjoint.
    std::vector<FrameItem> before{background}, after{background};
    for (int i = 0; i < 60; ++i) {
        const int x = (i * 37) % 380, y = (i * 61) % 380;
        before.push_back(item(100 + i, {x, y, x + 12, y + 12}));
        after.push_back(item(200 + i, {x + 3, y, x + 15, y + 12}));
    }
    FrameDamage damage;
    damage.update(before, frame);
    damage.update(after, frame);
    const std::vector<PixelRect>& rects = damage.getRects();
    EXPECT_LE(rects.size(), 12u);
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j]));
    }
}
