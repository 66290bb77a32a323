/*
 * Decodes picture bytes into the Image's pixel words and encodes them back to PNG.
 * initWithImageFile reads the file through FileUtils and passes the bytes to initWithImageData,
 * which picks a path by content: a CCZ buffer is inflated by ZipUtils and parsed as a PVR v3 file
 * in place; a buffer opening with the PVR v3 version word has its pixels copied out from behind
 * the header; anything else goes to SDL_image and is converted to RGBA32 when needed. Every
 * failure goes through fail, which records the reason and leaves the image with no pixels and zero
 * size. Saving wraps the pixel words in an SDL surface, encodes PNG into a string through a
 * write-only stream, and hands that string to FileUtils.
 */
#include "platform/CCImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/ZipUtils.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

// Compared with the first four bytes of the data read little-endian, which is how isPVR3 tells a
// bare PVR v3 file.
constexpr uint32_t kPVR3Version = 0x03525650;
constexpr uint64_t kPVR3FormatRGBA8888 = 0x0808080861626772ull;
// Bit of the header's flags word that readPVRHeader turns into _hasPremultipliedAlpha.
constexpr uint32_t kPVR3FlagPremultiplied = 0x02;
// Thirteen 32-bit fields, the last being the metadata length; pixel data starts after the header
// plus that metadata.
constexpr size_t kPVR3HeaderSize = 52;

// A write-only SDL stream that appends to a string.
SDL_RWops* appendingStream(std::string* bytes) {
    // The string is not owned by the stream: close frees only the SDL_RWops, so the string must
    // outlive every write.
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = bytes;
    stream->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        // Only a zero-offset seek from the current position or the end is accepted, returning the
        // size so far; SDL_SetError returns a negative value, which callers read as a failed seek.
        if (offset != 0 || whence == RW_SEEK_SET) return SDL_SetError("an appending stream cannot seek");
        return SDL_RWsize(rw);
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // Appends size * count bytes and reports all count items written, so a write never comes back
    // short.
    stream->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    stream->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    return stream;
}

// Assembles bytes in little-endian order regardless of the host: bytes 01 02 03 04 give
// 0x04030201.
uint32_t readLittle32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t readLittle64(const unsigned char* p) {
    return uint64_t(readLittle32(p)) | uint64_t(readLittle32(p + 4)) << 32;
}

bool isPVR3(const unsigned char* data, size_t length) {
    return length >= 4 && readLittle32(data) == kPVR3Version;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Image::Format formatOf(SDL_RWops* rw) {
    if (IMG_isPNG(rw)) return Image::Format::PNG;
    if (IMG_isWEBP(rw)) return Image::Format::WEBP;
    if (IMG_isJPG(rw)) return Image::Format::JPG;
    if (IMG_isTIF(rw)) return Image::Format::TIFF;
    return Image::Format::UNKNOWN;
}

} // namespace

void Image::setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    s_pvrHavePremultipliedAlpha = haveAlphaPremultiplied;
}

// Returns false so callers can write return fail(...); _fileType is left as set before the
// failure.
bool Image::fail(const std::string& reason) {
    _error = reason;
    _words.clear();
    _width = _height = 0;
    return false;
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    _filePath = files->fullPathForFilename(path);
    if (_filePath.empty()) return fail("no such file");
    Data data = files->getDataFromFile(_filePath);
    if (data.isNull()) return fail("cannot read the file");
    return initWithImageData(data.getBytes(), data.getSize());
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    _error.clear();
    // dataLen is signed, so zero and negative lengths are both rejected here before the cast to
    // size_t.
    if (!data || dataLen <= 0) return fail("empty data");
    const size_t length = static_cast<size_t>(dataLen);
    // CCZ is tested first because its inflated contents are themselves a PVR v3 file, which only
    // initWithPVRWords handles.
    if (ZipUtils::isCCZBuffer(data, dataLen)) {
        std::string reason;
        std::vector<uint32_t> words;
        size_t inflated = 0;
        if (!ZipUtils::inflateCCZ(data, length, &words, &inflated, &reason)) return fail(reason);
        return initWithPVRWords(std::move(words), inflated);
    }
    if (isPVR3(data, length)) return initWithPVRData(data, length);
    return initWithSDLImageData(data, length);
}

bool Image::readPVRHeader(const unsigned char* data, size_t length, size_t* pixelsAt) {
    _fileType = Format::PVR;
    // _fileType is set to PVR before validation, so a failed PVR read still reports that type.
    if (length < kPVR3HeaderSize || !isPVR3(data, length)) return fail("not a PVR v3 image");
    const uint32_t flags = readLittle32(data + 4);
    if (readLittle64(data + 8) != kPVR3FormatRGBA8888) return fail("PVR pixel format is not RGBA8888");
    const uint32_t height = readLittle32(data + 24);
    const uint32_t width = readLittle32(data + 28);
    const uint32_t depth = readLittle32(data + 32);
    const uint32_t surfaces = readLittle32(data + 36);
    const uint32_t faces = readLittle32(data + 40);
    const uint32_t mipmaps = readLittle32(data + 44);
    // Widened to 64 bits so the truncation check below cannot wrap: with a side of at most
    // kMaxSide the pixel bytes fit in 2^30 and the metadata in 2^32.
    const uint64_t metadata = readLittle32(data + 48);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return fail("bad PVR image size");
    if (depth != 1 || surfaces != 1 || faces != 1 || mipmaps == 0)
        return fail("PVR is not a single 2D image");
    // The first mipmap level, the full-size one, comes first.
    const uint64_t pixelBytes = uint64_t(width) * height * 4;
    // Example: a 256 by 128 image has 131072 pixel bytes; with no metadata the data must be at
    // least 131124 bytes long and pixels start at 52.
    if (kPVR3HeaderSize + metadata + pixelBytes > length) return fail("PVR data is truncated");
    *pixelsAt = kPVR3HeaderSize + static_cast<size_t>(metadata);
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);
    _hasPremultipliedAlpha = (flags & kPVR3FlagPremultiplied) != 0;
    return true;
}

bool Image::initWithPVRData(const unsigned char* data, size_t length) {
    size_t pixelsAt = 0;
    if (!readPVRHeader(data, length, &pixelsAt)) return false;
    // The size comes from the header just read, so exactly the first mipmap level is copied and
    // any further levels are ignored.
    _words.resize(size_t(_width) * _height);
    std::memcpy(getData(), data + pixelsAt, _words.size() * 4);
    return true;
}

// length is the inflated byte count, which can be less than words.size() * 4, so bounds are
// checked against it rather than the vector size.
bool Image::initWithPVRWords(std::vector<uint32_t>&& words, size_t length) {
    auto* bytes = reinterpret_cast<unsigned char*>(words.data());
    size_t pixelsAt = 0;
    if (!readPVRHeader(bytes, length, &pixelsAt)) return false;
    const size_t pixels = size_t(_width) * _height;
    // memmove, not memcpy, because the pixels and their destination overlap within the same
    // buffer; shrinking afterwards keeps the buffer without a second allocation.
    std::memmove(bytes, bytes + pixelsAt, pixels * 4);
    words.resize(pixels);
    _words = std::move(words);
    return true;
}

bool Image::initWithSDLImageData(const unsigned char* data, size_t length) {
    // SDL_RWFromConstMem takes an int size, so the length is narrowed here.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(length));
    if (!rw) return fail(SDL_GetError());
    _fileType = formatOf(rw);
    if (_fileType == Format::UNKNOWN) {
        SDL_RWclose(rw);
        return fail("not a PNG, WebP, JPEG or .pvr.ccz image");
    }
    // The second argument makes IMG_Load_RW close the stream whether or not it succeeds, which is
    // why only the UNKNOWN path above closes it explicitly.
    SurfacePtr loaded(IMG_Load_RW(rw, 1));
    if (!loaded) return fail(std::string("corrupt image: ") + IMG_GetError());
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide)
        return fail("bad image size");
    // Converted only when not RGBA already: a large picture is not held three times over.
    SurfacePtr converted;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) return fail(SDL_GetError());
        // Frees the decoded surface as soon as the converted copy exists.
        loaded.reset();
    }
    const SDL_Surface* rgba = converted ? converted.get() : loaded.get();
    _width = rgba->w;
    _height = rgba->h;
    _words.resize(size_t(_width) * _height);
    const size_t rowBytes = size_t(_width) * 4;
    // Copied row by row because the surface's pitch can exceed width * 4, while _words has no gap
    // between rows.
    for (int y = 0; y < _height; ++y)
        std::memcpy(getData() + y * rowBytes,
                    static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch, rowBytes);
    _hasPremultipliedAlpha = false;
    return true;
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                            int bitsPerComponent, bool preMulti) {
    _error.clear();
    _fileType = Format::RAW_DATA;
    if (!data || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || bitsPerComponent != 8)
        return fail("bad raw image");
    const size_t bytes = size_t(width) * height * 4;
    // Extra bytes beyond width * height * 4 are ignored; for example a 2 by 2 image needs at least
    // 16 bytes.
    if (dataLen < 0 || static_cast<size_t>(dataLen) < bytes) return fail("raw image data is too short");
    _words.resize(bytes / 4);
    std::memcpy(getData(), data, bytes);
    _width = width;
    _height = height;
    _hasPremultipliedAlpha = preMulti;
    return true;
}

std::vector<uint32_t> Image::takePixelWords() {
    // The cleared call puts the moved-from vector in a known empty state to match the zeroed size.
    std::vector<uint32_t> words = std::move(_words);
    _words.clear();
    _width = _height = 0;
    return words;
}

bool Image::saveToFile(const std::string& filename, bool isToRGB, FileUtils::WriteTarget target) {
    std::string png;
    if (!encodePng(isToRGB, &png)) {
        _error = std::string("cannot encode the picture: ") + SDL_GetError();
        return false;
    }
    // Written as saves are, so that a full disk is told and never leaves a cut picture.
    if (!FileUtils::getInstance()->writeStringToFile(png, filename, target)) {
        _error = std::strerror(errno);
        return false;
    }
    return true;
}

bool Image::encodePng(bool isToRGB, std::string* png) const {
    // An image that failed to load or whose pixels were taken has nothing to encode.
    if (_words.empty()) return false;
    // The surface borrows _words without copying; the const_cast only satisfies SDL's signature,
    // and the pixels are read, not written.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(_words.data()), _width,
                                                          _height, 32, _width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return false;
    if (isToRGB) {
        // The RGB24 copy replaces the borrowing wrapper, dropping the alpha channel before
        // encoding.
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGB24, 0));
        if (!surface) return false;
    }
    // The last argument makes SDL_image close the stream, which frees the appendingStream wrapper
    // but leaves the string holding the PNG bytes.
    return IMG_SavePNG_RW(surface.get(), appendingStream(png), 1) == 0;
}

NS_CC_END
