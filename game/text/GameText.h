#pragma once

#include <string>

// A text of the game's own table ("Text/GameText.plist") in the current language; empty for an
// unknown key.
std::string gameText(const char* key);
