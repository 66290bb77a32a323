#pragma once

// What the plain SDL benchmark programs share: where they draw (a window with an accelerated
// renderer, or headless a surface with the software renderer) and the timed frame loop.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

struct PlainSdlTarget {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    // Null renderer when SDL cannot give one; SDL_GetError says why.
    PlainSdlTarget(const char* title, int width, int height, bool inWindow) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        if (inWindow) {
            window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_SHOWN);
            renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        } else {
            surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        }
    }
    ~PlainSdlTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    PlainSdlTarget(const PlainSdlTarget&) = delete;
    PlainSdlTarget& operator=(const PlainSdlTarget&) = delete;
};

// Draws frames for the given seconds, at most 60 a second in a window, and prints the frame times'
// p50 and p90 under the program's name.
template <typename Draw>
void runFrames(const char* name, double seconds, const PlainSdlTarget& target, Draw draw) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    std::vector<float> frameTimes;
    for (long frame = 0; std::chrono::duration<double>(clock::now() - start).count() < seconds; ++frame) {
        const auto frameStart = clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        draw(frame);
        SDL_RenderPresent(target.renderer);
        frameTimes.push_back(std::chrono::duration<float, std::milli>(clock::now() - frameStart).count());
        if (target.window)
            std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / 60.0));
    }
    std::sort(frameTimes.begin(), frameTimes.end());
    auto percentile = [&](double fraction) {
        if (frameTimes.empty()) return 0.0f;
        const size_t rank = std::clamp<size_t>(static_cast<size_t>(fraction * frameTimes.size() + 0.999999),
                                               1, frameTimes.size());
        return frameTimes[rank - 1];
    };
    std::printf("%s: frames %zu, frame ms: p50 %.3f, p90 %.3f\n", name, frameTimes.size(), percentile(0.5),
                percentile(0.9));
}
