// The floor a plain SDL program sets for one recorded frame (kelvor --record-frame): the same
// textures, copies, fills, clips and triangles, drawn with SDL calls and nothing else, every frame.
// Headless it draws with SDL's software renderer on a surface as fast as it can; in a window with
// the accelerated renderer at 60 frames a second. Prints what kelvor --stats prints.
//
//   build/bench/quad_replay FOLDER [--window] [--seconds S]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plain_sdl.h"

namespace {

// One recorded call. Its kind decides which fields count: clip reads destination; fill reads
// blend, color and destination; copy reads everything except vertices and indices; geometry reads
// texture, blend, vertices and indices.
struct Call {
    std::string kind;
    // A value of -1 means no texture, and draw then passes null to SDL.
    int texture = -1;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Color color{255, 255, 255, 255};
    SDL_Rect source{}, destination{};
    double angle = 0.0;
    int flip = SDL_FLIP_NONE;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

struct Frame {
    int width = 0, height = 0;
    bool clear = true;
    // Maps each texture number to linear (true) or nearest scaling. Its size also sets the length
    // of the texture table in main.
    std::map<int, bool> smooth;
    std::vector<Call> calls;
};

SDL_BlendMode blendMode(int recorded) {
    static const SDL_BlendMode modes[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD,
                                          SDL_BLENDMODE_MOD};
    // Out-of-range numbers are clamped: 7 gives MOD and -1 gives NONE.
    return modes[std::clamp(recorded, 0, 3)];
}

SDL_Color readColor(std::istream& in) {
    int r = 0, g = 0, b = 0, a = 0;
    in >> r >> g >> b >> a;
    return {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
}

SDL_Rect readRect(std::istream& in) {
    SDL_Rect r{};
    in >> r.x >> r.y >> r.w >> r.h;
    return r;
}

// Reads whitespace-separated words from frame.txt. The words frame, clear and texture set fields
// on the frame and add no call; each other known word appends one call. An unknown word fails at
// once.
bool readFrame(const std::string& folder, Frame& frame) {
    std::ifstream in(folder + "/frame.txt");
    std::string word;
    // Declared outside the loop, so a clip or noclip call keeps the blend last read by an earlier
    // copy, fill or geometry.
    int blend = 0;
    while (in >> word) {
        Call call;
        call.kind = word;
        if (word == "frame") {
            in >> frame.width >> frame.height;
            continue;
        } else if (word == "clear") {
            in >> frame.clear;
            continue;
        } else if (word == "texture") {
            int number = 0, smooth = 1;
            in >> number >> smooth;
            frame.smooth[number] = smooth != 0;
            continue;
        } else if (word == "clip") {
            call.destination = readRect(in);
        } else if (word == "copy") {
            int flipX = 0, flipY = 0;
            in >> call.texture >> blend;
            call.color = readColor(in);
            call.source = readRect(in);
            call.destination = readRect(in);
            in >> call.angle >> flipX >> flipY;
            call.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        } else if (word == "fill") {
            in >> blend;
            call.color = readColor(in);
            call.destination = readRect(in);
        } else if (word == "geometry") {
            size_t vertices = 0, indices = 0;
            in >> call.texture >> blend >> vertices >> indices;
            // Both counts come from the file. Each vertex is then read as x y, then r g b a, then
            // u v.
            call.vertices.resize(vertices);
            for (SDL_Vertex& v : call.vertices) {
                in >> v.position.x >> v.position.y;
                v.color = readColor(in);
                in >> v.tex_coord.x >> v.tex_coord.y;
            }
            call.indices.resize(indices);
            for (int& index : call.indices)
                in >> index;
        } else if (word != "noclip") {
            std::fprintf(stderr, "quad_replay: unknown call '%s'\n", word.c_str());
            return false;
        }
        call.blend = blendMode(blend);
        frame.calls.push_back(std::move(call));
    }
    // Fails unless a frame line with positive sizes was read; a missing file yields no words and
    // fails here.
    return frame.width > 0 && frame.height > 0;
}

void draw(SDL_Renderer* renderer, const Frame& frame, const std::vector<SDL_Texture*>& textures) {
    // Clears the clip first, or the last clip of the previous frame would carry over into this
    // one.
    SDL_RenderSetClipRect(renderer, nullptr);
    if (frame.clear) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    for (const Call& call : frame.calls) {
        SDL_Texture* texture = call.texture >= 0 ? textures[call.texture] : nullptr;
        if (call.kind == "clip") {
            SDL_RenderSetClipRect(renderer, &call.destination);
        } else if (call.kind == "noclip") {
            SDL_RenderSetClipRect(renderer, nullptr);
        } else if (call.kind == "fill") {
            SDL_SetRenderDrawBlendMode(renderer, call.blend);
            SDL_SetRenderDrawColor(renderer, call.color.r, call.color.g, call.color.b, call.color.a);
            SDL_RenderFillRect(renderer, &call.destination);
        } else if (call.kind == "copy") {
            SDL_SetTextureBlendMode(texture, call.blend);
            SDL_SetTextureColorMod(texture, call.color.r, call.color.g, call.color.b);
            SDL_SetTextureAlphaMod(texture, call.color.a);
            SDL_Rect target = call.destination;
            // Example: a destination of (100, 200, 40, 80) gives a target of (80, 220, 80, 40).
            // Both have their centre at (120, 240).
            if (call.angle != 0.0) {
                // A frame stored turned: drawn upright across the same centre, then turned back.
                target = {call.destination.x + (call.destination.w - call.destination.h) / 2,
                          call.destination.y + (call.destination.h - call.destination.w) / 2,
                          call.destination.h, call.destination.w};
            }
            SDL_RenderCopyEx(renderer, texture, &call.source, &target, call.angle, nullptr,
                             static_cast<SDL_RendererFlip>(call.flip));
        } else {
            // Copy calls may have left a tint or alpha on a texture; colour and alpha are reset to
            // full so only the vertex colours count.
            if (texture) {
                SDL_SetTextureBlendMode(texture, call.blend);
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
            } else {
                // Untextured geometry takes its blend mode from the renderer's draw blend mode
                // instead.
                SDL_SetRenderDrawBlendMode(renderer, call.blend);
            }
            SDL_RenderGeometry(renderer, texture, call.vertices.data(),
                               static_cast<int>(call.vertices.size()), call.indices.data(),
                               static_cast<int>(call.indices.size()));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: quad_replay FOLDER [--window] [--seconds S]\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    bool window = false;
    double seconds = 10.0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--window") {
            window = true;
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        }
    }
    Frame frame;
    if (!readFrame(folder, frame)) {
        std::fprintf(stderr, "quad_replay: cannot read %s/frame.txt\n", folder.c_str());
        return 1;
    }
    PlainSdlTarget target("replay", frame.width, frame.height, window);
    SDL_Renderer* renderer = target.renderer;
    if (!renderer) {
        std::fprintf(stderr, "quad_replay: %s\n", SDL_GetError());
        return 1;
    }
    // One slot per texture number, so numbers must run 0 to n-1: with textures 0 and 2 the table
    // has two slots, and texture 2 is reported as an error.
    std::vector<SDL_Texture*> textures(frame.smooth.size(), nullptr);
    for (const auto& [number, smooth] : frame.smooth) {
        SDL_Surface* picture = IMG_Load((folder + "/tex" + std::to_string(number) + ".png").c_str());
        if (!picture || number >= static_cast<int>(textures.size())) {
            std::fprintf(stderr, "quad_replay: texture %d: %s\n", number, SDL_GetError());
            return 1;
        }
        textures[number] = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_FreeSurface(picture);
        SDL_SetTextureScaleMode(textures[number], smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }

    // The frame number is ignored, so the same recorded frame is drawn on every pass.
    runFrames("quad_replay", seconds, target, [&](long) { draw(renderer, frame, textures); });
    // Textures are destroyed here, before the target's destructor destroys the renderer and quits
    // SDL.
    for (SDL_Texture* texture : textures)
        SDL_DestroyTexture(texture);
    return 0;
}
