#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cocostudio/CCDatas.h"

namespace cocostudio {

// Everything one .ExportJson file holds.
struct ExportJsonData {
    std::vector<std::shared_ptr<ArmatureData>> armatures;
    std::vector<std::shared_ptr<AnimationData>> animations;
    std::vector<TextureData> textures;
    // Sprite sheets and their textures, relative to the file's folder.
    std::vector<std::string> configFiles;
    std::vector<std::string> configPngFiles;
};

class DataReaderHelper {
public:
    // Null with the reason in error when the text is not a readable file of the supported subset.
    static std::unique_ptr<ExportJsonData> readExportJson(std::string_view text, std::string* error);
};

} // namespace cocostudio
