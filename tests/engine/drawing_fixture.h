#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "renderer/SDLRenderDevice.h"
#include "temp_dir.h"

// A director on a headless drawing view (SDL's software renderer on a surface) with the test
// fixtures as the resources; torn down after every test.
class DrawingTest : public ::testing::Test {
protected:
    static std::string fixture(const std::string& name) {
        return std::string(KELVOR_SOURCE_DIR) + "/tests/engine/fixtures/" + name;
    }

    void SetUp() override {
        cocos2d::FileUtils::destroyInstance();
        cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(fixture(""));
        director = cocos2d::Director::getInstance();
        director->setClock([] { return 1.0f / 60.0f; });
    }

    void TearDown() override {
        director->end();
        director->mainLoop();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        cocos2d::Director::getInstance()->setContentScaleFactor(1.0f);
        cocos2d::FileUtils::destroyInstance();
    }

    // A view of frame pixels showing the design area letterboxed, at a content scale.
    cocos2d::GLViewImpl* useView(const cocos2d::Size& frame, const cocos2d::Size& design,
                                 float contentScale = 1.0f) {
        view = cocos2d::GLViewImpl::createHeadless("Kelvor", frame);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(design.width, design.height, cocos2d::ResolutionPolicy::SHOW_ALL);
        director->setContentScaleFactor(contentScale);
        return view;
    }

    // Runs a fresh scene; it enters (and is drawn) in the first frame.
    cocos2d::Scene* runScene() {
        auto* scene = cocos2d::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
        return scene;
    }

    cocos2d::Renderer* renderer() const { return director->getRenderer(); }

    // A window drawn by SDL's GL renderer (Mesa's, through EGL without a display), its buffer
    // trusted to keep the picture across presents or not, in `made`. Null where there is none: the
    // test is then skipped with the reason, but fails under CI (CI=true), whose machine draws on GL.
    static void openGLWindow(cocos2d::GLViewImpl** made, bool bufferTrusted = true) {
        *made = nullptr;
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "Mesa's GL driver, unloaded as the window goes, leaves what LeakSanitizer counts "
                        "as leaks";
#endif
        const ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
        cocos2d::SDLRenderDevice::setWindowBufferTrusted(bufferTrusted);
        cocos2d::GLViewImpl* window = cocos2d::GLViewImpl::create("Kelvor");
        cocos2d::SDLRenderDevice::setWindowBufferTrusted(true);
        const std::string name = window ? window->getDevice()->getName() : "";
        if (name.rfind("opengl", 0) == 0) {
            *made = window;
            return;
        }
        const std::string reason =
            "no GL renderer here (" + (window ? "renderer " + name : std::string("no window")) + ")";
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true") FAIL() << reason;
        GTEST_SKIP() << reason;
    }

    // The frame just drawn, as RGBA rows.
    std::vector<unsigned char> framePixels(int* width = nullptr, int* height = nullptr) const {
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(view->getDevice()->readPixels(&rgba, &w, &h));
        if (width) *width = w;
        if (height) *height = h;
        return rgba;
    }

    // Compares the frame just drawn with <goldenFolder>/<name>.png, byte for byte (colour
    // channels). KELVOR_UPDATE_GOLDEN=1 writes the golden instead; a mismatch writes what was drawn
    // to golden-actual/<name>.png in the build folder.
    void expectGolden(const std::string& name) const {
        int w = 0, h = 0;
        std::vector<unsigned char> drawn = framePixels(&w, &h);
        cocos2d::Image actual;
        ASSERT_TRUE(actual.initWithRawData(drawn.data(), static_cast<ssize_t>(drawn.size()), w, h, 8));
        const std::string golden = std::string(KELVOR_SOURCE_DIR) + "/" + goldenFolder + "/" + name + ".png";
        const char* update = std::getenv("KELVOR_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(actual.saveToFile(golden, true));
            return;
        }
        cocos2d::Image expected;
        ASSERT_TRUE(expected.initWithImageFile(golden)) << "no golden image " << golden;
        ASSERT_EQ(expected.getWidth(), w);
        ASSERT_EQ(expected.getHeight(), h);
        size_t differing = 0;
        for (size_t i = 0; i < drawn.size(); i += 4) {
            for (size_t c = 0; c < 3; ++c)
                if (drawn[i + c] != expected.getData()[i + c]) {
                    ++differing;
                    break;
                }
        }
        if (differing > 0) {
            const std::string out = std::string(KELVOR_BINARY_DIR) + "/golden-actual/";
            std::filesystem::create_directories(out);
            actual.saveToFile(out + name + ".png", true);
            ADD_FAILURE() << differing << " pixels differ from " << golden << "; drawn: " << out << name
                          << ".png";
        }
    }

    cocos2d::Director* director = nullptr;
    cocos2d::GLViewImpl* view = nullptr;
    // From the source folder.
    std::string goldenFolder = "tests/engine/golden";
};
