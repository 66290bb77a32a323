/*
 * Builds PVR and CCZ images in memory and checks the image decoder, premultiplied-alpha handling,
 * enciphered archives and the rejection of corrupt data. It also checks that the texture cache
 * loads a file once, reports a bad file once and supports purging. pvr3 writes little-endian
 * header words followed by raw pixels. ccz wraps a zlib-compressed payload behind big-endian
 * header fields, and the tests vary those fields to build broken files. The fixture resets the
 * encryption key after each test so a key set by one test cannot open files in another.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "drawing_fixture.h"

USING_NS_CC;

namespace {

using Bytes = std::vector<unsigned char>;

void putLittle32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Writes the low `bytes` bytes of v, most significant first: putBig(out, 2, 2) appends 00 02.
void putBig(Bytes& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The header is 13 words (52 bytes), with the 64-bit format written low half first. With 24 pixel
// bytes, a 3 x 2 image totals 76 bytes.
Bytes pvr3(uint32_t width, uint32_t height, const Bytes& rgba, uint32_t flags = 0,
           uint64_t format = 0x0808080861626772ull) {
    Bytes out;
    putLittle32(out, 0x03525650);
    putLittle32(out, flags);
    putLittle32(out, static_cast<uint32_t>(format));
    putLittle32(out, static_cast<uint32_t>(format >> 32));
    for (uint32_t v : {0u, 0u, height, width, 1u, 1u, 1u, 1u, 0u})
        putLittle32(out, v);
    out.insert(out.end(), rgba.begin(), rgba.end());
    return out;
}

// The header is 16 bytes: magic, compression, version, a zero word and the uncompressed length.
// This is why the 10-byte prefix used later counts as a cut header.
Bytes ccz(const Bytes& payload, const char* magic = "CCZ!", uint16_t compression = 0, uint16_t version = 2,
          int64_t declaredLength = -1) {
    uLongf size = compressBound(payload.size());
    Bytes packed(size);
    compress2(packed.data(), &size, payload.data(), payload.size(), 9);
    // compressBound only gives an upper limit, so the buffer is cut to the size compress2 actually
    // wrote.
    packed.resize(size);
    Bytes out(magic, magic + 4);
    putBig(out, compression, 2);
    putBig(out, version, 2);
    putBig(out, 0, 4);
    // A negative length means the true payload size. Tests pass other values to lie, for example
    // 77, one more than the 76-byte payload.
    putBig(out, static_cast<uint32_t>(declaredLength < 0 ? payload.size() : declaredLength), 4);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

// 3 x 2 pixels, one of them half transparent.
const Bytes kPixels = {255, 0,  0,  255, 0,   255, 0, 255, 0,   0,   255, 255,
                       10,  20, 30, 40,  100, 50,  0, 128, 255, 255, 255, 0};

// Pixels are row-major ARGB words, so (1, 1) in a 3-wide texture is word 4.
uint32_t argb(const Texture2D& texture, int x, int y) {
    return texture.getPixels()[static_cast<size_t>(y * texture.getPixelsWide() + x)];
}

class TextureTest : public DrawingTest {
protected:
    void TearDown() override {
        ZipUtils::setPvrEncryptionKey(0, 0, 0, 0);
        DrawingTest::TearDown();
    }
};

} // namespace

TEST_F(TextureTest, PvrCczDecodesToItsPixels) {
    Bytes file = ccz(pvr3(3, 2, kPixels));
    Image image;
    ASSERT_TRUE(image.initWithImageData(file.data(), static_cast<ssize_t>(file.size()))) << image.getError();
    EXPECT_EQ(image.getFileType(), Image::Format::PVR);
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), kPixels);

    // A bare PVR reads the same; the texture keeps straight ARGB words.
    Bytes bare = pvr3(3, 2, kPixels);
    Image bareImage;
    ASSERT_TRUE(bareImage.initWithImageData(bare.data(), static_cast<ssize_t>(bare.size())));
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(&bareImage));
    // The first pixel's bytes 255, 0, 0, 255 are red at full alpha, which reads 0xFFFF0000 as an
    // ARGB word.
    EXPECT_EQ(argb(texture, 0, 0), 0xFFFF0000u);
    // Pixel 4 is (100, 50, 0, 128), giving 0x80643200 with alpha moved to the top byte and no
    // premultiplication.
    EXPECT_EQ(argb(texture, 1, 1), 0x80643200u);
}

TEST_F(TextureTest, PremultipliedFlagIsTrustedAndThePixelsStraightened) {
    // With the global default turned off, only flags 2 in the header can make the image count as
    // premultiplied.
    Image::setPVRImagesHavePremultipliedAlpha(false);
    Bytes file = ccz(pvr3(3, 2, kPixels, 2));
    Image image;
    ASSERT_TRUE(image.initWithImageData(file.data(), static_cast<ssize_t>(file.size())));
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(&image));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    // (100, 50, 0) at alpha 128 was premultiplied: the texture holds the straight colour.
    EXPECT_EQ(argb(*texture, 1, 1), 0x80C76400u);
    auto* sprite = Sprite::createWithTexture(texture);
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    texture->release();
}

TEST_F(TextureTest, EncipheredArchiveOpensOnlyWithItsKey) {
    const std::string path = fixture("enciphered.pvr.ccz");
    Image image;
    EXPECT_FALSE(image.initWithImageFile(path));
    EXPECT_NE(image.getError().find("no texture key"), std::string::npos) << image.getError();

    // A wrong key must give an error distinct from having no key at all.
    ZipUtils::setPvrEncryptionKey(0x12345678, 0x9ABCDEF0, 0x0FEDCBA9, 0x87654320);
    EXPECT_FALSE(image.initWithImageFile(path));
    EXPECT_NE(image.getError().find("another texture key"), std::string::npos) << image.getError();

    // Only part 3 changes here, so the test relies on the other three parts set above being kept.
    ZipUtils::setPvrEncryptionKeyPart(3, 0x87654321);
    ASSERT_TRUE(image.initWithImageFile(path)) << image.getError();
    ASSERT_EQ(image.getWidth(), 64);
    ASSERT_EQ(image.getHeight(), 64);
    // Samples every seventh row and fifth column against a pattern computed from the coordinates.
    // For example, (5, 7) must hold 20, 28, 35, 243.
    for (int y = 0; y < 64; y += 7) {
        for (int x = 0; x < 64; x += 5) {
            const unsigned char* p = image.getData() + 4 * (y * 64 + x);
            ASSERT_EQ(
                Bytes(p, p + 4),
                (Bytes{static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 4),
                       static_cast<unsigned char>((x * y) % 256), static_cast<unsigned char>(255 - x - y)}))
                << "pixel " << x << "," << y;
        }
    }
}

TEST_F(TextureTest, CorruptImagesFailWithAReason) {
    const Bytes good = ccz(pvr3(3, 2, kPixels));
    const Bytes header = pvr3(3, 2, kPixels);
    Bytes flipped = good;
    // The middle of the file lies past the 16-byte header, so these flips damage the compressed
    // stream itself.
    flipped[good.size() / 2] ^= 0xFF;
    flipped[good.size() / 2 + 1] ^= 0x5A;
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"random bytes", Bytes(64, 0xAB)},
        {"a cut CCZ header", Bytes(good.begin(), good.begin() + 10)},
        {"unknown compression", ccz(pvr3(3, 2, kPixels), "CCZ!", 1)},
        {"a newer version", ccz(pvr3(3, 2, kPixels), "CCZ!", 0, 3)},
        {"a zero length", ccz(pvr3(3, 2, kPixels), "CCZ!", 0, 2, 0)},
        {"a length the data cannot hold", ccz(pvr3(3, 2, kPixels), "CCZ!", 0, 2, 200000000)},
        {"a length longer than the data", ccz(pvr3(3, 2, kPixels), "CCZ!", 0, 2, 77)},
        {"damaged zlib data", flipped},
        {"a cut zlib stream", Bytes(good.begin(), good.end() - 6)},
        {"another pixel format", ccz(pvr3(3, 2, kPixels, 0, 0x0404040461626772ull))},
        {"missing pixels", ccz(pvr3(3, 3, kPixels))},
        {"a zero width", ccz(pvr3(0, 2, kPixels))},
        {"a huge size", ccz(pvr3(100000, 100000, kPixels))},
        {"a cut PVR header", ccz(Bytes(header.begin(), header.begin() + 30))},
        {"a cut PNG", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}},
    };
    // Each case must fail, leave an error message and leave the width at 0, so a rejected image is
    // never half-initialised. For example, 3 x 3 needs 36 pixel bytes but gets 24, and 100000 x
    // 100000 would need 4·10^10.
    for (const auto& c : cases) {
        Image image;
        EXPECT_FALSE(image.initWithImageData(c.data.data(), static_cast<ssize_t>(c.data.size()))) << c.what;
        EXPECT_FALSE(image.getError().empty()) << c.what;
        EXPECT_EQ(image.getWidth(), 0) << c.what;
    }
}

TEST_F(TextureTest, CacheLoadsOnceAndReportsABadFileOnce) {
    TextureCache* cache = director->getTextureCache();
    Texture2D* ring = cache->addImage("packed/source/ring.png");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(cache->addImage("packed/source/ring.png"), ring);
    EXPECT_EQ(cache->getTextureForKey("packed/source/ring.png"), ring);
    // Relative and absolute paths key the same cache entry.
    EXPECT_EQ(cache->getTextureForKey(fixture("packed/source/ring.png")), ring);
    EXPECT_EQ(cache->getTextureFilePath(ring), fixture("packed/source/ring.png"));
    EXPECT_EQ(ring->getPixelsWide(), 48);

    testing::internal::CaptureStderr();
    EXPECT_EQ(cache->addImage("no/such.png"), nullptr);
    EXPECT_EQ(cache->addImage("no/such.png"), nullptr);
    // Sprite::create goes through the same failed load, and it too must add no second report.
    EXPECT_EQ(Sprite::create("no/such.png"), nullptr);
    EXPECT_EQ(cache->addImage("packed/README.md"), nullptr);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("\"no/such.png\": no such file"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("no/such.png"), messages.rfind("no/such.png")) << "reported more than once";
    EXPECT_NE(messages.find("\"packed/README.md\": not a PNG, WebP, JPEG or .pvr.ccz image"),
              std::string::npos)
        << messages;
}

TEST_F(TextureTest, PurgeDropsPurgeableTexturesThatOnlyTheCacheHolds) {
    useView(Size(100, 100), Size(100, 100));
    Scene* scene = runScene();
    TextureCache* cache = director->getTextureCache();
    auto* shown = Sprite::create("packed/source/ring.png");
    shown->getTexture()->setPurgeable(true);
    scene->addChild(shown);
    cache->addImage("packed/source/bar.png")->setPurgeable(true);
    cache->addImage("packed/source/ell.png");
    // Draining the pool leaves only real holders, so a reference count of 1 means only the cache
    // holds the texture.
    director->mainLoop(); // drains the autorelease pool

    // The game's purge: purgeable textures whose only holder is the cache.
    auto purge = [cache] {
        // const auto makes a copy of the map, so removeTexture can change the cache while the loop
        // walks the copy.
        const auto textures = cache->getTextures();
        for (const auto& [key, texture] : textures) {
            if (texture->getReferenceCount() == 1 && texture->isPurgeable()) cache->removeTexture(texture);
        }
    };
    purge();
    // ring.png survives because the shown sprite also holds it. bar.png goes because only the
    // cache holds it and it is purgeable. ell.png stays because it is not purgeable.
    EXPECT_NE(cache->getTextureForKey("packed/source/ring.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("packed/source/bar.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("packed/source/ell.png"), nullptr);

    shown->removeFromParent();
    purge();
    // Once the sprite leaves the scene, the cache is ring.png's only holder, so the purge now
    // drops it.
    EXPECT_EQ(cache->getTextureForKey("packed/source/ring.png"), nullptr);

    // The engine's own call drops whatever only the cache holds.
    cache->removeUnusedTextures();
    // Unlike the game's purge, this ignores the purgeable flag, so ell.png goes too.
    EXPECT_TRUE(cache->getTextures().empty());
}
