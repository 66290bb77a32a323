// Sprite-sheet reader: any property list adds well-formed frames or nothing, never crash; every frame
// it adds lies inside the texture, makes a sprite whose texture coordinates stay inside it, and
// goes again when the sheet is removed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cocos2d.h"

USING_NS_CC;

namespace {

// One 128 by 128 RGBA texture filled with 200, made on first use and kept for the whole run,
// against which every sheet's frames are bounded.
Texture2D* sheetTexture() {
    static Texture2D* texture = [] {
        auto* t = new Texture2D();
        std::vector<unsigned char> pixels(128 * 128 * 4, 200);
        t->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888,
                        128, 128, Size(128, 128));
        return t;
    }();
    return texture;
}

void fail(const char* what, const std::string& name) {
    std::fprintf(stderr, "%s: %s\n", what, name.c_str());
    std::abort();
}

// Texture coordinates must lie in 0 to 1, with 1e-4 of slack for float rounding.
bool inside(const Tex2F& t) {
    return t.u >= -1e-4f && t.u <= 1.0001f && t.v >= -1e-4f && t.v <= 1.0001f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFileContent(content, sheetTexture());

    // The same bytes read again as a value map give the frame names the sheet declared; if
    // "frames" is missing or not a map, no names are checked.
    const ValueMap sheet =
        FileUtils::getInstance()->getValueMapFromData(content.data(), static_cast<int>(size));
    auto frames = sheet.find("frames");
    std::vector<std::string> names;
    if (frames != sheet.end() && frames->second.getType() == Value::Type::MAP) {
        for (const auto& [name, value] : frames->second.asValueMap())
            names.push_back(name);
    }
    for (const std::string& name : names) {
        SpriteFrame* frame = cache->getSpriteFrameByName(name);
        // A name the cache did not take is skipped, since the reader may refuse any frame.
        if (!frame) continue;
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        if (!sprite) fail("a loaded frame made no sprite", name);
        // The quad is read after flipping, and only its top-left and bottom-right corners are
        // checked.
        sprite->setFlippedX(true);
        const V3F_C4B_T2F_Quad& q = sprite->getQuad();
        if (!inside(q.tl.texCoords) || !inside(q.br.texCoords))
            fail("a frame reaches outside its texture", name);
    }
    // Removing by the same content must drop every declared name from the cache.
    cache->removeSpriteFramesFromFileContent(content);
    for (const std::string& name : names) {
        if (cache->getSpriteFrameByName(name)) fail("a frame outlived its sheet", name);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
