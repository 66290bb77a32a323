/*
 * Reads the resolution helper's device class on each call and returns the matching dialog art
 * scale, caching nothing.
 */
#include "dialogs/base/DialogArt.h"

#include "quoveras/resolution/QVResolutionHelper.h"

USING_NS_CC;

float dialogArtScale() {
    constexpr float kPhoneArtScale = 1.6f;
    const int deviceClass = quoveras::QVResolutionHelper::getInstance()->getResolutionKind();
    return deviceClass >= 6 && deviceClass <= 8 ? kPhoneArtScale : 1.0f;
}
