// What a plain SDL program pays for a screen like the lucky spin, drawn whole every frame: an
// opaque background over the whole window, a light as large as the window turning about its
// centre and 40 sprites, at 60 frames a second in a window (headless: on SDL's software renderer,
// as fast as it goes). The game's own screen is held to a share of it. Prints what kelvor --stats
// prints.
//
//   build/bench/spin_floor [--window] [--seconds S]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "plain_sdl.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSprites = 40;
constexpr double kPi = 3.14159265358979323846;

// A picture of the given size; colour(x, y) gives each pixel as ARGB.
template <typename Colour>
SDL_Texture* picture(SDL_Renderer* renderer, int width, int height, Colour colour) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x)
            row[x] = colour(x, y);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

Uint32 argb(int a, int r, int g, int b) {
    return static_cast<Uint32>(a) << 24 | static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 |
           static_cast<Uint32>(b);
}

} // namespace

int main(int argc, char** argv) {
    bool window = false;
    double seconds = 10.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window") {
            window = true;
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fputs("usage: spin_floor [--window] [--seconds S]\n", stderr);
            return 2;
        }
    }
    PlainSdlTarget target("spin floor", kWidth, kHeight, window);
    SDL_Renderer* renderer = target.renderer;
    if (!renderer) {
        std::fprintf(stderr, "spin_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* background = picture(renderer, kWidth, kHeight, [](int x, int y) {
        return argb(255, 40 + y / 8, 30 + x / 6, 120 - y / 10);
    });
    SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
    // Rays from the centre, soft towards the rim.
    SDL_Texture* light = picture(renderer, 512, 512, [](int x, int y) {
        const double dx = x - 256.0, dy = y - 256.0, angle = std::atan2(dy, dx), radius = std::hypot(dx, dy);
        const bool ray = std::fmod(angle + 4.0 * kPi, kPi / 6.0) < kPi / 12.0;
        const int alpha = ray && radius < 256.0 ? static_cast<int>(160.0 * (1.0 - radius / 256.0)) : 0;
        return argb(alpha, 255, 240, 180);
    });
    SDL_Texture* sprite = picture(renderer, 64, 64, [](int x, int y) {
        const int d2 = (x - 32) * (x - 32) + (y - 32) * (y - 32);
        return d2 < 900 ? argb(255, 220, 90 + x, 60 + y) : argb(0, 0, 0, 0);
    });
    if (!background || !light || !sprite) {
        std::fprintf(stderr, "spin_floor: %s\n", SDL_GetError());
        return 1;
    }
    const int lightSide = static_cast<int>(std::hypot(kWidth, kHeight)) + 2;
    const SDL_Rect lightRect{(kWidth - lightSide) / 2, (kHeight - lightSide) / 2, lightSide, lightSide};

    runFrames("spin_floor", seconds, target, [&](long frame) {
        SDL_RenderCopy(renderer, background, nullptr, nullptr);
        SDL_RenderCopyEx(renderer, light, nullptr, &lightRect, static_cast<double>(frame % 360), nullptr,
                         SDL_FLIP_NONE);
        for (int i = 0; i < kSprites; ++i) {
            const SDL_Rect at{30 + (i % 8) * 62, 200 + (i / 8) * 110, 56, 56};
            SDL_RenderCopy(renderer, sprite, nullptr, &at);
        }
    });
    return 0;
}
