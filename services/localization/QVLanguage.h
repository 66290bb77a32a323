#pragma once

namespace quoveras {

// The game's language codes; 0 while not yet determined.
enum LanguageCode {
    kLanguageUndetermined = 0,
    kLanguageEn = 1,
    kLanguageZh = 2,
    kLanguageZht = 3,
    kLanguageRu = 4,
    kLanguageVi = 5,
    kLanguageTh = 6,
    kLanguagePt = 7,
    kLanguageDe = 8,
    kLanguageId = 9,
};

// The process-wide language. The first call with none set maps the device language to a code.
int getCurrentLanguageCode();
// A different code also empties the text cache, so every table is read again in the new language.
void setCurrentLanguageCode(int code);

// The suffix of the sheets drawn per language ("Ru", "Zh" for both Chinese scripts ...); languages
// without sheets of their own read the English ones.
const char* languageSheetSuffix(int code);

} // namespace quoveras
