#include "game/layout/PhoneValue.h"

#include "quoveras/resolution/QVResNumber.h"

float phoneValue(float artPixels) {
    return phoneValue(artPixels, artPixels, artPixels);
}

float phoneValue(float class6, float class7, float class8) {
    auto* value = quoveras::QVResNumber::create();
    value->setFloat(class6, 6);
    value->setFloat(class7, 7);
    value->setFloat(class8, 8);
    return value->getFloat();
}
