// Texture archive decoder: any .pvr.ccz (plain or enciphered) or bare PVR bytes decode to an image or
// to a reason, never crash; a decoded image holds exactly its pixels and makes a texture.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cocos2d.h"

USING_NS_CC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The key the enciphered seed was made with (tests/engine/fixtures/make_enciphered_ccz.py).
    static const bool keyed =
        (ZipUtils::setPvrEncryptionKey(0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654321), true);
    (void)keyed;
    // PNG, WebP and JPEG belong to SDL_image; only our own decoders are fuzzed here.
    if (size < 4 || (std::memcmp(data, "CCZ", 3) != 0 && std::memcmp(data, "PVR\x03", 4) != 0)) return 0;
    Image image;
    if (!image.initWithImageData(data, static_cast<ssize_t>(size))) {
        if (image.getError().empty()) {
            std::fputs("a refused image gave no reason\n", stderr);
            std::abort();
        }
        return 0;
    }
    if (image.getDataLen() != static_cast<ssize_t>(image.getWidth()) * image.getHeight() * 4) {
        std::fputs("an image's pixels do not match its size\n", stderr);
        std::abort();
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(&image)) std::abort();
    texture->release();
    return 0;
}
