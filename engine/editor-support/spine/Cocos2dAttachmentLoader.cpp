/*
 * Wraps an atlas attachment loader behind the engine's own loader type. The vtable sends
 * attachment creation to the inner atlas loader and copies its error strings onto this loader when
 * creation fails. Disposal tears down the inner loader, then deletes the wrapper. Casting between
 * the wrapper and its base works because the base loader is the first member of a standard-layout
 * struct.
 */
#include "spine/Cocos2dAttachmentLoader.h"

namespace {

// Valid only for loaders made by Cocos2dAttachmentLoader_create, the only code that installs the
// vtable leading here.
Cocos2dAttachmentLoader* owner(spAttachmentLoader* loader) {
    return reinterpret_cast<Cocos2dAttachmentLoader*>(loader);
}

spAttachment* createCocos2dLoaderAttachment(spAttachmentLoader* self, spSkin*, spAttachmentType type,
                                            const char* name, const char* path) {
    spAtlasAttachmentLoader* atlasLoader = owner(self)->atlasAttachmentLoader;
    spAttachment* attachment = spine::createAtlasAttachment(atlasLoader, type, name, path);
    // Copied so that callers reading this loader's error1 and error2 see why the inner loader
    // failed.
    if (!attachment)
        spine::setAttachmentLoaderError(self, atlasLoader->super.error1, atlasLoader->super.error2);
    return attachment;
}

void disposeCocos2dLoader(spAttachmentLoader* self) {
    // The inner loader goes first, while owner(self) still points to live memory.
    spAttachmentLoader_dispose(&owner(self)->atlasAttachmentLoader->super);
    delete owner(self);
}

constexpr spAttachmentLoaderVtable kCocos2dLoaderVtable{createCocos2dLoaderAttachment, disposeCocos2dLoader};

} // namespace

Cocos2dAttachmentLoader* Cocos2dAttachmentLoader_create(spAtlas* atlas) {
    auto* self = new Cocos2dAttachmentLoader();
    self->super.vtable = &kCocos2dLoaderVtable;
    self->atlasAttachmentLoader = spAtlasAttachmentLoader_create(atlas);
    return self;
}
