#pragma once

#include "spine/Atlas.h"
#include "spine/AttachmentLoader.h"
#include "spine/SkeletonData.h"

// Reads skeleton files in Spine's JSON format (the subset of docs/animation-formats.md).

struct spSkeletonJson {
    // Multiplies positions, lengths and sizes.
    float scale = 1;
    spAttachmentLoader* attachmentLoader = nullptr;
    // Why the last read failed, or null.
    const char* error = nullptr;
};

spSkeletonJson* spSkeletonJson_create(spAtlas* atlas);
spSkeletonJson* spSkeletonJson_createWithLoader(spAttachmentLoader* attachmentLoader);
void spSkeletonJson_dispose(spSkeletonJson* self);
// Null when the text is not a readable skeleton; json->error says why.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* self, const char* json);
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* self, const char* path);
