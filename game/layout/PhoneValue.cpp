#include "game/layout/PhoneValue.h"

#include "quoveras/resolution/QVResNumber.h"

float phoneValue(float artPixels) {
    auto* value = quoveras::QVResNumber::create();
    for (int deviceClass : {6, 7, 8})
        value->setFloat(artPixels, deviceClass);
    return value->getFloat();
}
