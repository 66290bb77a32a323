#pragma once

#include <string>

#include "spine/Atlas.h"

// What the runtime asks of the renderer layer (spine-cocos2dx.cpp): loading page pictures and files.

// Loads the page's picture into page->rendererObject (retained) and fills a missing page size from it.
// False when the picture cannot be loaded.
bool spAtlasPage_loadTexture(spAtlasPage* page, const std::string& path);
void spAtlasPage_unloadTexture(spAtlasPage* page);
// The whole file through the engine's search paths; false when missing or empty.
bool spUtil_readFile(const std::string& path, std::string* contents);
