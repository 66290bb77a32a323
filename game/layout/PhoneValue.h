#pragma once

// Layout values given in pixels of the 768-wide art for the phone device classes (6, 7 and 8), read
// for the running device: in design units there, 0 on a device of another design family.
float phoneValue(float artPixels);
// The same with a value per class; class 7 shares its design family with class 6 and wins over it.
float phoneValue(float class6, float class7, float class8);
// One value for classes 6 and 7 and one for class 8.
float phonePair(float classes6and7, float class8);

// The phone classes (6, 7 and 8), whose art is drawn at scale 1.6.
bool isPhoneDeviceClass();
// Pictures drawn for the phone classes at 1/1.6 of their size are shown at 1.6 there, at their own
// size elsewhere.
float phoneArtScale();
// Class 8 on the platform whose bars sit higher (platform code 1).
bool isRaisedBarDevice();
