#pragma once

#include <string>
#include <type_traits>

#include "spine/Atlas.h"
#include "spine/SkeletonData.h"

// Makes the attachments that a skeleton file names. The atlas loader resolves region attachments to
// their atlas regions; a missing region is an error.

struct spAttachmentLoader;

struct spAttachmentLoaderVtable {
    spAttachment* (*createAttachment)(spAttachmentLoader* self, spSkin* skin, spAttachmentType type,
                                      const char* name, const char* path);
    void (*dispose)(spAttachmentLoader* self);
};

// Loaders are plain structs whose first member is the loader they extend (`super`), so a pointer to one
// is a pointer to its base, as game code passes them.
struct spAttachmentLoader {
    const char* error1 = nullptr;
    const char* error2 = nullptr;
    const spAttachmentLoaderVtable* vtable = nullptr;
    std::string errorText1, errorText2;
};

// Null with error1/error2 set when the attachment cannot be made.
spAttachment* spAttachmentLoader_createAttachment(spAttachmentLoader* self, spSkin* skin,
                                                  spAttachmentType type, const char* name, const char* path);
void spAttachmentLoader_dispose(spAttachmentLoader* self);

struct spAtlasAttachmentLoader {
    spAttachmentLoader super;
    spAtlas* atlas = nullptr;
};

static_assert(std::is_standard_layout_v<spAtlasAttachmentLoader>);

spAtlasAttachmentLoader* spAtlasAttachmentLoader_create(spAtlas* atlas);

namespace spine {

// Shared by the atlas loader and loaders built on it.
spAttachment* createAtlasAttachment(spAtlasAttachmentLoader* self, spAttachmentType type, const char* name,
                                    const char* path);
void setAttachmentLoaderError(spAttachmentLoader* self, const char* error1, const char* error2);
void clearAttachmentLoaderError(spAttachmentLoader* self);

} // namespace spine
