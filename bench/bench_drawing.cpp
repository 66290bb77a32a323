// Whole frames of a scene shaped like the play screen (a background, 100 cats from one sheet, 40
// additive particles, 6 labels and a clipping node) at 540 x 960, three ways: traversal and
// batching alone (no device), the full headless frame (SDL's software renderer), and the floor: the
// same draws issued straight to SDL with nothing computed per frame. Then the CPU a still scene
// costs in a window over 10 s after it settled (run under xvfb-run; skipped without a display).
//
//   build/bench/bench_drawing --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//   xvfb-run -a build/bench/bench_drawing --benchmark_filter=StillWindow
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cocos2d.h"
#include "renderer/SDLRenderDevice.h"

USING_NS_CC;

namespace {

// Window size in pixels, shared by every view here and by the floor's SDL surface.
const Size kFrame(540, 960);

void setUpDirector(GLView* view) {
    Director* director = Director::getInstance();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(480, 853, ResolutionPolicy::SHOW_ALL);
    director->setContentScaleFactor(1.6f);
    director->setClock([] { return 1.0f / 60.0f; });
    FileUtils::getInstance()->setDefaultResourceRootPath(std::string(KELVOR_RESOURCES_DIR) + "/");
    FileUtils::getInstance()->setSearchPaths({"768x1280", "Sound", "Font"});
}

// Asks the director to end, then runs one more loop pass in which that request is carried out.
void tearDownDirector() {
    Director* director = Director::getInstance();
    director->end();
    director->mainLoop();
}

// The play screen's kinds of drawing, and a step that moves what moves every frame.
class PlayScreen {
public:
    // Z orders put the board and background at 0, the clip at 4, the particles at 5 and the labels
    // at 6 on top.
    PlayScreen() {
        scene = Scene::create();
        Sprite* background = Sprite::create("Game/GameBG.webp");
        background->setAnchorPoint(Vec2::ZERO);
        background->setScale(1.6f);
        scene->addChild(background);

        // The sheet must be loaded before any sprite is created from one of its frame names.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Game/GameLayer/Game.plist");
        auto* board = Node::create();
        board->setPosition(0, 120);
        scene->addChild(board);
        for (int i = 0; i < 100; ++i) {
            Sprite* cat = Sprite::createWithSpriteFrameName("Game/Cat" + std::to_string(i % 5 + 1) + ".png");
            // A 10 x 10 grid with 48-unit cells, each centred 24 units in: i = 57 sits at (360,
            // 264) inside a board raised by 120.
            cat->setPosition(24.0f + 48.0f * (i % 10), 24.0f + 48.0f * (i / 10));
            cat->setScale(0.95f);
            board->addChild(cat);
        }
        for (int i = 0; i < 40; ++i) {
            // Cycles through five explosion textures, so each one is shared by eight particles.
            Sprite* particle = Sprite::create("Game/Explode" + std::to_string(i % 5 + 1) + ".pvr.ccz");
            particle->setBlendFunc(BlendFunc::ADDITIVE);
            particle->setScale(0.4f);
            particle->setColor(Color3B(255, 200, 120));
            scene->addChild(particle, 5);
            particles.push_back(particle);
        }
        const char* texts[] = {"Stage 12", "Target 3000",        "Score 1250",
                               "Gold 35",  "10 cats 500 points", "Bonus 2000"};
        for (int i = 0; i < 6; ++i) {
            LabelTTF* label = LabelTTF::create(texts[i], "FZCuYuan-M03S", 25);
            // Two columns at x 120 and 360, rows 30 units apart from y 800 down: i = 5 lands at
            // (360, 740).
            label->setPosition(120.0f + 240.0f * (i % 2), 800.0f - 30.0f * (i / 2));
            scene->addChild(label, 6);
        }
        // A fully transparent 200 x 60 layer serves as the stencil for the three gift-box hints.
        auto* stencil = LayerColor::create(Color4B(0, 0, 0, 0), 200, 60);
        auto* clip = ClippingNode::create(stencil);
        clip->setPosition(140, 40);
        for (int i = 0; i < 3; ++i) {
            Sprite* hint = Sprite::createWithSpriteFrameName("Game/giftBox.png");
            hint->setPosition(40.0f + 70.0f * i, 30);
            clip->addChild(hint);
        }
        scene->addChild(clip, 4);
        // One loop pass after runWithScene makes the scene the running one before any benchmark
        // draws it, then step(0) places the particles for frame 0.
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop();
        step(0);
    }

    void step(int frame) {
        for (size_t i = 0; i < particles.size(); ++i) {
            // Each particle's index shifts its phase. At frame 50, particle 0 has t = 1 and sits
            // near (408.3, 566.9).
            const float t = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
            particles[i]->setPosition(240.0f + 200.0f * std::sin(t), 500.0f + 250.0f * std::cos(t * 1.3f));
        }
    }

    // Draws into the given renderer straight from the scene, without going through the director's
    // loop.
    void drawFrame(Renderer& renderer, const GLView& view) {
        renderer.beginFrame(view);
        scene->visit(&renderer, Mat4::IDENTITY, 0);
        renderer.endFrame();
    }

    Scene* scene = nullptr;
    std::vector<Sprite*> particles;
};

void BM_FrameTraversalAndBatching(benchmark::State& state) {
    auto* view = GLViewHeadless::create(kFrame);
    setUpDirector(view);
    Renderer renderer;
    // Turns on the copy fast path only for this benchmark's own renderer.
    renderer.setCopyFastPath(true);
    PlayScreen screen;
    int frame = 0;
    for (auto _ : state) {
        screen.step(++frame);
        screen.drawFrame(renderer, *view);
        // Keeps the recorded commands observable so the frame's work is not dropped.
        benchmark::DoNotOptimize(renderer.getCommands().data());
    }
    // Read once after the loop, from the renderer's state at that point.
    state.counters["draw_calls"] = static_cast<double>(renderer.getDrawCallCount());
    tearDownDirector();
}
BENCHMARK(BM_FrameTraversalAndBatching)->Unit(benchmark::kMillisecond);

void BM_FrameHeadlessSoftware(benchmark::State& state) {
    // The headless view owns its renderer, which this benchmark draws through.
    auto* view = GLViewImpl::createHeadless("Kelvor", kFrame);
    setUpDirector(view);
    PlayScreen screen;
    int frame = 0;
    for (auto _ : state) {
        screen.step(++frame);
        screen.drawFrame(*view->getRenderer(), *view);
    }
    state.counters["draw_calls"] = static_cast<double>(view->getRenderer()->getDrawCallCount());
    tearDownDirector();
}
BENCHMARK(BM_FrameHeadlessSoftware)->Unit(benchmark::kMillisecond);

// The floor: one frame's draws, recorded once, replayed with plain SDL calls on a software
// renderer of its own.
class PlainSDLFrame {
public:
    // Copies one recorded frame: its commands, its vertices converted to SDL_Vertex (position,
    // colour, texture coordinates), and its indices. Each texture the commands use is uploaded
    // once, so draw() does no conversion.
    PlainSDLFrame(const Renderer& recorded) {
        _surface = SDL_CreateRGBSurfaceWithFormat(
            0, static_cast<int>(kFrame.width), static_cast<int>(kFrame.height), 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        _commands = recorded.getCommands();
        for (const WindowVertex& v : recorded.getVertices())
            _vertices.push_back({{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
        _indices = recorded.getIndices();
        for (const RenderCommand& c : _commands) {
            // The count check keeps a texture shared by many commands to a single upload.
            if (c.texture && !_textures.count(c.texture)) _textures[c.texture] = upload(*c.texture);
        }
    }
    ~PlainSDLFrame() {
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }

    void draw() {
        // Every replay starts from an opaque black clear.
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        for (const RenderCommand& c : _commands) {
            SDL_Texture* texture = c.texture ? _textures[c.texture] : nullptr;
            // Only additive blending maps to SDL's add mode; every other mode is drawn as alpha
            // blending.
            const SDL_BlendMode blend = c.blend == BlendMode::ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            if (c.kind == RenderCommand::Kind::CLIP) {
                const SDL_Rect clip = rect(c.destination);
                // A clipped command sets the clip rectangle, and an unclipped one clears it with
                // nullptr.
                SDL_RenderSetClipRect(_renderer, c.clipped ? &clip : nullptr);
            } else if (c.kind == RenderCommand::Kind::COPY && texture) {
                const SDL_Rect source = rect(c.source), destination = rect(c.destination);
                SDL_SetTextureBlendMode(texture, blend);
                SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(texture, c.color.a);
                SDL_RenderCopy(_renderer, texture, &source, &destination);
            } else if (c.kind == RenderCommand::Kind::TRIANGLES) {
                // Untextured triangles are drawn with a null texture and keep the renderer's own
                // blending.
                if (texture) SDL_SetTextureBlendMode(texture, blend);
                SDL_RenderGeometry(_renderer, texture, _vertices.data() + c.firstVertex,
                                   static_cast<int>(c.vertexCount), _indices.data() + c.firstIndex,
                                   static_cast<int>(c.indexCount));
            }
        }
    }

private:
    // Rounds each value half away from zero: a minimum x of 10.5 becomes 11 and a width of 47.4
    // becomes 47.
    static SDL_Rect rect(const Rect& r) {
        return {static_cast<int>(std::lround(r.getMinX())), static_cast<int>(std::lround(r.getMinY())),
                static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height))};
    }

    // The pitch of width times 4 bytes reads the pixels as tightly packed 32-bit rows, matching
    // the ARGB8888 texture format.
    SDL_Texture* upload(const Texture2D& texture) {
        SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           texture.getPixelsWide(), texture.getPixelsHigh());
        SDL_UpdateTexture(t, nullptr, texture.getPixels().data(), texture.getPixelsWide() * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::vector<RenderCommand> _commands;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::unordered_map<const Texture2D*, SDL_Texture*> _textures;
};

void BM_FramePlainSDLFloor(benchmark::State& state) {
    auto* view = GLViewImpl::createHeadless("Kelvor", kFrame);
    setUpDirector(view);
    PlayScreen screen;
    // One engine frame records the commands, so the measured loop replays them without traversal
    // or batching.
    screen.drawFrame(*view->getRenderer(), *view);
    PlainSDLFrame floor(*view->getRenderer());
    for (auto _ : state)
        floor.draw();
    tearDownDirector();
}
BENCHMARK(BM_FramePlainSDLFloor)->Unit(benchmark::kMillisecond);

// User plus system CPU time of the whole process, in seconds.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // For example, 2 s and 500000 us gives 2.5.
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class StillApplication : public Application {
public:
    // The screen is built once the application has launched, inside run().
    bool applicationDidFinishLaunching() override {
        _screen = std::make_unique<PlayScreen>();
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::unique_ptr<PlayScreen> _screen;
};

void BM_StillWindow(benchmark::State& state) {
    // Seconds allowed to settle after the first draw, then seconds measured.
    constexpr double kSettle = 2.0, kMeasured = 10.0;
    for (auto _ : state) {
        GLViewImpl* view = GLViewImpl::createWithRect("Kelvor", Rect(Vec2::ZERO, kFrame));
        if (!view) {
            state.SkipWithError("no display: run under xvfb-run");
            return;
        }
        setUpDirector(view);
        // Drops the fixed 1/60 s clock set by setUpDirector so this run follows real time.
        Director::getInstance()->setClock(nullptr);
        StillApplication application;
        Application::RunOptions options;
        // The run stops after 12 s in all.
        options.maxSeconds = kSettle + kMeasured;
        application.setRunOptions(options);
        // Measured once the scene is built and first drawn.
        double cpuStart = 0.0;
        std::chrono::steady_clock::time_point wallStart;
        long frameStart = 0;
        // Until 2 s have passed the hook returns kSettle. On its first call at or after 2 s it
        // records the frame count, CPU time and wall time as the start, and from then on it
        // returns infinity.
        application.setFrameHook([&](long frame, double seconds) {
            if (frameStart > 0) return std::numeric_limits<double>::infinity();
            if (seconds < kSettle) return kSettle;
            frameStart = frame;
            cpuStart = processCpuSeconds();
            wallStart = std::chrono::steady_clock::now();
            return std::numeric_limits<double>::infinity();
        });
        application.run();
        // CPU over wall time from that start until run() returns: 1.5 s of CPU over 10 s of wall
        // time reports 15 percent.
        const double cpu = processCpuSeconds() - cpuStart;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall;
        state.counters["frames"] = static_cast<double>(application.getFramesRun() - frameStart);
    }
}
// A single iteration, because each one opens a window and runs for 12 s; real time is reported.
BENCHMARK(BM_StillWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
