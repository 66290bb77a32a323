#pragma once

// A layout value given in pixels of the 768-wide art for the phone device classes (6, 7 and 8),
// read for the running device: in design units there, 0 on a device of another design family.
float phoneValue(float artPixels);
// The same with a value per class; class 7 shares its design family with class 6 and wins over it.
float phoneValue(float class6, float class7, float class8);
