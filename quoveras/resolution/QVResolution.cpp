/*
 * Holds the device-class table and looks its rows up by kind; QVResolution's static helpers read
 * sizes and folder names from those rows. An unknown kind gets a fallback row that cannot be
 * selected and has scale 1.
 */
#include "quoveras/resolution/QVResolution.h"

#include "quoveras/resolution/QVResolutionHelper.h"

USING_NS_CC;

namespace quoveras {

namespace {

// Each row's design kind names the family whose layout values it shares: kinds 4, 6 and 7 are
// design kind 4, kinds 5 and 8 design kind 5, kinds 9 and 10 design kind 9.
constexpr DeviceClassInfo kDeviceClasses[] = {
    {4, 480, 800, "480x800", 4, 1.0f, true},      {5, 480, 960, "480x960", 5, 1.0f, true},
    {6, 320, 480, "320x480", 4, 1.6f, false},     {7, 768, 1280, "768x1280", 4, 1.6f, true},
    {8, 768, 1536, "768x1536", 5, 1.6f, true},    {9, 768, 1024, "768x1024", 9, 2.0f, true},
    {10, 1536, 2048, "1536x2048", 9, 2.0f, true},
};
constexpr DeviceClassInfo kOtherDeviceClass = {0, 320, 480, "320x480", 4, 1.0f, false};

} // namespace

const DeviceClassInfo& deviceClassInfo(int kind) {
    for (const auto& info : kDeviceClasses) {
        // The first row with the kind is returned; no kind appears twice in the table.
        if (info.kind == kind) return info;
    }
    return kOtherDeviceClass;
}

QVResolution* QVResolution::create(int kind) {
    auto* resolution = new (std::nothrow) QVResolution(kind);
    if (resolution) resolution->autorelease();
    return resolution;
}

// Upright, as the frame is read (QVResolutionHelper::getFrameSize).
Size QVResolution::getSizeForKind(int kind) {
    const DeviceClassInfo& info = deviceClassInfo(kind);
    return {info.shortSide, info.longSide};
}

__String* QVResolution::getNameForKind(int kind) {
    return __String::create(deviceClassInfo(kind).folder);
}

} // namespace quoveras
