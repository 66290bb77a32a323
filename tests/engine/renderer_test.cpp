/*
 * Checks the drawing path: how blend functions map to blend modes, how sprites become recorded
 * render commands (batched triangle runs, copies and clips), and what clipping, perspective,
 * letterboxing, redraw skipping and screen captures give in pixels. It also checks how SDL window
 * input reaches touch, key and life-cycle listeners. Most tests build a scene on the DrawingTest
 * fixture and run one director->mainLoop() per frame. They then read the renderer's command list,
 * its vertices or the frame's RGBA pixels.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "drawing_fixture.h"

USING_NS_CC;

namespace {

using Kind = RenderCommand::Kind;

class RendererTest : public DrawingTest {
protected:
    // Loads a file from packed/source/ and places the sprite; with the default centre anchor,
    // position is the sprite's middle.
    Sprite* sprite(const char* file, const Vec2& position) {
        Sprite* s = Sprite::create(std::string("packed/source/") + file);
        s->setPosition(position);
        return s;
    }

    // Lists the kind of each command the last frame recorded, so a test can check the order and
    // the count of commands with one comparison.
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const RenderCommand& c : renderer()->getCommands())
            out.push_back(c.kind);
        return out;
    }
};

// Rotation about the node's vertical centre line, as the 3D camera actions make it.
Mat4 turnAboutY(float degrees, float centreX) {
    // Cosine and sine of the angle. At 60 degrees c is 0.5, which halves a width seen from the
    // front.
    const float c = std::cos(CC_DEGREES_TO_RADIANS(degrees)), s = std::sin(CC_DEGREES_TO_RADIANS(degrees));
    Mat4 toCentre, back;
    Mat4::createTranslation(-centreX, 0, 0, &toCentre);
    Mat4::createTranslation(centreX, 0, 0, &back);
    // The matrix for a turn about the Y axis: x and z mix, and y stays as it is.
    const Mat4 turn(c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1);
    // The rightmost factor acts first: shift the centre line to x = 0, turn, shift back. With 180
    // degrees and centreX 24, x = 0 goes to 48 and x = 48 goes to 0, so a 48-wide quad is mirrored
    // in place.
    return back * turn * toCentre;
}

} // namespace

// Each row pairs a source/destination factor pair with the mode it must give. The last row is a
// pair matching none of the named functions, and it is expected to fall back to BLEND.
TEST_F(RendererTest, BlendFunctionsBecomeStraightAlphaModes) {
    const struct {
        BlendFunc blend;
        BlendMode mode;
    } cases[] = {
        {BlendFunc::ALPHA_PREMULTIPLIED, BlendMode::BLEND},
        {BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendMode::BLEND},
        {BlendFunc::ADDITIVE, BlendMode::ADD},
        {{GL_ONE, GL_ONE}, BlendMode::ADD},
        {BlendFunc::DISABLE, BlendMode::NONE},
        {{GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA}, BlendMode::MOD},
        {{GL_ZERO, GL_SRC_COLOR}, BlendMode::MOD},
        {{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR}, BlendMode::BLEND},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blendModeFor(c.blend), c.mode) << c.blend.src << "/" << c.blend.dst;
}

TEST_F(RendererTest, RunsOfOneTextureAndBlendDrawInOneCall) {
    // The null backend: a renderer without a device on a windowless view.
    auto* headless = GLViewHeadless::create(Size(480, 800));
    director->setOpenGLView(headless);
    headless->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);
    Renderer null;
    director->setRenderer(&null);
    Scene* scene = runScene();
    // Three rings in a row, then an additive ring, two more rings, a bar, an untextured layer and
    // a ring left of the window.
    for (int i = 0; i < 3; ++i)
        scene->addChild(sprite("ring.png", Vec2(50.0f + 50 * i, 100)));
    Sprite* glow = sprite("ring.png", Vec2(50, 200));
    glow->setBlendFunc(BlendFunc::ADDITIVE);
    scene->addChild(glow);
    scene->addChild(sprite("ring.png", Vec2(100, 200)));
    scene->addChild(sprite("ring.png", Vec2(150, 200)));
    scene->addChild(sprite("bar.png", Vec2(100, 300)));
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 100), 50, 50));
    Sprite* offscreen = sprite("ring.png", Vec2(-100, 100));
    scene->addChild(offscreen);

    // Without the fast path, the nine nodes give five TRIANGLES commands. The three rings share
    // one command; the additive ring breaks the run; the next two rings form a new run; then come
    // the bar and the layer. The offscreen ring gives no command.
    null.setCopyFastPath(false);
    director->mainLoop();
    EXPECT_EQ(kinds(), std::vector<Kind>(5, Kind::TRIANGLES));
    EXPECT_EQ(null.getDrawCallCount(), 5u);
    const auto& commands = null.getCommands();
    // Three quads at six indices each.
    EXPECT_EQ(commands[0].indexCount, 18u);
    EXPECT_EQ(commands[1].blend, BlendMode::ADD);
    // Two quads at four vertices each.
    EXPECT_EQ(commands[2].vertexCount, 8u);
    // The colour layer draws with no texture.
    EXPECT_EQ(commands[4].texture, nullptr);

    // With the software renderer's fast path, plain axis-aligned quads are copies; a turned one is not.
    null.setCopyFastPath(true);
    // Each node that is not turned becomes its own COPY, eight in all; the turned additive ring
    // still needs triangles.
    glow->setRotation(30);
    director->mainLoop();
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::COPY, Kind::COPY, Kind::COPY, Kind::TRIANGLES, Kind::COPY,
                                          Kind::COPY, Kind::COPY, Kind::COPY}));
    const RenderCommand& first = null.getCommands()[0];
    EXPECT_EQ(first.source, Rect(0, 0, 48, 48));
    // The 48-pixel ring at (50, 100) has its left edge at 50 - 24 = 26. Its top, counted down from
    // the window's top, is at 800 - 100 - 24 = 676.
    EXPECT_EQ(first.destination, Rect(26, 676, 48, 48));
    // Detaches the stack renderer before it goes out of scope.
    director->setRenderer(nullptr);
}

TEST_F(RendererTest, NestedClippingNodesClipToTheirOverlap) {
    // Scale 1.125, the design area 30 pixels below the frame's top.
    useView(Size(540, 960), Size(480, 800));
    Scene* scene = runScene();
    // Stencils are transparent colour layers, since only the area they cover matters.
    auto* outerStencil = LayerColor::create(Color4B(0, 0, 0, 0), 200, 100);
    outerStencil->setPosition(20, 40);
    auto* outer = ClippingNode::create(outerStencil);
    scene->addChild(outer);
    auto* innerStencil = LayerColor::create(Color4B(0, 0, 0, 0), 300, 60);
    innerStencil->setPosition(0, 50);
    auto* inner = ClippingNode::create(innerStencil);
    inner->setPosition(100, 0);
    outer->addChild(inner);
    inner->addChild(sprite("ring.png", Vec2(50, 80)));
    inner->addChild(sprite("ring.png", Vec2(50, 300))); // outside both: not drawn at all
    outer->addChild(sprite("ring.png", Vec2(60, 90)));
    scene->addChild(sprite("ring.png", Vec2(300, 500)));
    director->mainLoop();

    // Each drawn sprite is preceded by the clip it needs.
    EXPECT_EQ(kinds(),
              (std::vector<Kind>{Kind::CLIP, Kind::COPY, Kind::CLIP, Kind::COPY, Kind::CLIP, Kind::COPY}));
    const auto& commands = renderer()->getCommands();
    auto expectRect = [](const Rect& r, float x, float y, float w, float h) {
        EXPECT_NEAR(r.origin.x, x, 1e-3f);
        EXPECT_NEAR(r.origin.y, y, 1e-3f);
        EXPECT_NEAR(r.size.width, w, 1e-3f);
        EXPECT_NEAR(r.size.height, h, 1e-3f);
    };
    ASSERT_TRUE(commands[0].clipped);
    // The inner stencil spans x 100..400, y 50..110 in the world, and the outer spans x 20..220, y
    // 40..140. Their overlap is x 100..220, y 50..110. Scaled by 1.125 it is 135 by 67.5 pixels at
    // x 112.5, with its top at 30 + (800 - 110) * 1.125 = 806.25.
    expectRect(commands[0].destination, 112.5f, 806.25f, 135.0f, 67.5f);
    ASSERT_TRUE(commands[2].clipped);
    // The outer stencil alone: x 20 * 1.125 = 22.5 and top 30 + (800 - 140) * 1.125 = 772.5.
    expectRect(commands[2].destination, 22.5f, 772.5f, 225.0f, 112.5f);
    // Outside the clipping nodes drawing stays inside the design area, which leaves out the bars.
    ASSERT_TRUE(commands[4].clipped);
    expectRect(commands[4].destination, 0.0f, 30.0f, 540.0f, 900.0f);

    // Nothing shows without a stencil.
    outer->setStencil(nullptr);
    director->mainLoop();
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::CLIP, Kind::COPY}));
}

TEST_F(RendererTest, ATouchLandsOnWhatIsDrawnThere) {
    useView(Size(540, 960), Size(480, 800));
    Scene* scene = runScene();
    auto* board = Node::create();
    board->setPosition(200, 300);
    board->setRotation(30);
    board->setScale(0.75f);
    scene->addChild(board);
    Sprite* cat = sprite("arrow.png", Vec2(40, 60));
    cat->setRotation(-15);
    board->addChild(cat);
    director->mainLoop();

    // A point in the cat's own coordinates.
    const Vec2 point(12, 30);
    Vec2 window;
    // Maps the point through the cat's full transform and the view's scale and bars to a window
    // position. A touch there must come back as the same node-space point, so drawing and hit
    // testing agree.
    ASSERT_TRUE(renderer()->toWindow(cat->getNodeToWorldTransform(), Vec3(point.x, point.y, 0), &window));
    Vec2 touched;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        touched = cat->convertTouchToNodeSpace(touch);
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, cat);
    intptr_t id = 1;
    // Sends one touch with id 1 at the window position, then lifts it.
    view->handleTouchesBegin(1, &id, &window.x, &window.y);
    view->handleTouchesEnd(1, &id, &window.x, &window.y);
    EXPECT_NEAR(touched.x, point.x, 1e-3f);
    EXPECT_NEAR(touched.y, point.y, 1e-3f);
}

TEST_F(RendererTest, TurnedNodesAreProjectedWithPerspective) {
    // Frame equal to design, so one design unit is one pixel.
    useView(Size(480, 800), Size(480, 800));
    Scene* scene = runScene();
    Sprite* card = sprite("ring.png", Vec2(240, 400));
    scene->addChild(card);
    director->mainLoop();
    const RenderCommand flat = renderer()->getCommands().at(0);
    ASSERT_EQ(flat.kind, Kind::COPY);

    // Half a turn shows the same rectangle mirrored.
    const Mat4 halfTurn = turnAboutY(180, 24);
    card->setAdditionalTransform(&halfTurn);
    director->mainLoop();
    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::COPY});
    const RenderCommand& mirrored = renderer()->getCommands()[0];
    EXPECT_TRUE(mirrored.flipX);
    EXPECT_FALSE(mirrored.flipY);
    // The mirrored copy must sit on the flat one's left and top edges.
    EXPECT_NEAR(mirrored.destination.getMinX(), flat.destination.getMinX(), 1e-2f);
    EXPECT_NEAR(mirrored.destination.getMaxY(), flat.destination.getMaxY(), 1e-2f);

    // A sixth of a turn: half as wide, the edge nearer the eye taller than the far one.
    const Mat4 turned = turnAboutY(60, 24);
    card->setAdditionalTransform(&turned);
    director->mainLoop();
    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::TRIANGLES});
    const auto& w = renderer()->getVertices();
    // Vertices 0 and 1 are read as the left edge (bottom, top) and 2 and 3 as the right edge.
    const float left = w[0].x, right = w[2].x;
    EXPECT_NEAR(right - left, 24.0f, 0.5f);
    const float leftHeight = w[1].y - w[0].y, rightHeight = w[3].y - w[2].y;
    EXPECT_GT(std::fabs(leftHeight - rightHeight), 0.1f);
    EXPECT_NEAR((leftHeight + rightHeight) / 2, 48.0f, 0.5f);

    // The camera action turns it the same way.
    card->setAdditionalTransform(nullptr);
    // An orbit of the camera through 60 degrees over half a second; after the frames below, the
    // quad is expected to match the 60-degree turn above.
    card->runAction(OrbitCamera::create(0.5f, 1, 0, 0, 60, 0, 0));
    for (int i = 0; i < 40; ++i)
        director->mainLoop();
    ASSERT_EQ(kinds(), std::vector<Kind>{Kind::TRIANGLES});
    const auto& o = renderer()->getVertices();
    // The width is taken as an absolute value, so either direction of turn passes.
    EXPECT_NEAR(std::fabs(o[2].x - o[0].x), 24.0f, 0.5f);
    EXPECT_NEAR((o[1].y - o[0].y + o[3].y - o[2].y) / 2, 48.0f, 0.5f);
}

TEST_F(RendererTest, AResizedFrameKeepsTheDesignAreaLetterboxed) {
    useView(Size(540, 960), Size(480, 800));
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(Color4B(200, 100, 50, 255)));
    // The new frame's scale is min(800/480, 600/800) = 0.75. The design area is 480 * 0.75 = 360
    // wide and centred at (800 - 360) / 2 = 220.
    view->setFrameSize(800, 600);
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.75f);
    EXPECT_EQ(view->getViewPortRect(), Rect(220, 0, 360, 600));
    director->mainLoop();
    int w = 0, h = 0;
    const std::vector<unsigned char> pixels = framePixels(&w, &h);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    // Reads the red byte of a pixel in the RGBA rows, four bytes per pixel.
    auto red = [&](int x, int y) { return pixels[4 * static_cast<size_t>(y * w + x)]; };
    // Columns 219 and 580 lie just outside the design band 220..579.
    EXPECT_EQ(red(219, 300), 0);   // the bar
    EXPECT_EQ(red(220, 300), 200); // the design area's first column
    EXPECT_EQ(red(579, 300), 200);
    EXPECT_EQ(red(580, 300), 0);
}

TEST_F(RendererTest, AStillScreenIsNotDrawnAgain) {
    useView(Size(100, 100), Size(100, 100));
    Scene* scene = runScene();
    Sprite* ring = sprite("ring.png", Vec2(50, 50));
    scene->addChild(ring);
    director->mainLoop();
    // The frame count after the first frame, the base for the counts below.
    const unsigned long drawn = view->getFramesDrawn();
    for (int i = 0; i < 10; ++i)
        director->mainLoop();
    EXPECT_EQ(view->getFramesDrawn(), drawn);

    // Moving a node forces one new frame, and so does changing a texture's filtering.
    ring->setPositionX(51);
    director->mainLoop();
    EXPECT_EQ(view->getFramesDrawn(), drawn + 1);
    ring->getTexture()->setAliasTexParameters();
    director->mainLoop();
    EXPECT_EQ(view->getFramesDrawn(), drawn + 2);
    // A capture draws its frame, the same picture.
    const std::vector<unsigned char> shown = framePixels();
    const std::string path = (std::filesystem::temp_directory_path() / "kelvor-capture.png").string();
    bool captured = false;
    // The callback reports whether saving worked; the capture happens during the next mainLoop,
    // which draws one more frame.
    utils::captureScreen([&](bool ok, const std::string&) { captured = ok; }, path);
    director->mainLoop();
    EXPECT_TRUE(captured);
    EXPECT_EQ(view->getFramesDrawn(), drawn + 3);
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    // Equal byte length means the same size and four bytes per pixel.
    ASSERT_EQ(saved.getDataLen(), static_cast<ssize_t>(shown.size()));
    size_t differing = 0;
    // Compares the three colour bytes [i, i + 3) of each pixel and leaves alpha out; each pixel
    // that differs counts once.
    for (size_t i = 0; i < shown.size(); i += 4)
        differing += !std::equal(&shown[i], &shown[i + 3], saved.getData() + i);
    EXPECT_EQ(differing, 0u);
    std::filesystem::remove(path);
}

namespace {

// An application that does nothing at launch or on background changes; it exists so window events
// have a handler to reach.
class WindowApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

void push(SDL_Event event) {
    // Stamps the event with the current tick count before queueing it.
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

// which defaults to 0, a real mouse; SDL_TOUCH_MOUSEID marks a click SDL made up from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

} // namespace

TEST_F(RendererTest, WindowInputBecomesOneTouchKeysAndLifeCycleEvents) {
    WindowApp app;
    std::vector<Application::WindowEvent> lifeCycle;
    app.setWindowEventHandler([&](Application::WindowEvent e) { lifeCycle.push_back(e); });
    view = GLViewImpl::create("Kelvor");
    ASSERT_NE(view, nullptr) << "SDL_VIDEODRIVER=dummy gives a window without a display";
    director->setOpenGLView(view);
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::SHOW_ALL);
    Scene* scene = runScene();
    std::vector<std::string> log;
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](Touch* t, Event*) {
        log.push_back("began " + std::to_string(int(t->getLocation().x)) + "," +
                      std::to_string(int(t->getLocation().y)));
        return true;
    };
    touches->onTouchEnded = [&](Touch*, Event*) { log.push_back("ended"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        log.push_back(code == EventKeyboard::KeyCode::KEY_BACK ? "back down" : "other key");
    };
    keys->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { log.push_back("key up"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);

    push(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID)); // made up from a touch: dropped
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480));
    push(mouseButton(SDL_MOUSEBUTTONUP, 270, 480));
    // Escape is expected to arrive as KEY_BACK.
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    push(key(SDL_KEYUP, SDLK_ESCAPE));
    // The expected log has no "other key", so this press must reach no listener.
    push(key(SDL_KEYDOWN, SDLK_a));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // One poll handles every queued event in order.
    view->pollEvents();

    // The click arrives in design coordinates as 240,400; the dropped touch-made click adds
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"began 240,400", "ended", "back down", "key up"}));
    using W = Application::WindowEvent;
    // The expected list holds one CLOSE_REQUESTED for the close event and SDL_QUIT together.
    EXPECT_EQ(lifeCycle, (std::vector<W>{W::FOCUS_LOST, W::MINIMIZED, W::RESTORED, W::CLOSE_REQUESTED}));
}

namespace {

// A green sheet with a red frame on it.
Texture2D* sheetWithRedFrame(int width, int height, const Rect& frame) {
    // Zero-filled, so blue stays 0 in every pixel.
    std::vector<unsigned char> sheet(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &sheet[(static_cast<size_t>(y) * width + x) * 4];
            // A pixel is red when its centre lies in the frame. For Rect(32, 32, 64, 64), that
            // means columns and rows 32..95.
            const bool red = frame.containsPoint(Vec2(x + 0.5f, y + 0.5f));
            p[0] = red ? 255 : 0;
            p[1] = red ? 0 : 255;
            p[3] = 255;
        }
    // The image is released once the texture is made. The texture keeps the reference from new,
    // which the caller must release.
    auto* image = new Image();
    EXPECT_TRUE(image->initWithRawData(sheet.data(), static_cast<ssize_t>(sheet.size()), width, height, 8));
    auto* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithImage(image));
    image->release();
    return texture;
}

} // namespace

// A turned frame of a sheet many times larger than the window covers it with the frame's own colour
// only: nothing of its neighbours on the sheet may show where its triangles reach far outside.
TEST_F(RendererTest, ATurnedFrameFarLargerThanTheWindowShowsOnlyItsOwnPixels) {
    useView(Size(540, 960), Size(540, 960));
    Scene* scene = runScene();
    // A 64-pixel red frame with 32 green pixels around it on every side.
    Texture2D* texture = sheetWithRedFrame(128, 128, Rect(32, 32, 64, 64));
    for (float scale : {3.0f, 12.0f, 40.0f})
        for (float degrees : {30.0f, 100.0f, 215.0f}) {
            scene->removeAllChildren();
            // The sprite shows only the frame's region of the sheet.
            Sprite* big = Sprite::createWithTexture(texture, Rect(32, 32, 64, 64));
            big->setPosition(270, 480);
            big->setScale(scale);
            big->setRotation(degrees);
            scene->addChild(big);
            director->mainLoop();
            const std::vector<unsigned char> pixels = framePixels();
            size_t green = 0;
            for (size_t i = 0; i < pixels.size(); i += 4)
                if (pixels[i + 1] != 0) ++green;
            EXPECT_EQ(green, 0u) << "scale " << scale << ", turned " << degrees << " degrees";
        }
    texture->release();
}

// A turned frame far into its sheet and over a thousand pixels across is more than SDL's software
// triangle filler can take as one triangle: it is still drawn whole, in its own colour, and nothing
// else.
TEST_F(RendererTest, ATurnedFrameTooLargeForOneTriangleIsDrawnWholeInItsOwnColour) {
    // At scale 18 the 64-pixel frame spans 1152 pixels.
    const float side = 1200;
    useView(Size(side, side), Size(side, side));
    Scene* scene = runScene();
    const Rect frame(896, 32, 64, 64);
    // The frame starts 896 pixels into a 1024-wide sheet.
    Texture2D* texture = sheetWithRedFrame(1024, 128, frame);
    for (float scale : {12.0f, 16.0f, 18.0f})
        for (float degrees : {30.0f, 100.0f, 215.0f}) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << ", turned " << degrees << " degrees");
            scene->removeAllChildren();
            Sprite* big = Sprite::createWithTexture(texture, frame);
            big->setPosition(side / 2, side / 2);
            big->setScale(scale);
            big->setRotation(degrees);
            scene->addChild(big);
            director->mainLoop();
            const std::vector<unsigned char> pixels = framePixels();
            // Inside the circle the turned square holds, every pixel is red.
            const float inner = frame.size.width * scale / 2 - 2;
            size_t green = 0, notRed = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const unsigned char* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
                    if (p[1] != 0) ++green;
                    // Measures from each pixel's centre to the window's centre.
                    if (std::hypot(x + 0.5f - side / 2, y + 0.5f - side / 2) < inner && p[0] != 255) ++notRed;
                }
            EXPECT_EQ(green, 0u);
            EXPECT_EQ(notRed, 0u);
        }
    // Releases the reference that sheetWithRedFrame handed over.
    texture->release();
}
