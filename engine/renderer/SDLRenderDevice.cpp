#include "renderer/SDLRenderDevice.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "base/ccMacros.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

static_assert(sizeof(WindowVertex) == sizeof(SDL_Vertex), "WindowVertex must match SDL_Vertex");
static_assert(offsetof(WindowVertex, color) == offsetof(SDL_Vertex, color), "colour offset");
static_assert(offsetof(WindowVertex, u) == offsetof(SDL_Vertex, tex_coord), "texture coordinate offset");

namespace {

SDL_BlendMode sdlBlendMode(BlendMode mode) {
    switch (mode) {
    case BlendMode::NONE:
        return SDL_BLENDMODE_NONE;
    case BlendMode::ADD:
        return SDL_BLENDMODE_ADD;
    case BlendMode::MOD:
        return SDL_BLENDMODE_MOD;
    case BlendMode::BLEND:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Whole pixels: edges are rounded, so neighbouring rectangles meet without gaps.
SDL_Rect pixelRect(const Rect& rect) {
    const int x0 = static_cast<int>(std::lround(rect.getMinX()));
    const int y0 = static_cast<int>(std::lround(rect.getMinY()));
    const int x1 = static_cast<int>(std::lround(rect.getMaxX()));
    const int y1 = static_cast<int>(std::lround(rect.getMaxY()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Below this a margin is uploaded with the rest: leaving it out would not pay.
constexpr size_t kMinMarginBytes = 64 * 1024;

// The texels worth uploading from the top-left corner: up to the last row and column holding a
// word that is not zero, and one empty texel more where the picture has it.
std::pair<int, int> keptExtent(const std::vector<uint32_t>& pixels, int width, int height) {
    if (pixels.size() != size_t(width) * size_t(height)) return {width, height};
    int lastColumn = -1, lastRow = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + size_t(y) * size_t(width);
        int x = width - 1;
        while (x >= 0 && row[x] == 0)
            --x;
        if (x < 0) continue;
        lastRow = y;
        lastColumn = std::max(lastColumn, x);
    }
    const int wide = std::clamp(lastColumn + 2, 1, width), high = std::clamp(lastRow + 2, 1, height);
    const size_t margin = (size_t(width) * size_t(height) - size_t(wide) * size_t(high)) * 4;
    if (margin < kMinMarginBytes) return {width, height};
    return {wide, high};
}

} // namespace

std::vector<SDLRenderDevice*>& SDLRenderDevice::liveDevices() {
    static std::vector<SDLRenderDevice*> devices;
    return devices;
}

SDLRenderDevice::SDLRenderDevice(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info{};
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0) {
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        _name = info.name ? info.name : "";
    }
    liveDevices().push_back(this);
}

SDLRenderDevice::~SDLRenderDevice() {
    auto& devices = liveDevices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    // Destroying the renderer destroys its textures too.
    if (_renderer) SDL_DestroyRenderer(_renderer);
}

void SDLRenderDevice::forgetTexture(const Texture2D* texture) {
    for (SDLRenderDevice* device : liveDevices()) {
        auto it = device->_uploads.find(texture);
        if (it == device->_uploads.end()) continue;
        SDL_DestroyTexture(it->second.texture);
        device->_uploads.erase(it);
    }
}

std::pair<int, int> SDLRenderDevice::uploadedSize(const Texture2D* texture) const {
    auto it = _uploads.find(texture);
    if (it == _uploads.end() || !it->second.texture) return {0, 0};
    return {it->second.wide, it->second.high};
}

SDLRenderDevice::Upload* SDLRenderDevice::uploadFor(Texture2D* texture, bool whole) {
    auto it = _uploads.find(texture);
    if (it != _uploads.end() && whole && it->second.texture &&
        (it->second.wide < texture->getPixelsWide() || it->second.high < texture->getPixelsHigh())) {
        SDL_DestroyTexture(it->second.texture);
        _uploads.erase(it);
        it = _uploads.end();
    }
    if (it == _uploads.end()) {
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        const std::vector<uint32_t>& pixels = texture->getPixels();
        const auto [wide, high] = whole ? std::pair(w, h) : keptExtent(pixels, w, h);
        SDL_Texture* uploaded = pixels.empty() ? nullptr
                                               : SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                                                   SDL_TEXTUREACCESS_STATIC, wide, high);
        if (uploaded && SDL_UpdateTexture(uploaded, nullptr, pixels.data(), w * 4) != 0) {
            SDL_DestroyTexture(uploaded);
            uploaded = nullptr;
        }
        if (uploaded) {
            texture->pixelsUploaded();
            _pixelsReleased = true;
        } else {
            CCLOGERROR("renderer: cannot upload a %dx%d texture (%s): %s", w, h, texture->getPath().c_str(),
                       pixels.empty() ? "no pixels" : SDL_GetError());
        }
        // A failed upload is remembered as null, so it is reported once.
        it = _uploads.emplace(texture, Upload{uploaded, texture->getParameterRevision() + 1, wide, high})
                 .first;
    }
    Upload& upload = it->second;
    if (upload.texture && upload.parameterRevision != texture->getParameterRevision()) {
        SDL_SetTextureScaleMode(upload.texture,
                                texture->isAntiAliased() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        upload.parameterRevision = texture->getParameterRevision();
    }
    return &upload;
}

SDL_Texture* SDLRenderDevice::textureFor(const RenderCommand& command) {
    const Upload* upload = uploadFor(command.texture);
    if (!upload->texture) return nullptr;
    const int w = command.texture->getPixelsWide(), h = command.texture->getPixelsHigh();
    if (upload->wide == w && upload->high == h) return upload->texture;
    bool inside = true;
    if (command.kind == RenderCommand::Kind::COPY) {
        const SDL_Rect source = pixelRect(command.source);
        inside = source.x + source.w <= upload->wide && source.y + source.h <= upload->high;
    }
    return inside ? upload->texture : uploadFor(command.texture, true)->texture;
}

const WindowVertex* SDLRenderDevice::onUploadedTexels(const WindowVertex* vertices, int count,
                                                      Texture2D* texture) {
    const Upload* upload = uploadFor(texture);
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (upload->wide == w && upload->high == h) return vertices;
    _onUploaded.assign(vertices, vertices + count);
    for (WindowVertex& v : _onUploaded) {
        if (!onUploadedAxis(&v.u, w, upload->wide) || !onUploadedAxis(&v.v, h, upload->high)) return nullptr;
    }
    return _onUploaded.data();
}

bool SDLRenderDevice::onUploadedAxis(float* coordinate, int size, int uploaded) {
    // SDL finds the texel as coordinate * texture size: a coordinate whose product with the smaller
    // size is the very same float picks the very same texel, whichever way SDL rounds it.
    const float texel = *coordinate * static_cast<float>(size);
    float scaled = texel / static_cast<float>(uploaded);
    for (int step = 0; step < 4; ++step) {
        const float product = scaled * static_cast<float>(uploaded);
        if (product == texel) {
            *coordinate = scaled;
            return true;
        }
        scaled = std::nextafter(scaled, product < texel ? texel : -texel);
    }
    return false;
}

void SDLRenderDevice::drawFrame(const Renderer& renderer) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (!renderer.isFrameCovered()) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    }
    for (const RenderCommand& command : renderer.getCommands()) {
        SDL_Texture* texture = nullptr;
        if (command.texture) {
            texture = textureFor(command);
            if (!texture) continue;
        }
        switch (command.kind) {
        case RenderCommand::Kind::CLIP:
            setClip(command.clipped, command.destination);
            break;
        case RenderCommand::Kind::COPY:
            if (texture) {
                copy(texture, command);
            } else {
                fill(command);
            }
            break;
        case RenderCommand::Kind::TRIANGLES:
            drawTriangles(texture, command, renderer);
            break;
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    if (_pixelsReleased) {
        // Pictures are large: what they held would otherwise stay resident in the heap.
        malloc_trim(0);
        _pixelsReleased = false;
    }
}

void SDLRenderDevice::setClip(bool clipped, const Rect& rect) {
    if (!clipped) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect pixels = pixelRect(rect);
    SDL_RenderSetClipRect(_renderer, &pixels);
}

void SDLRenderDevice::copy(SDL_Texture* texture, const RenderCommand& command) {
    const SDL_Rect source = pixelRect(command.source);
    const SDL_Rect destination = pixelRect(command.destination);
    if (destination.w == 0 || destination.h == 0) return;
    SDL_SetTextureBlendMode(texture, sdlBlendMode(command.blend));
    SDL_SetTextureColorMod(texture, command.color.r, command.color.g, command.color.b);
    SDL_SetTextureAlphaMod(texture, command.color.a);
    const int flip = (command.flipX ? SDL_FLIP_HORIZONTAL : 0) | (command.flipY ? SDL_FLIP_VERTICAL : 0);
    if (command.turned) {
        // Drawn upright across the destination's centre, then turned back a quarter.
        const float cx = destination.x + destination.w / 2.0f, cy = destination.y + destination.h / 2.0f;
        const SDL_FRect upright{cx - destination.h / 2.0f, cy - destination.w / 2.0f,
                                static_cast<float>(destination.h), static_cast<float>(destination.w)};
        SDL_RenderCopyExF(_renderer, texture, &source, &upright, -90.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    } else if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopy(_renderer, texture, &source, &destination);
    } else {
        SDL_RenderCopyEx(_renderer, texture, &source, &destination, 0.0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
    }
}

void SDLRenderDevice::fill(const RenderCommand& command) {
    const SDL_Rect destination = pixelRect(command.destination);
    if (destination.w == 0 || destination.h == 0) return;
    SDL_SetRenderDrawBlendMode(_renderer, sdlBlendMode(command.blend));
    SDL_SetRenderDrawColor(_renderer, command.color.r, command.color.g, command.color.b, command.color.a);
    SDL_RenderFillRect(_renderer, &destination);
}

void SDLRenderDevice::drawTriangles(SDL_Texture* texture, const RenderCommand& command,
                                    const Renderer& renderer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    // Indices of a command count from its first vertex.
    const WindowVertex* vertices = renderer.getVertices().data() + command.firstVertex;
    const int* indices = renderer.getIndices().data() + command.firstIndex;
    int vertexCount = static_cast<int>(command.vertexCount),
        indexCount = static_cast<int>(command.indexCount);
    if (texture) {
        // Before clipping: a frame's corners lie on whole texels, which map exactly.
        if (const WindowVertex* onUploaded = onUploadedTexels(vertices, vertexCount, command.texture)) {
            vertices = onUploaded;
        } else {
            texture = uploadFor(command.texture, true)->texture;
            if (!texture) return;
        }
    }
    const auto outside = [width, height](const WindowVertex& v) {
        return v.x < 0 || v.y < 0 || v.x > static_cast<float>(width) || v.y > static_cast<float>(height);
    };
    if (std::any_of(vertices, vertices + vertexCount, outside)) {
        _clipper.clip(vertices, indices, indexCount, static_cast<float>(width), static_cast<float>(height));
        vertices = _clipper.getVertices().data();
        indices = _clipper.getIndices().data();
        vertexCount = static_cast<int>(_clipper.getVertices().size());
        indexCount = static_cast<int>(_clipper.getIndices().size());
        if (indexCount == 0) return;
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, sdlBlendMode(command.blend));
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, sdlBlendMode(command.blend));
    }
    SDL_RenderGeometry(_renderer, texture, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                       indices, indexCount);
}

bool SDLRenderDevice::readPixels(std::vector<unsigned char>* rgba, int* width, int* height) const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    rgba->resize(size_t(w) * h * 4);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba->data(), w * 4) != 0)
        return false;
    *width = w;
    *height = h;
    return true;
}

void SDLRenderDevice::present() {
    SDL_RenderPresent(_renderer);
}

NS_CC_END
