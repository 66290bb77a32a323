/*
 * Reads layout values and device checks from the resolution helper's device class, and for one
 * check also the native platform code.
 */
#include "game/layout/BarLayout.h"

#include "quoveras/resolution/QVResNumber.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "services/bridge/NativeBridge.h"

USING_NS_CC;

namespace {

int deviceClass() {
    return quoveras::QVResolutionHelper::getInstance()->getResolutionKind();
}

} // namespace

// Classes 6 and 7 get the same value and class 8 its own. QVResNumber's getFloat then reads the
// value back for the running device.
float phonePair(float classes6and7, float class8) {
    auto* value = quoveras::QVResNumber::create();
    value->setFloat(classes6and7, 6);
    value->setFloat(classes6and7, 7);
    value->setFloat(class8, 8);
    return value->getFloat();
}

bool isPhoneDeviceClass() {
    const int kind = deviceClass();
    return kind >= 6 && kind <= 8;
}

// Both conditions must hold: class 8 on any other platform code counts as not raised.
bool isRaisedBarDevice() {
    return deviceClass() == 8 && NativeBridge::getPlatformCode() == 1;
}
