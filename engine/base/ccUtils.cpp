/*
 * gettime reads the wall clock through gettimeofday, and captureScreen resolves the file name
 * against the writable folder and hands the capture to the desktop view, reporting failure at once
 * otherwise.
 */
#include "base/ccUtils.h"

#include <sys/time.h>

#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLViewImpl.h"

NS_CC_BEGIN

namespace utils {

double gettime() {
    struct timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) / 1000000.0;
}

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured,
                   const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->isAbsolutePath(filename) ? filename : files->getWritablePath() + filename;
    // Only a GLViewImpl can capture; any other view, or none, reports false with the resolved
    // path.
    auto* view = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
    if (!view) {
        if (afterCaptured) afterCaptured(false, path);
        return;
    }
    view->captureNextFrame(path, afterCaptured);
}

} // namespace utils

NS_CC_END
