/*
 * Turns art-pixel layout values into values for the running device, using the resolution helper's
 * device class. It also answers whether the device is one of the phone classes, or class 8 on
 * platform code 1.
 */
#include "game/layout/PhoneValue.h"

#include "quoveras/resolution/QVResNumber.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "services/bridge/NativeBridge.h"

namespace {

// The factor that phone-class art is enlarged by. Outside classes 6 to 8, pictures keep scale 1.
constexpr float kPhoneArtScale = 1.6f;

int deviceClass() {
    return quoveras::QVResolutionHelper::getInstance()->getResolutionKind();
}

} // namespace

// The single-value form gives every phone class the same value.
float phoneValue(float artPixels) {
    return phoneValue(artPixels, artPixels, artPixels);
}

// Each class is set on a QVResNumber, and getFloat returns the value set for the running device's
// class.
float phoneValue(float class6, float class7, float class8) {
    auto* value = quoveras::QVResNumber::create();
    value->setFloat(class6, 6);
    value->setFloat(class7, 7);
    value->setFloat(class8, 8);
    return value->getFloat();
}

float phonePair(float classes6and7, float class8) {
    return phoneValue(classes6and7, classes6and7, class8);
}

bool isPhoneDeviceClass() {
    const int kind = deviceClass();
    return kind >= 6 && kind <= 8;
}

// For class 7 this gives 1.6; for a class outside 6 to 8 it gives 1.
float phoneArtScale() {
    return isPhoneDeviceClass() ? kPhoneArtScale : 1.0f;
}

bool isRaisedBarDevice() {
    return deviceClass() == 8 && NativeBridge::getPlatformCode() == 1;
}
