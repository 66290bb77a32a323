// Skeleton reader: any bytes read as skeleton data or as nothing with a reason, never crash; whatever
// reads can be posed and played through its animations.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "spine/spine.h"

namespace {

const char* kAtlas =
    "page.png\nsize: 64,64\nbox\n  xy: 0, 0\n  size: 20, 10\ndot\n  xy: 20, 0\n  size: 4, 4\n"
    "  orig: 8, 8\n  offset: 1, 2\n";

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
    static std::string error;
    static const std::unique_ptr<spAtlas> atlas = spine::parseAtlasText(kAtlas, &error);
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    // The same bytes as an atlas.
    std::string atlasError;
    if (!spine::parseAtlasText(text, &atlasError) && atlasError.empty()) std::abort();

    spAtlasAttachmentLoader* loader = spAtlasAttachmentLoader_create(atlas.get());
    spSkeletonJson* json = spSkeletonJson_createWithLoader(&loader->super);
    json->scale = 0.5f;
    spSkeletonData* data = spSkeletonJson_readSkeletonData(json, text.c_str());
    if (!data && !json->error) std::abort();
    if (data) play(data);
    spSkeletonData_dispose(data);
    spSkeletonJson_dispose(json);
    spAttachmentLoader_dispose(&loader->super);
    return 0;
}
