#include "audio/SoundFiles.h"

#include <filesystem>

#include "base/ccMacros.h"

namespace CocosDenshion {

namespace {

std::string fullPathForFilename(const std::string& filename) {
    std::error_code error;
    return std::filesystem::is_regular_file(filename, error) ? filename : std::string();
}

} // namespace

std::string SoundFiles::resolve(const char* filePath) {
    if (!filePath || !*filePath) return {};
    std::string fullPath = fullPathForFilename(filePath);
    if (fullPath.empty()) reportFailure(filePath, "no such file");
    return fullPath;
}

void SoundFiles::reportFailure(const std::string& filePath, const char* reason) {
    if (_reported.insert(filePath).second)
        CCLOGERROR("audio: cannot play '%s': %s", filePath.c_str(), reason);
}

} // namespace CocosDenshion
