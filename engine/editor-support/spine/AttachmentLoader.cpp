/*
 * Makes skin attachments through a loader that dispatches by a table of function pointers. The
 * atlas loader turns an atlas region found by path into a region attachment that copies its
 * texture coordinates and sizes. Failures return null and leave two error texts on the loader.
 */
#include "spine/AttachmentLoader.h"

#include <memory>

namespace spine {

void setAttachmentLoaderError(spAttachmentLoader* self, const char* error1, const char* error2) {
    self->errorText1 = error1;
    self->errorText2 = error2;
    // Pointers are taken after the copies, so they point into the loader's own strings and stay
    // valid until the next error is set.
    self->error1 = self->errorText1.c_str();
    self->error2 = self->errorText2.c_str();
}

void clearAttachmentLoaderError(spAttachmentLoader* self) {
    self->error1 = nullptr;
    self->error2 = nullptr;
}

spAttachment* createAtlasAttachment(spAtlasAttachmentLoader* self, spAttachmentType type, const char* name,
                                    const char* path) {
    if (type != SP_ATTACHMENT_REGION) {
        setAttachmentLoaderError(&self->super, "Unsupported attachment type for: ", name);
        return nullptr;
    }
    // The region is looked up by path, not by name.
    const spAtlasRegion* region = spAtlas_findRegion(self->atlas, path);
    if (!region) {
        setAttachmentLoaderError(&self->super, "Region not found: ", path);
        return nullptr;
    }
    auto attachment = std::make_unique<spRegionAttachment>();
    attachment->name = name;
    attachment->path = path;
    // The attachment keeps a pointer to the region, so the atlas must outlive it.
    attachment->rendererObject = const_cast<spAtlasRegion*>(region);
    spRegionAttachment_setUVs(attachment.get(), region->u, region->v, region->u2, region->v2);
    attachment->regionOffsetX = region->offsetX;
    attachment->regionOffsetY = region->offsetY;
    attachment->regionWidth = region->width;
    attachment->regionHeight = region->height;
    attachment->regionOriginalWidth = region->originalWidth;
    attachment->regionOriginalHeight = region->originalHeight;
    // Ownership passes to the caller.
    return attachment.release();
}

} // namespace spine

namespace {

spAttachment* createAtlasLoaderAttachment(spAttachmentLoader* self, spSkin*, spAttachmentType type,
                                          const char* name, const char* path) {
    return spine::createAtlasAttachment(reinterpret_cast<spAtlasAttachmentLoader*>(self), type, name, path);
}

void disposeAtlasLoader(spAttachmentLoader* self) {
    delete reinterpret_cast<spAtlasAttachmentLoader*>(self);
}

constexpr spAttachmentLoaderVtable kAtlasLoaderVtable{createAtlasLoaderAttachment, disposeAtlasLoader};

} // namespace

spAttachment* spAttachmentLoader_createAttachment(spAttachmentLoader* self, spSkin* skin,
                                                  spAttachmentType type, const char* name, const char* path) {
    // Cleared first, so any error text present afterwards comes from this call.
    spine::clearAttachmentLoaderError(self);
    return self->vtable->createAttachment(self, skin, type, name, path);
}

void spAttachmentLoader_dispose(spAttachmentLoader* self) {
    // Null is ignored; the table's dispose deletes the loader as its own derived type.
    if (self) self->vtable->dispose(self);
}

spAtlasAttachmentLoader* spAtlasAttachmentLoader_create(spAtlas* atlas) {
    auto* self = new spAtlasAttachmentLoader();
    self->super.vtable = &kAtlasLoaderVtable;
    self->atlas = atlas;
    return self;
}
