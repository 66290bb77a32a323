/*
 * Chooses the running device class from the frame size and the supported list, then answers
 * design-family, scale, design-size and folder queries from it. selectResolution runs in the
 * constructor on kinds 7 and 8 and again whenever setSupportedResolutions replaces the list: it
 * takes an exact size match, else the nearest aspect ratio with near-ties broken by side length,
 * and applyResolution copies the chosen row's design kind, kind and scale. The frame comes from an
 * installed source, otherwise from the GL view, and is always read upright.
 */
#include "quoveras/resolution/QVResolutionHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "quoveras/resolution/QVResolution.h"

USING_NS_CC;

namespace quoveras {

namespace {

QVResolutionHelper* s_instance = nullptr;
QVResolutionHelper::FrameSizeSource s_frameSizeSource;

// Aspect ratios closer than this count as the same.
constexpr float kAspectTolerance = 0.0012f;

// Without a GL view there is no frame yet; the selection then keeps its first supported class.
Size frameSizeOfGLView() {
    GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize() : Size::ZERO;
}

float aspectDistance(const Size& frame, const Size& size) {
    return std::fabs(frame.width / frame.height - size.width / size.height);
}

// Side differences are truncated to whole pixels before they are compared.
int pixelGap(float side, float frameSide) {
    return std::abs(static_cast<int>(side - frameSide));
}

} // namespace

QVResolutionHelper* QVResolutionHelper::getInstance() {
    // Made on first use holding its own reference; destroyInstance releases it, and the next
    // getInstance builds a new one and selects again.
    if (!s_instance) s_instance = new QVResolutionHelper();
    return s_instance;
}

void QVResolutionHelper::destroyInstance() {
    CC_SAFE_RELEASE(s_instance);
    s_instance = nullptr;
}

void QVResolutionHelper::setFrameSizeSource(FrameSizeSource source) {
    s_frameSizeSource = std::move(source);
}

Size QVResolutionHelper::getFrameSize() {
    const Size frame = s_frameSizeSource ? s_frameSizeSource() : frameSizeOfGLView();
    // The game is portrait: a frame wider than high (a desktop window) is read upright, and the
    // view shows the portrait design in it with bars at the sides.
    return frame.width > frame.height ? Size(frame.height, frame.width) : frame;
}

QVResolutionHelper::QVResolutionHelper() {
    _supportedResolutions = __Array::create(QVResolution::create(7), QVResolution::create(8), nullptr);
    _supportedResolutions->retain();
    selectResolution();
}

QVResolutionHelper::~QVResolutionHelper() {
    CC_SAFE_RELEASE(_supportedResolutions);
}

void QVResolutionHelper::setSupportedResolutions(__Array* resolutions) {
    if (!resolutions) return;
    // The new list is retained before the old one is released, so passing the current list again
    // does not free it.
    resolutions->retain();
    CC_SAFE_RELEASE(_supportedResolutions);
    _supportedResolutions = resolutions;
    selectResolution();
}

void QVResolutionHelper::selectResolution() {
    const Size frame = getFrameSize();
    std::vector<int> kinds;
    Ref* object = nullptr;
    CCARRAY_FOREACH(_supportedResolutions, object) {
        kinds.push_back(static_cast<QVResolution*>(object)->getKind());
    }

    for (int kind : kinds) {
        // An exact match wins at once: a 768x1280 frame picks kind 7.
        if (QVResolution::getSizeForKind(kind).equals(frame)) {
            applyResolution(kind);
            return;
        }
    }

    // Nearest aspect ratio; near-ties all stay candidates.
    std::vector<int> candidates;
    float best = 0.0f;
    for (int kind : kinds) {
        // A 720x1280 frame has ratio 0.5625; kind 7 (768x1280, 0.6) is 0.0375 off and kind 8
        // (768x1536, 0.5) is 0.0625 off, so kind 7 stays the only candidate.
        const float distance = aspectDistance(frame, QVResolution::getSizeForKind(kind));
        if (candidates.empty()) {
            best = distance;
            candidates.push_back(kind);
        } else if (std::fabs(distance - best) < kAspectTolerance) {
            candidates.push_back(kind);
        } else if (distance < best) {
            candidates.assign(1, kind);
            best = distance;
        }
    }
    // An empty list applies nothing and keeps the previous selection. With a zero frame every
    // distance is NaN, no later comparison succeeds, and the first kind stays the only candidate.
    if (candidates.empty()) return;

    // Among near-ties, the class whose sides are nearest the frame's.
    int pick = candidates.front();
    for (int kind : candidates) {
        const Size size = QVResolution::getSizeForKind(kind);
        const Size pickSize = QVResolution::getSizeForKind(pick);
        // A candidate replaces the pick when either side is nearer the frame's, not only when both
        // are.
        if (pixelGap(size.width, frame.width) < pixelGap(pickSize.width, frame.width) ||
            pixelGap(size.height, frame.height) < pixelGap(pickSize.height, frame.height)) {
            pick = kind;
        }
    }
    applyResolution(pick);
}

void QVResolutionHelper::applyResolution(int kind) {
    const DeviceClassInfo& info = deviceClassInfo(kind);
    // A kind that cannot be selected, including one missing from the table, leaves the current
    // selection unchanged.
    if (!info.selectable) return;
    _designKind = info.designKind;
    _resolutionKind = info.kind;
    _scaleFactor = info.scale;
}

float QVResolutionHelper::getCurrentScale() {
    QVResolutionHelper* helper = getInstance();
    // The stored factor is returned only while the running kind is a selectable row; otherwise the
    // scale is 1.
    return deviceClassInfo(helper->getResolutionKind()).selectable ? helper->getScaleFactor() : 1.0f;
}

Size QVResolutionHelper::getDesignResolutionSize() const {
    const Size frame = getFrameSize();
    Size design = QVResolution::getSizeForKind(_designKind);
    // The design width stays and the height follows the frame's shape: a 720x1280 frame under
    // design kind 4 (480 wide) gives 853.3, inside its clamp. Other design kinds keep the table's
    // height.
    const float fittedHeight = design.width * frame.height / frame.width;
    if (_designKind == 4) {
        design.height = std::clamp(fittedHeight, 800.0f, 873.0f);
    } else if (_designKind == 5) {
        design.height = std::clamp(fittedHeight, 874.0f, 1040.0f);
    }
    return design;
}

__String* QVResolutionHelper::getResourceFolder() const {
    return QVResolution::getNameForKind(_resolutionKind);
}

int QVResolutionHelper::getDesignKindOf(int kind) {
    return deviceClassInfo(kind).designKind;
}

float QVResolutionHelper::getScaleOf(int kind) {
    return deviceClassInfo(kind).scale;
}

} // namespace quoveras
