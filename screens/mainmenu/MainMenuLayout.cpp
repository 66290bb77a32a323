/*
 * Turns art-pixel values into design units by giving QVResNumber one value per device class and
 * reading back the running device's.
 */
#include "screens/mainmenu/MainMenuLayout.h"

#include "quoveras/resolution/QVResNumber.h"

namespace MainMenuLayout {

float perDevice(float class6, float class7, float class8) {
    auto* value = quoveras::QVResNumber::create();
    value->setFloat(class6, 6);
    value->setFloat(class7, 7);
    value->setFloat(class8, 8);
    return value->getFloat();
}

float art(float value) {
    return perDevice(value, value, value);
}

} // namespace MainMenuLayout
