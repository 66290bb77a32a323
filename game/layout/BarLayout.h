#pragma once

#include "cocos2d.h"
#include "game/layout/ArtSprites.h"

// Layout helpers of the play screen's bars.

// A layout value given in art pixels for the phone classes, one value for classes 6 and 7 and one
// for class 8, read for the running device (0 on a device of another design family).
float phonePair(float classes6and7, float class8);

// The phone classes (6, 7 and 8), whose art is drawn at scale 1.6.
bool isPhoneDeviceClass();

// Class 8 on the platform whose bars sit higher (platform code 1).
bool isRaisedBarDevice();
