#pragma once

#include <functional>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

namespace utils {
// Wall-clock time of day in seconds, microsecond resolution.
double gettime();

// Saves the next frame drawn as a PNG: filename is absolute or relative to the writable folder.
// afterCaptured gets whether it worked and the full path; without a drawing view it fails at once.
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                   const std::string& filename);
} // namespace utils

NS_CC_END
