/*
 * Reads Spine's text atlas into pages and regions, then loads each page's picture. The parser
 * walks the text line by line: a line without a colon opens a page when none is open and a region
 * of that page otherwise. Key and value lines fill the open region, or else the page, and a blank
 * line closes both. After parsing, regions without orig take their size, and texture coordinates
 * come from each page's size.
 */
#include "spine/Atlas.h"

#include <charconv>

#include "base/ccMacros.h"
#include "spine/extension.h"

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Carriage returns are dropped at the end, so files with CRLF line endings read the same.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// "a, b" into two integers.
bool readPair(std::string_view value, int* a, int* b) {
    const auto comma = value.find(',');
    if (comma == std::string_view::npos) return false;
    const auto first = trim(value.substr(0, comma));
    const auto second = trim(value.substr(comma + 1));
    const auto r1 = std::from_chars(first.data(), first.data() + first.size(), *a);
    const auto r2 = std::from_chars(second.data(), second.data() + second.size(), *b);
    // Each half must be a whole integer: "10, 20" reads, but "1,2,3" fails because the second half
    // stops at its comma.
    return r1.ec == std::errc() && r1.ptr == first.data() + first.size() && r2.ec == std::errc() &&
           r2.ptr == second.data() + second.size();
}

// Texture coordinates need the page size, which the picture supplies when the text does not.
void computeUVs(spAtlas* atlas) {
    for (auto& r : atlas->regions) {
        const float w = static_cast<float>(r->page->width), h = static_cast<float>(r->page->height);
        // A zero page size gives 0 rather than a division by zero. Example: x 64 and width 32 on a
        // 256-wide page give u 0.25 and u2 0.375.
        r->u = w > 0 ? r->x / w : 0;
        r->v = h > 0 ? r->y / h : 0;
        r->u2 = w > 0 ? (r->x + r->width) / w : 0;
        r->v2 = h > 0 ? (r->y + r->height) / h : 0;
    }
}

class AtlasParser {
public:
    explicit AtlasParser(std::string_view text) : _text(text) {}

    std::unique_ptr<spAtlas> parse(std::string* error) {
        auto atlas = std::make_unique<spAtlas>();
        spAtlasPage* page = nullptr;
        spAtlasRegion* region = nullptr;
        std::string_view line;
        while (nextLine(&line)) {
            // Counts every line, blank ones too, so messages match the text's line numbers.
            ++_lineNumber;
            line = trim(line);
            if (line.empty()) {
                // After a blank line the next bare name starts a new page.
                page = nullptr;
                region = nullptr;
                continue;
            }
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) {
                if (!page) {
                    atlas->pages.push_back(std::make_unique<spAtlasPage>());
                    page = atlas->pages.back().get();
                    page->atlas = atlas.get();
                    page->name = line;
                } else {
                    atlas->regions.push_back(std::make_unique<spAtlasRegion>());
                    region = atlas->regions.back().get();
                    region->page = page;
                    region->name = line;
                    // -1 marks orig as not given; it is filled from size after parsing.
                    region->originalWidth = -1;
                }
                continue;
            }
            if (!page) return fail(error, "a key before the first page");
            const auto key = trim(line.substr(0, colon));
            const auto value = trim(line.substr(colon + 1));
            // Once a region is open, every key goes to it until the next blank line.
            const bool ok = region ? readRegionKey(region, key, value, error) : readPageKey(page, key, value);
            if (!ok)
                return error->empty() ? fail(error, "bad value for '" + std::string(key) + "'") : nullptr;
        }
        if (atlas->pages.empty()) return fail(error, "no page");
        for (auto& r : atlas->regions) {
            if (r->width <= 0 || r->height <= 0) {
                *error = "region '" + r->name + "' has no size";
                return nullptr;
            }
            if (r->originalWidth < 0) {
                r->originalWidth = r->width;
                r->originalHeight = r->height;
            }
        }
        return atlas;
    }

private:
    bool nextLine(std::string_view* line) {
        if (_pos >= _text.size()) return false;
        const auto end = _text.find('\n', _pos);
        const auto stop = end == std::string_view::npos ? _text.size() : end;
        *line = _text.substr(_pos, stop - _pos);
        // Steps past the newline; a last line without one is still returned, and a trailing
        // newline adds no empty line.
        _pos = stop + 1;
        return true;
    }

    static bool readPageKey(spAtlasPage* page, std::string_view key, std::string_view value) {
        // A missing size leaves 0, which computeUVs turns into UVs of 0.
        if (key == "size")
            return readPair(value, &page->width, &page->height) && page->width >= 0 && page->height >= 0;
        return true; // format, filter, repeat: every page is drawn the same way
    }

    bool readRegionKey(spAtlasRegion* region, std::string_view key, std::string_view value,
                       std::string* error) {
        if (key == "rotate") {
            // Only false is accepted; true or any other value fails the whole atlas.
            if (value == "false") return true;
            *error = "region '" + region->name + "' is rotated; rotated regions are not supported";
            return false;
        }
        if (key == "xy") return readPair(value, &region->x, &region->y) && region->x >= 0 && region->y >= 0;
        // Any size reads here; the check for a positive size comes after parsing.
        if (key == "size") return readPair(value, &region->width, &region->height);
        if (key == "orig") {
            return readPair(value, &region->originalWidth, &region->originalHeight) &&
                   region->originalWidth > 0 && region->originalHeight > 0;
        }
        if (key == "offset") return readPair(value, &region->offsetX, &region->offsetY);
        if (key == "index") {
            const auto r = std::from_chars(value.data(), value.data() + value.size(), region->index);
            return r.ec == std::errc();
        }
        return true; // split, pad: nine-patch data the runtime does not use
    }

    std::unique_ptr<spAtlas> fail(std::string* error, const std::string& what) const {
        *error = "line " + std::to_string(_lineNumber) + ": " + what;
        return nullptr;
    }

    std::string_view _text;
    size_t _pos = 0;
    int _lineNumber = 0;
};

} // namespace

namespace spine {

std::unique_ptr<spAtlas> parseAtlasText(std::string_view text, std::string* error) {
    // UVs here use only the sizes given in the text.
    auto atlas = AtlasParser(text).parse(error);
    if (atlas) computeUVs(atlas.get());
    return atlas;
}

} // namespace spine

namespace {

spAtlas* createAtlas(std::string_view text, const std::string& dir, void* rendererObject,
                     const std::string& source) {
    std::string error;
    auto atlas = spine::parseAtlasText(text, &error);
    if (!atlas) {
        CCLOGERROR("Spine: bad atlas '%s': %s", source.c_str(), error.c_str());
        return nullptr;
    }
    atlas->rendererObject = rendererObject;
    // Adds a slash unless the folder is empty or already ends in one, so page names join as
    // relative paths.
    const std::string folder = dir.empty() || dir.back() == '/' ? dir : dir + '/';
    for (auto& page : atlas->pages) {
        if (!spAtlasPage_loadTexture(page.get(), folder + page->name)) {
            CCLOGERROR("Spine: atlas '%s': cannot load its page '%s%s'", source.c_str(), folder.c_str(),
                       page->name.c_str());
            // One page that fails to load drops the whole atlas; spAtlas_dispose unloads its
            // pages.
            spAtlas_dispose(atlas.release());
            return nullptr;
        }
    }
    // Computed again once every page has loaded, as the pass in parseAtlasText saw only sizes from
    // the text.
    computeUVs(atlas.get());
    return atlas.release();
}

} // namespace

spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject) {
    // Null data gives null without a log; a negative length reads as empty text, which fails with
    // no page.
    if (!data) return nullptr;
    const std::string folder = dir ? dir : "";
    return createAtlas(std::string_view(data, length > 0 ? length : 0), folder, rendererObject,
                       "in " + folder);
}

spAtlas* spAtlas_createFromFile(const char* path, void* rendererObject) {
    std::string text;
    if (!path || !spUtil_readFile(path, &text)) {
        CCLOGERROR("Spine: cannot read the atlas '%s'", path ? path : "");
        return nullptr;
    }
    const std::string file(path);
    const auto slash = file.rfind('/');
    // Page names are taken relative to the atlas file's folder, or used as they are when the path
    // has no slash.
    return createAtlas(text, slash == std::string::npos ? "" : file.substr(0, slash), rendererObject, file);
}

void spAtlas_dispose(spAtlas* atlas) {
    if (!atlas) return;
    // Null is ignored; every page's texture is unloaded before the atlas, with its pages and
    // regions, is deleted.
    for (auto& page : atlas->pages)
        spAtlasPage_unloadTexture(page.get());
    delete atlas;
}

spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name) {
    if (!atlas || !name) return nullptr;
    for (const auto& r : atlas->regions) {
        // Linear search; with duplicate names the first region wins.
        if (r->name == name) return r.get();
    }
    return nullptr;
}
