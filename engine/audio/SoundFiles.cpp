/*
 * Turns resource names into checked full paths. It also keeps the set of names already reported,
 * which doubles as the failure list the players consult.
 */
#include "audio/SoundFiles.h"

#include <filesystem>

#include "base/ccMacros.h"
#include "platform/CCFileUtils.h"

namespace CocosDenshion {

std::string SoundFiles::resolve(const char* filePath) {
    // A null or empty name returns empty without a report.
    if (!filePath || !*filePath) return {};
    std::string fullPath = cocos2d::FileUtils::getInstance()->fullPathForFilename(filePath);
    // An absolute name comes back as it is, found or not.
    std::error_code error;
    // The error_code overload reports errors instead of throwing, so an unreadable path counts as
    // missing.
    if (fullPath.empty() || !std::filesystem::is_regular_file(fullPath, error)) {
        reportFailure(filePath, "no such file");
        return {};
    }
    return fullPath;
}

void SoundFiles::reportFailure(const std::string& filePath, const char* reason) {
    // Only the first failure of a name is logged.
    if (_reported.insert(filePath).second)
        CCLOGERROR("audio: cannot play '%s': %s", filePath.c_str(), reason);
}

} // namespace CocosDenshion
