/*
 * Looks a key up in the game's own localized text table and returns a copy of the string found.
 */
#include "game/text/GameText.h"

#include "services/localization/QVLocalizedString.h"

namespace {
constexpr const char* kGameTextTable = "Text/GameText.plist";
} // namespace

std::string gameText(const char* key) {
    return quoveras::QVLocalizedString::getInstance()->getString(key, kGameTextTable)->getCString();
}
