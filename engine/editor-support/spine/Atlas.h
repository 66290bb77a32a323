#pragma once

#include <memory>
#include <string>
#include <vector>

// Spine's text atlas: pages (one picture each) holding named regions.

struct spAtlas;

struct spAtlasPage {
    spAtlas* atlas = nullptr;
    std::string name;
    int width = 0, height = 0;
    // The page's texture, set by the renderer layer when the atlas is made (a cocos2d::Texture2D).
    void* rendererObject = nullptr;
};

struct spAtlasRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    float u = 0, v = 0, u2 = 0, v2 = 0;
    int offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    int index = -1;
    int rotate = 0;
    spAtlasPage* page = nullptr;
};

struct spAtlas {
    std::vector<std::unique_ptr<spAtlasPage>> pages;
    std::vector<std::unique_ptr<spAtlasRegion>> regions;
    void* rendererObject = nullptr;
};

// Null when the text is malformed or a page picture cannot be loaded (the reason is logged). dir is the
// folder that page names are relative to.
spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject);
spAtlas* spAtlas_createFromFile(const char* path, void* rendererObject);
void spAtlas_dispose(spAtlas* atlas);
spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name);

namespace spine {

// The atlas text without its pictures: what spAtlas_create reads before loading them. Null and a reason
// when malformed.
std::unique_ptr<spAtlas> parseAtlasText(std::string_view text, std::string* error);

} // namespace spine
