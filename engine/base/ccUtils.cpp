#include "base/ccUtils.h"

#include <sys/time.h>

NS_CC_BEGIN

namespace utils {

double gettime() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1000000.0;
}

} // namespace utils

NS_CC_END
