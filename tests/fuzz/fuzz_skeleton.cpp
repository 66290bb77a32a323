// Skeleton and atlas readers: any bytes read as skeleton data (or an atlas) or as nothing with a reason,
// never crash; whatever reads can be posed and played through its animations.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "spine/spine.h"

namespace {

// Resolves every region attachment to one small region, so that any file reads as far as its own rules
// allow.
spAtlasRegion* anyRegion() {
    static spAtlasRegion region = [] {
        spAtlasRegion r;
        r.width = r.height = r.originalWidth = r.originalHeight = 4;
        r.u2 = r.v2 = 1;
        return r;
    }();
    return &region;
}

spAttachment* createAnyAttachment(spAttachmentLoader* loader, spSkin*, spAttachmentType type,
                                  const char* name, const char* path) {
    if (type != SP_ATTACHMENT_REGION) {
        spine::setAttachmentLoaderError(loader, "Unsupported attachment type for: ", name);
        return nullptr;
    }
    auto* attachment = new spRegionAttachment();
    attachment->name = name;
    attachment->path = path;
    attachment->rendererObject = anyRegion();
    attachment->regionWidth = attachment->regionHeight = 4;
    attachment->regionOriginalWidth = attachment->regionOriginalHeight = 4;
    return attachment;
}

void disposeLoader(spAttachmentLoader* loader) {
    delete loader;
}

constexpr spAttachmentLoaderVtable kAnyRegionLoader{createAnyAttachment, disposeLoader};

void play(spSkeletonData* data) {
    spSkeleton* skeleton = spSkeleton_create(data);
    spAnimationStateData* stateData = spAnimationStateData_create(data);
    spAnimationState* state = spAnimationState_create(stateData);
    for (size_t i = 0; i < data->animations.size(); ++i) {
        spAnimationState_setAnimation(state, static_cast<int>(i % 2), data->animations[i].get(), i % 3 == 0);
        spAnimationState_addAnimation(state, 0, data->animations[i].get(), 0, 0);
        for (int step = 0; step < 4; ++step) {
            spAnimationState_update(state, 0.3f);
            spAnimationState_apply(state, skeleton);
            spSkeleton_updateWorldTransform(skeleton);
        }
    }
    spAnimationState_clearTracks(state);
    spAnimationState_dispose(state);
    spAnimationStateData_dispose(stateData);
    spSkeleton_dispose(skeleton);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    // The same bytes as an atlas.
    std::string atlasError;
    if (!spine::parseAtlasText(text, &atlasError) && atlasError.empty()) std::abort();

    auto* loader = new spAttachmentLoader();
    loader->vtable = &kAnyRegionLoader;
    spSkeletonJson* json = spSkeletonJson_createWithLoader(loader);
    json->scale = 0.5f;
    spSkeletonData* data = spSkeletonJson_readSkeletonData(json, text.c_str());
    if (!data && !json->error) std::abort();
    if (data) play(data);
    spSkeletonData_dispose(data);
    spSkeletonJson_dispose(json);
    spAttachmentLoader_dispose(loader);
    return 0;
}
