#pragma once

#include "spine/AttachmentLoader.h"

// The engine's attachment loader: region attachments from an atlas whose pages are engine textures.
struct Cocos2dAttachmentLoader {
    spAttachmentLoader super;
    spAtlasAttachmentLoader* atlasAttachmentLoader = nullptr;
};

static_assert(std::is_standard_layout_v<Cocos2dAttachmentLoader>);

Cocos2dAttachmentLoader* Cocos2dAttachmentLoader_create(spAtlas* atlas);
