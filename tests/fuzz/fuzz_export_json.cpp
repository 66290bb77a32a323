// Armature file reader: any bytes read as armature data or as nothing with a reason, never crash;
// every movement that reads can be sampled at any frame.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cocostudio/CCDataReaderHelper.h"
#include "cocostudio/CCTransformHelp.h"
#include "cocostudio/CCTween.h"

using namespace cocostudio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string error;
    const auto data = DataReaderHelper::readExportJson(
        std::string_view(reinterpret_cast<const char*>(bytes), size), &error);
    if (!data) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& animation : data->animations) {
        for (const auto& movement : animation->movements) {
            for (const auto& bone : movement.movBoneDataList) {
                if (bone.frameList.empty()) continue;
                for (float frame :
                     {-1.0f, 0.0f, 0.5f, movement.duration / 2.0f, static_cast<float>(movement.duration),
                      static_cast<float>(bone.frameList.back().frameID) + 1}) {
                    const FrameData pose = Tween::sample(bone, frame);
                    TransformHelp::nodeToMatrix(pose);
                }
            }
        }
    }
    return 0;
}
