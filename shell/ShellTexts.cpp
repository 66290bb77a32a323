/*
 * Picks the Chinese or the English text of a pair by the game's current language code.
 */
#include "shell/ShellTexts.h"

#include "services/localization/QVLanguage.h"

namespace ShellTexts {

bool chinese() {
    const int code = quoveras::getCurrentLanguageCode();
    // Both Chinese codes choose the Chinese text; every other language gets English.
    return code == quoveras::kLanguageZh || code == quoveras::kLanguageZht;
}

const char* text(const char* zh, const char* en) {
    return chinese() ? zh : en;
}

} // namespace ShellTexts
