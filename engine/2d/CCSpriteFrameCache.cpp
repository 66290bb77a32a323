/*
 * Parses sprite-sheet property lists into named sprite frames and keeps them in one shared cache.
 * A load resolves the sheet's full path, returns if that path is already recorded, reads the
 * dictionary and loads the texture. addFramesFromDictionary then reads each frame with its
 * format's reader, checks it against the texture and creates the frame. addSheet records the added
 * names under the path so the sheet can be removed as a unit. Aliases map extra names to frame
 * names and are pruned whenever frames are removed.
 */
#include "2d/CCSpriteFrameCache.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

NS_CC_BEGIN

namespace {

SpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

// The numbers of a geometry string such as "{{1,2},{3,4}}", exactly count of them, all finite.
bool parseNumbers(const std::string& text, float* out, int count) {
    // Example: "{{1,2},{3,4}}" with count 4 skips braces, commas and blanks and reads 1, 2, 3 and
    // 4. With count 2 it fails on the third number, and any other character makes from_chars fail.
    int found = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char c = *p;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t') {
            ++p;
            continue;
        }
        if (found == count) return false;
        float value = 0.0f;
        auto [next, error] = std::from_chars(p, end, value);
        // Infinities and NaNs are rejected, so all later geometry arithmetic sees finite values
        // only.
        if (error != std::errc() || !std::isfinite(value)) return false;
        out[found++] = value;
        p = next;
    }
    return found == count;
}

std::optional<Rect> rectFrom(const Value& value) {
    float n[4];
    // Only string values are parsed. A missing key yields the empty Value from entry, and so
    // nullopt.
    if (value.getType() != Value::Type::STRING || !parseNumbers(value.asString(), n, 4)) return std::nullopt;
    return Rect(n[0], n[1], n[2], n[3]);
}

std::optional<Vec2> pointFrom(const Value& value) {
    float n[2];
    if (value.getType() != Value::Type::STRING || !parseNumbers(value.asString(), n, 2)) return std::nullopt;
    return Vec2(n[0], n[1]);
}

std::optional<Size> sizeFrom(const Value& value) {
    auto point = pointFrom(value);
    if (!point) return std::nullopt;
    return Size(point->x, point->y);
}

const Value& entry(const ValueMap& map, const char* key) {
    static const Value kNone;
    auto it = map.find(key);
    return it == map.end() ? kNone : it->second;
}

bool isNumber(const Value& value) {
    const Value::Type type = value.getType();
    return type == Value::Type::INTEGER || type == Value::Type::UNSIGNED || type == Value::Type::FLOAT ||
           type == Value::Type::DOUBLE;
}

// One frame of a sheet, in texture pixels.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

std::optional<FrameGeometry> readFormat0(const ValueMap& frame) {
    // In format 0 each number has its own key, and all eight must be numeric or the whole frame is
    // dropped. Original sizes are taken as absolute values, and format 0 frames are never rotated.
    const char* keys[] = {"x",       "y",       "width",         "height",
                          "offsetX", "offsetY", "originalWidth", "originalHeight"};
    float n[8];
    for (int i = 0; i < 8; ++i) {
        const Value& value = entry(frame, keys[i]);
        if (!isNumber(value)) return std::nullopt;
        n[i] = value.asFloat();
    }
    return FrameGeometry{
        {n[0], n[1], n[2], n[3]}, false, {n[4], n[5]}, {std::fabs(n[6]), std::fabs(n[7])}, {}};
}

std::optional<FrameGeometry> readFormat1Or2(const ValueMap& frame, int format) {
    auto rect = rectFrom(entry(frame, "frame"));
    auto offset = pointFrom(entry(frame, "offset"));
    auto sourceSize = sizeFrom(entry(frame, "sourceSize"));
    if (!rect || !offset || !sourceSize) return std::nullopt;
    // Only format 2 honours the rotated flag, so format 1 frames are always unrotated.
    const bool rotated = format == 2 && entry(frame, "rotated").asBool();
    return FrameGeometry{*rect, rotated, *offset, *sourceSize, {}};
}

std::optional<FrameGeometry> readFormat3(const ValueMap& frame) {
    auto spriteSize = sizeFrom(entry(frame, "spriteSize"));
    auto offset = pointFrom(entry(frame, "spriteOffset"));
    auto sourceSize = sizeFrom(entry(frame, "spriteSourceSize"));
    auto textureRect = rectFrom(entry(frame, "textureRect"));
    if (!spriteSize || !offset || !sourceSize || !textureRect) return std::nullopt;
    // The rectangle takes its origin from textureRect but its size from spriteSize.
    FrameGeometry geometry{Rect(textureRect->origin, *spriteSize),
                           entry(frame, "textureRotated").asBool(),
                           *offset,
                           *sourceSize,
                           {}};
    const Value& aliases = entry(frame, "aliases");
    if (aliases.getType() == Value::Type::VECTOR) {
        for (const Value& alias : aliases.asValueVector()) {
            if (alias.getType() == Value::Type::STRING) geometry.aliases.push_back(alias.asString());
        }
    }
    return geometry;
}

// The rectangle the frame covers in the texture lies inside it and is not empty.
bool fitsTexture(const FrameGeometry& g, const Texture2D* texture) {
    // A rotated frame's stored width runs down the texture. Example: rect {10,20,30,40}, rotated,
    // covers 40 pixels across and 30 down, so it fits only if pixelsWide and pixelsHigh are both
    // at least 50.
    const float w = g.rotated ? g.rect.size.height : g.rect.size.width;
    const float h = g.rotated ? g.rect.size.width : g.rect.size.height;
    return g.rect.size.width > 0 && g.rect.size.height > 0 && g.rect.origin.x >= 0 && g.rect.origin.y >= 0 &&
           g.rect.origin.x + w <= texture->getPixelsWide() &&
           g.rect.origin.y + h <= texture->getPixelsHigh() && g.originalSize.width >= 0 &&
           g.originalSize.height >= 0;
}

std::string textureNextToSheet(const std::string& sheetPath, const std::string& textureName) {
    // Example: sheet "/res/ui/sheet.plist" with name "sheet.png" gives "/res/ui/sheet.png". A
    // sheet path without a slash leaves the name unchanged.
    const size_t slash = sheetPath.rfind('/');
    return (slash == std::string::npos ? std::string() : sheetPath.substr(0, slash + 1)) + textureName;
}

std::string textureNamedAfterSheet(const std::string& sheetPath) {
    const size_t slash = sheetPath.rfind('/');
    const size_t dot = sheetPath.rfind('.');
    // A dot counts as an extension only after the last slash. So "/res/a.b/sheet" becomes
    // "/res/a.b/sheet.png", while "/res/ui/sheet.plist" becomes "/res/ui/sheet.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? sheetPath.substr(0, dot) : sheetPath) + ".png";
}

TextureCache* textureCache() {
    return Director::getInstance()->getTextureCache();
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_sharedSpriteFrameCache) s_sharedSpriteFrameCache = new (std::nothrow) SpriteFrameCache();
    return s_sharedSpriteFrameCache;
}

void SpriteFrameCache::destroyInstance() {
    CC_SAFE_RELEASE_NULL(s_sharedSpriteFrameCache);
}

void SpriteFrameCache::reportOnce(const std::string& sheetName, const std::string& message) {
    // Reports are keyed by sheet name only, so after the first message every later message about
    // the same sheet is dropped.
    if (_reported.insert(sheetName).second)
        CCLOGERROR("SpriteFrameCache: sprite sheet \"%s\": %s", sheetName.c_str(), message.c_str());
}

std::vector<std::string> SpriteFrameCache::addFramesFromDictionary(const ValueMap& sheet, Texture2D* texture,
                                                                   const std::string& sheetName) {
    const Value& frames = entry(sheet, "frames");
    if (frames.getType() != Value::Type::MAP) {
        reportOnce(sheetName, "not a sprite sheet (no \"frames\" dictionary)");
        return {};
    }
    const Value& metadata = entry(sheet, "metadata");
    const int format =
        metadata.getType() == Value::Type::MAP ? entry(metadata.asValueMap(), "format").asInt() : 0;
    if (format < 0 || format > 3) {
        reportOnce(sheetName, "unsupported format " + std::to_string(format));
        return {};
    }

    std::vector<std::string> added;
    int skipped = 0;
    for (const auto& [name, value] : frames.asValueMap()) {
        std::optional<FrameGeometry> geometry;
        if (value.getType() == Value::Type::MAP) {
            const ValueMap& frame = value.asValueMap();
            // A frame entry that is not a dictionary leaves geometry empty and is counted as
            // skipped, like a malformed one.
            geometry = format == 0   ? readFormat0(frame)
                       : format == 3 ? readFormat3(frame)
                                     : readFormat1Or2(frame, format);
        }
        if (!geometry || !fitsTexture(*geometry, texture)) {
            ++skipped;
            continue;
        }
        // The first frame loaded under a name wins. A later duplicate is neither replaced nor
        // listed in added, so removing the later sheet leaves the earlier frame, and the
        // duplicate's aliases are not recorded.
        if (_spriteFrames.at(name)) continue;
        auto* frame = SpriteFrame::createWithTexture(texture, geometry->rect, geometry->rotated,
                                                     geometry->offset, geometry->originalSize);
        // The cache's Map retains the autoreleased frame, and removeUnusedSpriteFrames relies on
        // that one reference.
        _spriteFrames.insert(name, frame);
        added.push_back(name);
        for (const std::string& alias : geometry->aliases)
            _aliases[alias] = name;
    }
    if (skipped > 0)
        reportOnce(sheetName, std::to_string(skipped) + " malformed or out-of-texture frames skipped");
    return added;
}

void SpriteFrameCache::addSheet(const std::string& plist, const ValueMap& sheet, Texture2D* texture) {
    std::vector<std::string> names = addFramesFromDictionary(sheet, texture, plist);
    // operator[] creates the entry even when nothing was added, so a sheet that yielded no frames
    // still counts as loaded and is not read again.
    auto& loaded = _framesBySheet[plist];
    loaded.insert(loaded.end(), names.begin(), names.end());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    // Reports use the name as given, while loaded sheets are keyed by full path, so two spellings
    // of one file load it only once.
    if (fullPath.empty()) {
        reportOnce(plist, "no such file in the resources");
        return;
    }
    if (_framesBySheet.count(fullPath)) return;
    ValueMap sheet = FileUtils::getInstance()->getValueMapFromFile(fullPath);
    if (sheet.empty()) {
        reportOnce(plist, "not a readable property list");
        return;
    }
    std::string texturePath;
    const Value& metadata = entry(sheet, "metadata");
    if (metadata.getType() == Value::Type::MAP)
        texturePath = entry(metadata.asValueMap(), "textureFileName").asString();
    // A texture name from the metadata is taken relative to the sheet's directory. Without one,
    // the sheet's own path with a .png extension is used.
    texturePath =
        texturePath.empty() ? textureNamedAfterSheet(fullPath) : textureNextToSheet(fullPath, texturePath);
    Texture2D* texture = textureCache() ? textureCache()->addImage(texturePath) : nullptr;
    if (!texture) {
        reportOnce(plist, "its texture \"" + texturePath + "\" cannot be loaded");
        return;
    }
    addSheet(fullPath, sheet, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    // The named texture is loaded here and the Texture2D overload does the rest, so this path
    // ignores the metadata texture name.
    Texture2D* texture = textureCache() ? textureCache()->addImage(textureFileName) : nullptr;
    if (!texture) {
        reportOnce(plist, "its texture \"" + textureFileName + "\" cannot be loaded");
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fullPath.empty() || !texture) {
        reportOnce(plist, fullPath.empty() ? "no such file in the resources" : "no texture");
        return;
    }
    if (_framesBySheet.count(fullPath)) return;
    ValueMap sheet = FileUtils::getInstance()->getValueMapFromFile(fullPath);
    if (sheet.empty()) {
        reportOnce(plist, "not a readable property list");
        return;
    }
    addSheet(fullPath, sheet, texture);
}

void SpriteFrameCache::addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture) {
    // A null texture returns without a report. The frames are not recorded under any sheet, so
    // removeSpriteFramesFromFile cannot remove them. All in-memory sheets share one report key.
    if (!texture) return;
    ValueMap sheet = FileUtils::getInstance()->getValueMapFromData(plistContent.data(),
                                                                   static_cast<int>(plistContent.size()));
    addFramesFromDictionary(sheet, texture, "(in memory)");
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _framesBySheet.count(FileUtils::getInstance()->fullPathForFilename(plist)) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (frame) _spriteFrames.insert(frameName, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    // Map::at gives null for a missing name, and only then is the alias table consulted. A frame
    // name therefore takes precedence over an alias with the same text.
    if (SpriteFrame* frame = _spriteFrames.at(name)) return frame;
    auto alias = _aliases.find(name);
    return alias == _aliases.end() ? nullptr : _spriteFrames.at(alias->second);
}

void SpriteFrameCache::removeSpriteFrames() {
    _spriteFrames.clear();
    _aliases.clear();
    _framesBySheet.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    for (const auto& [name, frame] : _spriteFrames) {
        // A count of one means only the cache's Map holds the frame. Names are collected first so
        // that the Map is not changed while it is being iterated.
        if (frame->getReferenceCount() == 1) unused.push_back(name);
    }
    removeFrames(unused);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto alias = _aliases.find(name);
    // An alias resolves to its frame, so removing an alias removes the frame itself, and
    // removeFrames then drops every alias of it.
    removeFrames({alias == _aliases.end() ? name : alias->second});
}

void SpriteFrameCache::removeFrames(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        _spriteFrames.erase(name);
    // Any alias whose target is gone is dropped. erase returns the next iterator, so the loop
    // advances explicitly only when the alias is kept.
    for (auto it = _aliases.begin(); it != _aliases.end();) {
        it = _spriteFrames.at(it->second) ? std::next(it) : _aliases.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = _framesBySheet.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (sheet == _framesBySheet.end()) return;
    // Only the names this sheet added are removed, so frames first loaded by another sheet
    // survive. Erasing the entry lets the sheet load again.
    removeFrames(sheet->second);
    _framesBySheet.erase(sheet);
}

void SpriteFrameCache::removeSpriteFramesFromFileContent(const std::string& plistContent) {
    ValueMap sheet = FileUtils::getInstance()->getValueMapFromData(plistContent.data(),
                                                                   static_cast<int>(plistContent.size()));
    const Value& frames = entry(sheet, "frames");
    if (frames.getType() != Value::Type::MAP) return;
    std::vector<std::string> names;
    // Every frame name in the content is removed, whichever sheet added it, and no sheet's loaded
    // entry is cleared.
    for (const auto& [name, value] : frames.asValueMap())
        names.push_back(name);
    removeFrames(names);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    std::vector<std::string> names;
    for (const auto& [name, frame] : _spriteFrames) {
        // getTexture loads the texture of frames made from a file name, so this comparison may
        // load images as a side effect.
        if (frame->getTexture() == texture) names.push_back(name);
    }
    removeFrames(names);
}

NS_CC_END
