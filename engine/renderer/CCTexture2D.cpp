/*
 * Turns decoded images or raw RGBA bytes into straight-alpha ARGB words. Each init path converts
 * its source, then hands the words to initWithPixels, which builds the alpha map, records the size
 * and calls changedLook to take a fresh drawing serial and mark the scene changed. A file-backed
 * texture keeps _sourceFile so that, once pixelsUploaded lets the words go, getPixels can decode
 * the file again. The device is told to forget the texture whenever the pixels are replaced or the
 * texture dies.
 */
#include "renderer/CCTexture2D.h"

#include <algorithm>
#include <atomic>

#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "platform/CCImage.h"
#include "renderer/SDLRenderDevice.h"

NS_CC_BEGIN

namespace {

// Undoes premultiplication; fully transparent pixels keep no colour.
uint32_t straightARGB(unsigned r, unsigned g, unsigned b, unsigned a, bool premultiplied) {
    if (premultiplied && a > 0 && a < 255) {
        // Rounds to nearest and clamps at 255 for a colour byte above its alpha, e.g. a = 128, c =
        // 64: (16320 + 64) / 128 = 128.
        auto unpremultiply = [a](unsigned c) { return std::min(255u, (c * 255u + a / 2) / a); };
        r = unpremultiply(r);
        g = unpremultiply(g);
        b = unpremultiply(b);
    }
    // Packed as ARGB8888, whatever the byte order of the source.
    return a << 24 | r << 16 | g << 8 | b;
}

// Shared by all textures and pre-incremented, so every init or sampling change takes a serial no
// texture has had; atomic so textures made on other threads never share one.
std::atomic<uint64_t> s_lastDrawingSerial{0};

std::vector<uint32_t> straightPixels(const unsigned char* rgba, int width, int height, bool premultiplied) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const unsigned char* p = rgba + 4 * i;
        pixels[i] = straightARGB(p[0], p[1], p[2], p[3], premultiplied);
    }
    return pixels;
}

// The same over words holding RGBA bytes, each converted where it lies.
std::vector<uint32_t> straightenedInPlace(std::vector<uint32_t> words, bool premultiplied) {
    for (uint32_t& word : words) {
        // The word's bytes are read in memory order as R, G, B, A.
        const auto* p = reinterpret_cast<const unsigned char*>(&word);
        word = straightARGB(p[0], p[1], p[2], p[3], premultiplied);
    }
    return words;
}

} // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    // Tells the device to forget the texture, so it does not outlive it.
    SDLRenderDevice::forgetTexture(this);
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    // initWithPixels clears _sourceFile, so it is set again only after that call.
    initWithPixels(straightPixels(image->getData(), image->getWidth(), image->getHeight(),
                                  image->hasPremultipliedAlpha()),
                   image->getWidth(), image->getHeight(), image->hasPremultipliedAlpha());
    _path = image->getFilePath();
    _sourceFile = image->getFilePath();
    return true;
}

bool Texture2D::initByTakingImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    const int width = image->getWidth(), height = image->getHeight();
    const bool premultiplied = image->hasPremultipliedAlpha();
    const std::string path = image->getFilePath();
    initWithPixels(straightenedInPlace(image->takePixelWords(), premultiplied), width, height, premultiplied);
    _path = path;
    _sourceFile = path;
    return true;
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat, int pixelsWide, int pixelsHigh,
                             const Size&) {
    if (!data || pixelsWide <= 0 || pixelsHigh <= 0) return false;
    // Needs at least four bytes per pixel; the format argument is ignored and the data is taken as
    // straight alpha.
    if (dataLen < static_cast<ssize_t>(pixelsWide) * pixelsHigh * 4) return false;
    initWithPixels(straightPixels(static_cast<const unsigned char*>(data), pixelsWide, pixelsHigh, false),
                   pixelsWide, pixelsHigh, false);
    return true;
}

void Texture2D::initWithPixels(std::vector<uint32_t>&& pixels, int width, int height, bool premultiplied) {
    // Forgotten before the pixels change, so the device uploads the new ones.
    SDLRenderDevice::forgetTexture(this);
    _pixels = std::move(pixels);
    _alphaMap = AlphaMap(_pixels.data(), width, height);
    // Cleared so a texture made from data keeps its pixels; the image paths set it afterwards.
    _sourceFile.clear();
    _pixelsWide = width;
    _pixelsHigh = height;
    _contentSizeInPixels = Size(static_cast<float>(width), static_cast<float>(height));
    _hasPremultipliedAlpha = premultiplied;
    changedLook();
}

void Texture2D::changedLook() {
    _drawingSerial = ++s_lastDrawingSerial;
    Node::markVisualChange();
}

const std::vector<uint32_t>& Texture2D::getPixels() const {
    if (!_pixels.empty() || _sourceFile.empty()) return _pixels;
    Image image;
    // A file whose size no longer matches is refused and the texture gives empty pixels.
    if (image.initWithImageFile(_sourceFile) && image.getWidth() == _pixelsWide &&
        image.getHeight() == _pixelsHigh) {
        _pixels = straightenedInPlace(image.takePixelWords(), image.hasPremultipliedAlpha());
    } else {
        CCLOGERROR("Texture2D: cannot read \"%s\" again: %s", _sourceFile.c_str(),
                   image.getError().empty() ? "its size changed" : image.getError().c_str());
    }
    return _pixels;
}

void Texture2D::pixelsUploaded() {
    if (_sourceFile.empty()) return;
    // Only a file-backed texture lets go; shrink_to_fit returns the memory, not just the count.
    _pixels.clear();
    _pixels.shrink_to_fit();
}

Size Texture2D::getContentSize() const {
    const float scale = Director::getInstance()->getContentScaleFactor();
    // E.g. 200 pixels at scale 2 gives 100 points.
    return {_contentSizeInPixels.width / scale, _contentSizeInPixels.height / scale};
}

void Texture2D::setAntiAliasTexParameters() {
    // An unchanged mode returns early, so neither the revision nor the serial moves.
    if (_antiAliased) return;
    _antiAliased = true;
    ++_parameterRevision;
    changedLook();
}

void Texture2D::setAliasTexParameters() {
    if (!_antiAliased) return;
    _antiAliased = false;
    ++_parameterRevision;
    changedLook();
}

NS_CC_END
