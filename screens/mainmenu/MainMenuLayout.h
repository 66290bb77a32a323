#pragma once

// Names and per-device numbers the main menu's files share.
namespace MainMenuLayout {
constexpr const char* kBackground = "MainMenu/MainMenuBG.webp";
constexpr const char* kHouse = "MainMenu/HouseBG.webp";
constexpr const char* kLight = "MainMenu/MainLight.pvr.ccz";

// A value in art pixels for device classes 6, 7 and 8, in design units for the running device.
float perDevice(float class6, float class7, float class8);
// One art-pixel value shared by the three classes.
float art(float value);
} // namespace MainMenuLayout
