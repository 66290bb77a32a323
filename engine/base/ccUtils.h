#pragma once

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

namespace utils {
// Wall-clock time of day in seconds, microsecond resolution.
double gettime();
} // namespace utils

NS_CC_END
