// Frames of the board's particle bursts and of the game's armatures and skeletons: update and draw
// into the renderer's batches (no device), with the heap allocations made per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"
#include "spine/spine-cocos2dx.h"

USING_NS_CC;

namespace {

std::atomic<long> s_allocations{0};

} // namespace

// Counting replacements of the global allocation functions; GCC takes the malloc and free inside them for
// a mismatched pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++s_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game's sizes: a 540 x 960 window on the 480 x 853 design, art at 1.6 pixels a unit, the
// generated resources beside the build's bench folder.
struct Stage {
    Stage() {
        Director* director = Director::getInstance();
        if (!director->getOpenGLView()) {
            view = GLViewHeadless::create(Size(540, 960));
            director->setOpenGLView(view);
            view->setDesignResolutionSize(480, 853, ResolutionPolicy::SHOW_ALL);
        }
        view = director->getOpenGLView();
        director->setContentScaleFactor(1.6f);
        const auto build = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
        FileUtils::getInstance()->setDefaultResourceRootPath((build / "Resources").string());
        FileUtils::getInstance()->setSearchPaths({"768x1280"});
        scene = Scene::create();
        scene->retain();
        scene->onEnter();
    }
    ~Stage() {
        scene->onExit();
        scene->cleanup();
        scene->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // One frame of the nodes: their updates, then the drawing.
    void frame(const std::function<void()>& update) {
        update();
        renderer.beginFrame(*view);
        scene->visit(&renderer, Mat4::IDENTITY, 0);
        renderer.endFrame();
    }

    GLView* view = nullptr;
    Scene* scene = nullptr;
    Renderer renderer;
};

void report(benchmark::State& state, const Stage& stage, long before) {
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(s_allocations - before) /
                                                        static_cast<double>(state.iterations()));
    // Quads that became copies (axis-aligned, untinted) leave no vertices.
    size_t quads = stage.renderer.getVertices().size() / 4;
    for (const RenderCommand& command : stage.renderer.getCommands())
        quads += command.kind == RenderCommand::Kind::COPY;
    state.counters["quads"] = benchmark::Counter(static_cast<double>(quads));
}

// A popped group of cats: bursts of 30 particles as the game configures them, restarted when they end.
void BM_ParticleBursts(benchmark::State& state) {
    Stage stage;
    std::vector<ParticleSystemQuad*> bursts;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage("Game/Explode1.pvr.ccz");
    for (int i = 0; i < state.range(0); ++i) {
        auto* p = ParticleSystemQuad::createWithTotalParticles(30);
        p->setDuration(0.03f);
        p->setAngle(90);
        p->setAngleVar(90);
        p->setGravity(Vec2(0, -1000));
        p->setSpeed(500);
        p->setSpeedVar(250);
        p->setLife(0.001f);
        p->setLifeVar(2.0f);
        p->setStartSize(25);
        p->setEndSize(0);
        p->setStartColor(Color4F::WHITE);
        p->setEndColor(Color4F::WHITE);
        p->setEmissionRate(30 / 0.001f);
        p->setTexture(texture);
        p->setPosition(40 + (i % 10) * 45, 200 + (i / 10) * 45);
        stage.scene->addChild(p);
        bursts.push_back(p);
    }
    for (int warm = 0; warm < 30; ++warm)
        stage.frame([&] {
            for (auto* p : bursts)
                p->update(kFrame);
        });
    const long before = s_allocations;
    for (auto _ : state) {
        stage.frame([&] {
            for (auto* p : bursts) {
                p->update(kFrame);
                if (!p->isActive() && p->getParticleCount() == 0) p->resetSystem();
            }
        });
    }
    report(state, stage, before);
}
BENCHMARK(BM_ParticleBursts)->Arg(20)->Arg(100);

// The six armatures of the game playing at once (more than any screen shows).
void BM_ArmaturesPlaying(benchmark::State& state) {
    Stage stage;
    auto* manager = cocostudio::ArmatureDataManager::getInstance();
    const char* names[] = {"MysteryBox", "Bombs", "Rockets", "PropSelected", "PropIncrease", "RotateStar"};
    const char* movements[] = {"Waiting", "Bombs", "Rockets", "PropSelected", "PropIncrease", "RotateStar"};
    std::vector<cocostudio::Armature*> armatures;
    for (int i = 0; i < 6; ++i) {
        manager->addArmatureFileInfo(std::string("Game/Particle/") + names[i] + "/" + names[i] +
                                     ".ExportJson");
        auto* armature = cocostudio::Armature::create(names[i]);
        armature->setPosition(80 + (i % 3) * 160, 300 + (i / 3) * 250);
        armature->getAnimation()->play(movements[i], -1, 1);
        stage.scene->addChild(armature);
        armatures.push_back(armature);
    }
    const long before = s_allocations;
    for (auto _ : state)
        stage.frame([&] {
            for (auto* a : armatures)
                a->update(kFrame);
        });
    report(state, stage, before);
    cocostudio::ArmatureDataManager::destroyInstance();
}
BENCHMARK(BM_ArmaturesPlaying);

// The stage-clear effects and a row of flying coins.
void BM_SkeletonsPlaying(benchmark::State& state) {
    Stage stage;
    std::vector<spine::SkeletonAnimation*> nodes;
    auto add = [&](const char* name, const char* animation, const Vec2& position) {
        const std::string path = std::string("GameEffect/") + name + "/" + name;
        auto* node = spine::SkeletonAnimation::createWithJsonFile(path + ".json", path + ".atlas", 1.0f);
        node->setAnimation(0, animation, true);
        node->setPosition(position);
        stage.scene->addChild(node);
        nodes.push_back(node);
    };
    add("NewBestCup", "active", Vec2(240, 420));
    add("WinFlower", "active", Vec2(240, 340));
    add("BonusLight", "BonusLight", Vec2(240, 800));
    for (int i = 0; i < 20; ++i)
        add("GoldRotation", "idle", Vec2(40 + i * 20, 600));
    const long before = s_allocations;
    for (auto _ : state)
        stage.frame([&] {
            for (auto* n : nodes)
                n->update(kFrame);
        });
    report(state, stage, before);
}
BENCHMARK(BM_SkeletonsPlaying);

} // namespace
