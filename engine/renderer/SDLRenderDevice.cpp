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
#include "renderer/UploadedTexels.h"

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

SDL_Rect sdlRect(const PixelRect& rect) {
    return {rect.x0, rect.y0, rect.width(), rect.height()};
}

// Whole pixels: edges are rounded, so neighbouring rectangles meet without gaps.
SDL_Rect pixelRect(const Rect& rect) {
    return sdlRect(PixelRect::rounded(rect));
}

// Pictures are large and come and go (files decoded, copies scaled by SDL): from this size on each
// gets memory of its own, given back when freed. Left to itself glibc raises the size after the
// first such free, and later pictures stay resident in the heap.
constexpr int kOwnMemoryFrom = 128 * 1024;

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

// Sheets from this size on are uploaded in runs of the rows drawn (on a software renderer).
constexpr size_t kRowsFromBytes = 2 * 1024 * 1024;

// Frames an upload and a scaled copy no frame drew are kept: about a second, and two.
constexpr unsigned long kFramesKept = 60;
constexpr unsigned long kPrescaledFramesKept = 2;

// The decoded pixels such sheets keep while new rows of them may be wanted, together: a 1024 x 1024
// sheet's. A larger one is read again for its new rows.
constexpr size_t kHeldPixelBytes = 4 * 1024 * 1024;

// The rows of a picture high texels tall that triangles sample.
std::pair<int, int> rowsSampled(const WindowVertex* vertices, int count, int high) {
    if (count <= 0) return {0, 0};
    const auto [lowest, highest] = std::minmax_element(
        vertices, vertices + count, [](const WindowVertex& a, const WindowVertex& b) { return a.v < b.v; });
    const float rows = static_cast<float>(high);
    return {static_cast<int>(std::floor(lowest->v * rows)), static_cast<int>(std::ceil(highest->v * rows))};
}

// Mesa's software rasterisers, which copy the window's buffer out on every swap and keep it.
bool isMesaSoftwareGL() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGLRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGLRenderer)) : nullptr;
    if (!name) return false;
    const std::string renderer = name;
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

// Whether the window's buffer still holds the picture just presented, present after present: a
// different shade each time, none a fresh buffer holds. Buffers that take turns at each present
// show an older shade, or none.
bool keepsBufferAcrossPresents(SDL_Renderer* renderer) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (const uint32_t shade : {0x010203u, 0x040506u, 0x070809u}) {
        SDL_SetRenderDrawColor(renderer, (shade >> 16) & 0xFF, (shade >> 8) & 0xFF, shade & 0xFF, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
            return false;
        if (!std::all_of(pixels.begin(), pixels.end(),
                         [shade](uint32_t p) { return (p & 0xFFFFFF) == shade; }))
            return false;
    }
    return true;
}

} // namespace

std::vector<SDLRenderDevice*>& SDLRenderDevice::liveDevices() {
    static std::vector<SDLRenderDevice*> devices;
    return devices;
}

bool& SDLRenderDevice::windowBufferTrusted() {
    static bool trusted = true;
    return trusted;
}

void SDLRenderDevice::setWindowBufferTrusted(bool trusted) {
    windowBufferTrusted() = trusted;
}

SDLRenderDevice::SDLRenderDevice(SDL_Renderer* renderer) : _renderer(renderer) {
    static const bool picturesOwnMemory = mallopt(M_MMAP_THRESHOLD, kOwnMemoryFrom) == 1;
    (void)picturesOwnMemory;
    SDL_RendererInfo info{};
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0) {
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        _name = info.name ? info.name : "";
    }
    _inWindow = _renderer && SDL_RenderGetWindow(_renderer) != nullptr;
    // A GL window's buffer is undefined after a present, but for Mesa's software rasterisers,
    // which copy it out.
    _windowKeepsPicture = _inWindow && windowBufferTrusted() && _name.rfind("opengl", 0) == 0 &&
                          isMesaSoftwareGL() && keepsBufferAcrossPresents(_renderer);
    liveDevices().push_back(this);
}

SDLRenderDevice::~SDLRenderDevice() {
    auto& devices = liveDevices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    // Destroying the renderer destroys its textures (the kept picture too).
    if (_renderer) SDL_DestroyRenderer(_renderer);
}

void SDLRenderDevice::forgetTexture(const Texture2D* texture) {
    for (SDLRenderDevice* device : liveDevices()) {
        std::erase_if(device->_prescaled, [texture](auto& entry) {
            if (std::get<0>(entry.first) != texture) return false;
            SDL_DestroyTexture(entry.second.texture);
            return true;
        });
        auto it = device->_pictures.find(texture);
        if (it == device->_pictures.end()) continue;
        for (const Upload& upload : it->second.uploads)
            SDL_DestroyTexture(upload.texture);
        device->_pictures.erase(it);
    }
}

std::pair<int, int> SDLRenderDevice::uploadedSize(const Texture2D* texture) const {
    auto it = _pictures.find(texture);
    if (it == _pictures.end() || it->second.uploads.empty()) return {0, 0};
    int rows = 0;
    for (const Upload& upload : it->second.uploads)
        rows += upload.high;
    return {it->second.wide, rows};
}

SDLRenderDevice::Picture* SDLRenderDevice::pictureFor(Texture2D* texture, bool whole) {
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    auto it = _pictures.find(texture);
    if (it != _pictures.end() && whole && !it->second.failed &&
        (it->second.wide < w || it->second.high < h)) {
        for (const Upload& upload : it->second.uploads)
            SDL_DestroyTexture(upload.texture);
        _pictures.erase(it);
        it = _pictures.end();
    }
    if (it != _pictures.end()) return &it->second;
    Picture picture;
    picture.texture = texture;
    const std::vector<uint32_t>& pixels = texture->getPixels();
    std::tie(picture.wide, picture.high) = whole ? std::pair(w, h) : keptExtent(pixels, w, h);
    picture.inRows = _software && !whole && size_t(picture.wide) * size_t(picture.high) * 4 >= kRowsFromBytes;
    if (pixels.empty()) {
        CCLOGERROR("renderer: cannot upload a %dx%d texture (%s): no pixels", w, h,
                   texture->getPath().c_str());
        picture.failed = true;
    }
    return &_pictures.emplace(texture, std::move(picture)).first->second;
}

SDLRenderDevice::Rows SDLRenderDevice::rowsToHold(const Picture& picture, Rows rows, bool whole) {
    // One row more on each side: a triangle's edge may sample just past its rows.
    return picture.inRows && !whole ? Rows{std::max(0, rows.top - 1), std::min(picture.high, rows.bottom + 1)}
                                    : Rows{0, picture.high};
}

SDLRenderDevice::Upload* SDLRenderDevice::heldUpload(Picture& picture, Rows rows) {
    for (Upload& upload : picture.uploads) {
        if (upload.holds(rows)) return &upload;
    }
    return nullptr;
}

SDLRenderDevice::Upload* SDLRenderDevice::uploadFor(Texture2D* texture, Rows rows, bool whole) {
    Picture* picture = pictureFor(texture, whole);
    if (picture->failed) return nullptr;
    rows = rowsToHold(*picture, rows, whole);
    Upload* upload = heldUpload(*picture, rows);
    if (!upload) return uploadRows(*picture, rows);
    followSampling(*upload, texture);
    return upload;
}

void SDLRenderDevice::uploadRowsWanted(const Renderer& renderer) {
    if (!_software) return;
    // The rows each large sheet's drawings want, by sheet.
    std::vector<std::pair<Texture2D*, std::vector<Rows>>> wanted;
    const FrameItem* previous = nullptr;
    for (const FrameItem& item : renderer.getItems()) {
        const bool sameCommand = previous && previous->command == item.command;
        previous = &item;
        const RenderCommand& command = renderer.getCommands()[item.command];
        Texture2D* texture = command.texture;
        if (sameCommand || !texture ||
            size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4 < kRowsFromBytes)
            continue;
        auto it = std::find_if(wanted.begin(), wanted.end(),
                               [texture](const auto& w) { return w.first == texture; });
        if (it == wanted.end()) it = wanted.insert(wanted.end(), {texture, {}});
        it->second.push_back(rowsDrawn(command, renderer));
    }
    // Sheets whose pixels are at hand first, so they may be let go before another is decoded.
    std::stable_partition(wanted.begin(), wanted.end(), [](const auto& w) { return w.first->holdsPixels(); });
    for (const auto& [texture, rowsList] : wanted) {
        auto known = _pictures.find(texture);
        if (known != _pictures.end()) {
            Picture& picture = known->second;
            if (!picture.inRows || picture.failed) continue;
            const bool allHeld = std::all_of(rowsList.begin(), rowsList.end(), [&](Rows rows) {
                return heldUpload(picture, rowsToHold(picture, rows, false)) != nullptr;
            });
            if (allHeld) continue;
        }
        if (!texture->holdsPixels()) letGoOfPixelsHeldBesides(texture);
        for (const Rows rows : rowsList)
            uploadFor(texture, rows);
    }
}

void SDLRenderDevice::letGoOfPixelsHeldBesides(const Texture2D* kept) {
    for (auto& [texture, picture] : _pictures) {
        if (!picture.inRows || texture == kept || !picture.texture->holdsPixels()) continue;
        picture.texture->pixelsUploaded();
        _pixelsReleased = true;
    }
}

void SDLRenderDevice::keepHeldPixelsWithinBudget() {
    std::vector<Picture*> holding;
    for (auto& [texture, picture] : _pictures) {
        if (picture.inRows && picture.texture->holdsPixels()) holding.push_back(&picture);
    }
    // The sheets that grew last keep theirs.
    std::sort(holding.begin(), holding.end(),
              [](const Picture* a, const Picture* b) { return a->lastGrown > b->lastGrown; });
    size_t held = 0;
    for (Picture* picture : holding) {
        held += size_t(picture->texture->getPixelsWide()) * size_t(picture->texture->getPixelsHigh()) * 4;
        if (held <= kHeldPixelBytes) continue;
        picture->texture->pixelsUploaded();
        _pixelsReleased = true;
    }
}

SDLRenderDevice::Upload* SDLRenderDevice::uploadRows(Picture& picture, Rows rows) {
    // Runs the new rows reach are joined to them.
    std::erase_if(picture.uploads, [&rows](const Upload& upload) {
        if (!upload.overlaps(rows)) return false;
        rows = {std::min(rows.top, upload.top), std::max(rows.bottom, upload.top + upload.high)};
        SDL_DestroyTexture(upload.texture);
        return true;
    });
    Texture2D* texture = picture.texture;
    const std::vector<uint32_t>& pixels = texture->getPixels();
    const int w = texture->getPixelsWide(), high = rows.bottom - rows.top;
    SDL_Texture* uploaded = pixels.empty() || high <= 0
                                ? nullptr
                                : SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_STATIC, picture.wide, high);
    if (uploaded &&
        SDL_UpdateTexture(uploaded, nullptr, pixels.data() + size_t(rows.top) * size_t(w), w * 4) != 0) {
        SDL_DestroyTexture(uploaded);
        uploaded = nullptr;
    }
    if (!uploaded) {
        CCLOGERROR("renderer: cannot upload a %dx%d texture (%s): %s", w, texture->getPixelsHigh(),
                   texture->getPath().c_str(), pixels.empty() ? "no pixels" : SDL_GetError());
        picture.failed = true;
        return nullptr;
    }
    picture.lastGrown = _loops;
    if (!picture.inRows) {
        texture->pixelsUploaded();
        _pixelsReleased = true;
    }
    Upload& upload = picture.uploads.emplace_back(
        Upload{uploaded, texture->getParameterRevision() + 1, rows.top, picture.wide, high, _framesDrawn});
    followSampling(upload, texture);
    return &upload;
}

void SDLRenderDevice::followSampling(Upload& upload, const Texture2D* texture) {
    if (upload.parameterRevision == texture->getParameterRevision()) return;
    SDL_SetTextureScaleMode(upload.texture,
                            texture->isAntiAliased() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    upload.parameterRevision = texture->getParameterRevision();
}

SDLRenderDevice::Source SDLRenderDevice::sourceFor(const RenderCommand& command) {
    const PixelRect source = PixelRect::rounded(command.source);
    const Rows rows{source.y0, source.y1};
    const Upload* upload = uploadFor(command.texture, rows);
    const bool inside = upload && source.x0 >= 0 && source.x1 <= upload->wide && upload->holds(rows);
    if (!inside) upload = uploadFor(command.texture, rows, true);
    if (!upload) return {};
    return {upload->texture, {source.x0, source.y0 - upload->top, source.x1, source.y1 - upload->top}};
}

SDLRenderDevice::Rows SDLRenderDevice::rowsDrawn(const RenderCommand& command, const Renderer& renderer) {
    if (command.kind != RenderCommand::Kind::TRIANGLES) {
        const PixelRect source = PixelRect::rounded(command.source);
        return {source.y0, source.y1};
    }
    const auto [top, bottom] =
        rowsSampled(renderer.getVertices().data() + command.firstVertex,
                    static_cast<int>(command.vertexCount), command.texture->getPixelsHigh());
    return {top, bottom};
}

const WindowVertex* SDLRenderDevice::onUploadedTexels(const WindowVertex* vertices, int count,
                                                      Texture2D* texture, SDL_Texture** uploaded) {
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    const auto [top, bottom] = rowsSampled(vertices, count, h);
    const Upload* upload = uploadFor(texture, {top, bottom});
    *uploaded = upload ? upload->texture : nullptr;
    if (!upload) return nullptr;
    if (upload->top == 0 && upload->wide == w && upload->high == h) return vertices;
    _onUploaded.assign(vertices, vertices + count);
    const bool exact =
        UploadedTexels(w, h, upload->top, upload->wide, upload->high).moveOnto(_onUploaded.data(), count);
    // A GPU samples in its own arithmetic anyway: there the nearest coordinate does.
    if (!exact && _software) return nullptr;
    return _onUploaded.data();
}

bool SDLRenderDevice::clipsExactly(const RenderCommand& command, const PixelRect& clip,
                                   const PixelRect& frame) const {
    return !isPlainScaledCopy(command) || prescales(command, clip, frame);
}

bool SDLRenderDevice::isPlainScaledCopy(const RenderCommand& command) const {
    // A mirrored or turned copy SDL scales whole into a picture of its own before clipping.
    if (!_software || command.kind != RenderCommand::Kind::COPY || !command.texture || command.flipX ||
        command.flipY || command.turned)
        return false;
    const PixelRect source = PixelRect::rounded(command.source);
    const PixelRect destination = PixelRect::rounded(command.destination);
    return source.width() != destination.width() || source.height() != destination.height();
}

bool SDLRenderDevice::prescales(const RenderCommand& command, const PixelRect& clip,
                                const PixelRect& frame) const {
    if (!isPlainScaledCopy(command)) return false;
    // One reaching past the frame SDL scales whole first too.
    const PixelRect destination = PixelRect::rounded(command.destination);
    if (!frame.contains(destination)) return true;
    // Cut by its own clip, the copy drawn whole is SDL's clipped scaling; with nearest sampling
    // and no tint SDL blends while it scales.
    const bool blendsWhileScaling = !command.texture->isAntiAliased() && command.blend == BlendMode::BLEND &&
                                    command.color == Color4B::WHITE;
    return clip.contains(destination) && !blendsWhileScaling;
}

SDLRenderDevice::Prescaled* SDLRenderDevice::prescaled(const RenderCommand& command, bool make) {
    const PixelRect source = PixelRect::rounded(command.source);
    const PixelRect destination = PixelRect::rounded(command.destination);
    const PrescaleKey key{command.texture,     command.texture->getDrawingSerial(),
                          source.x0,           source.y0,
                          source.width(),      source.height(),
                          destination.width(), destination.height()};
    auto found = _prescaled.find(key);
    if (found != _prescaled.end() || !make) return found == _prescaled.end() ? nullptr : &found->second;
    const Source picture = sourceFor(command);
    SDL_Texture* scaled =
        picture.texture ? SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            destination.width(), destination.height())
                        : nullptr;
    if (!scaled) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, scaled);
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.texture, 255);
    const SDL_Rect from = sdlRect(picture.rect);
    SDL_RenderCopy(_renderer, picture.texture, &from, nullptr);
    SDL_SetRenderTarget(_renderer, target);
    return &_prescaled.emplace(key, Prescaled{scaled, _framesDrawn}).first->second;
}

bool SDLRenderDevice::prescaleCopiesIn(const Renderer& renderer, const std::vector<PixelRect>& parts,
                                       bool make) {
    const PixelRect frame = framePixels(renderer);
    for (const FrameItem& item : renderer.getItems()) {
        const RenderCommand& command = renderer.getCommands()[item.command];
        if (!prescales(command, item.clip, frame)) continue;
        // Scaled past the frame, SDL would make the picture again for every copy; inside it, only
        // a copy cut by a part needs one, or else one kept already is used.
        const PixelRect destination = PixelRect::rounded(command.destination);
        const bool cut = std::any_of(parts.begin(), parts.end(), [&](const PixelRect& part) {
            return part.intersects(item.bounds) && !part.contains(destination);
        });
        Prescaled* kept = prescaled(command, make && (!frame.contains(destination) || cut));
        if (kept) {
            kept->lastUsed = _framesDrawn;
        } else if (cut && make) {
            return false;
        }
    }
    return true;
}

void SDLRenderDevice::noteShownTextures(const Renderer& renderer) {
    const FrameItem* previous = nullptr;
    for (const FrameItem& item : renderer.getItems()) {
        // A command's primitives are items in a row: its rows are marked once.
        const bool sameCommand = previous && previous->command == item.command;
        previous = &item;
        if (sameCommand) continue;
        const RenderCommand& command = renderer.getCommands()[item.command];
        auto it = _pictures.find(command.texture);
        if (it == _pictures.end()) continue;
        Picture& picture = it->second;
        const Rows rows = picture.inRows ? rowsDrawn(command, renderer) : Rows{0, picture.high};
        for (Upload& upload : picture.uploads) {
            if (upload.overlaps(rows)) upload.lastShown = _framesDrawn;
        }
    }
}

void SDLRenderDevice::dropUploadsNotShown(unsigned long framesKept) {
    for (auto it = _pictures.begin(); it != _pictures.end();) {
        Picture& picture = it->second;
        Texture2D* texture = picture.texture;
        if (texture->canGivePixelsAgain()) {
            std::erase_if(picture.uploads, [this, framesKept](const Upload& upload) {
                if (upload.lastShown + framesKept >= _framesDrawn) return false;
                SDL_DestroyTexture(upload.texture);
                _pixelsReleased = true;
                return true;
            });
        }
        if (picture.uploads.empty() && !picture.failed) {
            if (picture.inRows) texture->pixelsUploaded();
            it = _pictures.erase(it);
        } else {
            ++it;
        }
    }
}

void SDLRenderDevice::screenChanged() {
    // The next frame drawn shows the new screen alone; should the loop that changed it draw none,
    // the next one goes by the frame drawn last.
    _letGoPending = true;
    _letGoAtLoop = _loops + 2;
}

void SDLRenderDevice::letGoOfPicturesNotShown(unsigned long framesKept) {
    // A screen covered by another, or left, shows none of its pictures: theirs go, and are read
    // again should the screen show once more. Up to then the whole frame may need them at once.
    dropUploadsNotShown(framesKept);
    // Scaled copies are kept while drawn: one that changes size every frame would otherwise pile up.
    dropUnusedPrescaled(std::min(framesKept, kPrescaledFramesKept));
    _letGoPending = false;
}

void SDLRenderDevice::letGoOfUnneededPictures() {
    // About a second of frames: a screen's entrance wants its rows within it.
    constexpr unsigned long kLoopsKept = 60;
    ++_loops;
    bool released = false;
    for (auto& [texture, picture] : _pictures) {
        if (!picture.inRows || picture.lastGrown + kLoopsKept >= _loops || !picture.texture->holdsPixels())
            continue;
        picture.texture->pixelsUploaded();
        released = true;
    }
    if (_letGoPending && _loops >= _letGoAtLoop) {
        letGoOfPicturesNotShown(0);
        released = true;
    }
    if (released) {
        malloc_trim(0);
        _pixelsReleased = false;
    }
}

void SDLRenderDevice::dropUnusedPrescaled(unsigned long framesKept) {
    for (auto it = _prescaled.begin(); it != _prescaled.end();) {
        if (it->second.lastUsed + framesKept < _framesDrawn) {
            SDL_DestroyTexture(it->second.texture);
            it = _prescaled.erase(it);
        } else {
            ++it;
        }
    }
}

bool SDLRenderDevice::keptFrameOfSize(const Size& frame) {
    if (_keptFrameFailed) return false;
    const int width = std::max(1, static_cast<int>(std::lround(frame.width)));
    const int height = std::max(1, static_cast<int>(std::lround(frame.height)));
    int keptWidth = 0, keptHeight = 0;
    if (_keptFrame) SDL_QueryTexture(_keptFrame, nullptr, nullptr, &keptWidth, &keptHeight);
    if (_keptFrame && keptWidth == width && keptHeight == height) return true;
    if (_keptFrame) SDL_DestroyTexture(_keptFrame);
    _keptFrame =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    _keptCurrent = false;
    if (!_keptFrame) {
        CCLOGERROR("renderer: cannot keep the picture between frames, drawing each whole: %s",
                   SDL_GetError());
        _keptFrameFailed = true;
        return false;
    }
    SDL_SetTextureBlendMode(_keptFrame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_keptFrame, SDL_ScaleModeNearest);
    return true;
}

bool SDLRenderDevice::readBackIntoKeptFrame(const std::vector<PixelRect>& parts) {
    for (const PixelRect& part : parts) {
        const SDL_Rect area = sdlRect(part);
        _readBack.resize(size_t(area.w) * size_t(area.h));
        if (SDL_RenderReadPixels(_renderer, &area, SDL_PIXELFORMAT_ARGB8888, _readBack.data(), area.w * 4) !=
                0 ||
            SDL_UpdateTexture(_keptFrame, &area, _readBack.data(), area.w * 4) != 0)
            return false;
    }
    return true;
}

void SDLRenderDevice::drawFrame(const Renderer& renderer) {
    ++_framesDrawn;
    noteShownTextures(renderer);
    const FrameDamage& damage = renderer.getDamage();
    // A window whose buffer is not kept across presents gets a frame in parts over the picture kept
    // in a texture, copied whole into it first, and the parts drawn are read back into the texture.
    // Drawn into the window itself, the parts get the very pixels a whole redraw gets (a GPU's
    // rules for pixels on an edge may differ between a texture and the window). A frame that
    // changes most of the picture is drawn whole and not read back: the next one in parts is drawn
    // whole again.
    const bool bufferKept = !_inWindow || _windowKeepsPicture;
    const bool keeps = !bufferKept && !damage.isWhole() && keptFrameOfSize(renderer.getFrameSize());
    const bool inParts = !damage.isWhole() && (bufferKept || (keeps && _keptCurrent));
    if (inParts && keeps) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_RenderCopy(_renderer, _keptFrame, nullptr, nullptr);
    }
    const std::vector<PixelRect> whole{framePixels(renderer)};
    const std::vector<PixelRect>* drawn = inParts ? &damage.getRects() : &whole;
    // What goes, goes before this frame's new pictures come.
    prescaleCopiesIn(renderer, *drawn, false);
    letGoOfPicturesNotShown(_letGoPending ? 0 : kFramesKept);
    uploadRowsWanted(renderer);
    if (!prescaleCopiesIn(renderer, *drawn, true)) drawn = &whole;
    for (const PixelRect& part : *drawn)
        drawPart(renderer, part, drawn != &whole || !renderer.isFrameCovered());
    keepHeldPixelsWithinBudget();
    SDL_RenderSetClipRect(_renderer, nullptr);
    _keptCurrent = keeps && readBackIntoKeptFrame(*drawn);
    if (_pixelsReleased) {
        // Pictures are large: what they held would otherwise stay resident in the heap.
        malloc_trim(0);
        _pixelsReleased = false;
    }
}

PixelRect SDLRenderDevice::framePixels(const Renderer& renderer) {
    return PixelRect::rounded(Rect(Vec2::ZERO, renderer.getFrameSize()));
}

void SDLRenderDevice::drawPart(const Renderer& renderer, const PixelRect& part, bool cleared) {
    setClip(part);
    if (cleared) {
        const SDL_Rect area = sdlRect(part);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(_renderer, &area);
    }
    PixelRect clip = part;
    const PixelRect frame = framePixels(renderer);
    const std::vector<FrameItem>& items = renderer.getItems();
    for (size_t i = 0; i < items.size();) {
        const FrameItem& item = items[i];
        if (!item.bounds.intersects(part)) {
            ++i;
            continue;
        }
        if (item.clip.intersection(part) != clip) {
            clip = item.clip.intersection(part);
            setClip(clip);
        }
        const RenderCommand& command = renderer.getCommands()[item.command];
        if (command.kind == RenderCommand::Kind::COPY) {
            drawCopy(command, item.clip, frame, renderer);
            ++i;
            continue;
        }
        // The command's primitives that touch the part, in one call.
        _partIndices.clear();
        for (; i < items.size() && items[i].command == item.command; ++i) {
            if (!items[i].bounds.intersects(part)) continue;
            const int* first = renderer.getIndices().data() + items[i].firstIndex;
            _partIndices.insert(_partIndices.end(), first, first + items[i].indexCount);
        }
        draw(command, renderer, _partIndices.data(), static_cast<int>(_partIndices.size()));
    }
}

void SDLRenderDevice::drawCopy(const RenderCommand& command, const PixelRect& clip, const PixelRect& frame,
                               const Renderer& renderer) {
    Prescaled* kept = prescales(command, clip, frame) ? prescaled(command, false) : nullptr;
    if (!kept) {
        draw(command, renderer, nullptr, 0);
        return;
    }
    const SDL_Rect destination = pixelRect(command.destination);
    SDL_SetTextureBlendMode(kept->texture, sdlBlendMode(command.blend));
    SDL_SetTextureColorMod(kept->texture, command.color.r, command.color.g, command.color.b);
    SDL_SetTextureAlphaMod(kept->texture, command.color.a);
    SDL_RenderCopy(_renderer, kept->texture, nullptr, &destination);
}

void SDLRenderDevice::draw(const RenderCommand& command, const Renderer& renderer, const int* indices,
                           int indexCount) {
    if (command.kind == RenderCommand::Kind::TRIANGLES) {
        drawTriangles(command, renderer, indices, indexCount);
    } else if (!command.texture) {
        fill(command);
    } else if (const Source source = sourceFor(command); source.texture) {
        copy(source, command);
    }
}

void SDLRenderDevice::setClip(const PixelRect& rect) {
    const SDL_Rect pixels = sdlRect(rect);
    SDL_RenderSetClipRect(_renderer, &pixels);
}

void SDLRenderDevice::copy(const Source& from, const RenderCommand& command) {
    SDL_Texture* texture = from.texture;
    const SDL_Rect source = sdlRect(from.rect);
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

void SDLRenderDevice::drawTriangles(const RenderCommand& command, const Renderer& renderer,
                                    const int* indices, int indexCount) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    // Indices of a command count from its first vertex.
    const WindowVertex* vertices = renderer.getVertices().data() + command.firstVertex;
    int vertexCount = static_cast<int>(command.vertexCount);
    SDL_Texture* texture = nullptr;
    if (command.texture) {
        // Before clipping: a frame's corners lie on whole texels, which map exactly.
        if (const WindowVertex* onUploaded =
                onUploadedTexels(vertices, vertexCount, command.texture, &texture)) {
            vertices = onUploaded;
        } else {
            const Upload* whole = uploadFor(command.texture, {}, true);
            if (!whole) return;
            texture = whole->texture;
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
    int textureWidth = 0, textureHeight = 0;
    if (_software && texture &&
        SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) == 0 &&
        _splitter.split(vertices, vertexCount, indices, indexCount, textureWidth, textureHeight)) {
        const auto* split = reinterpret_cast<const SDL_Vertex*>(_splitter.getVertices().data());
        const int splitCount = static_cast<int>(_splitter.getVertices().size());
        for (const auto& [first, count] : _splitter.getCalls())
            SDL_RenderGeometry(_renderer, texture, split, splitCount, _splitter.getIndices().data() + first,
                               count);
        return;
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
