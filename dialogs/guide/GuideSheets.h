#pragma once

// The two sheets of the tutorials: the guide's own pictures and its words in the current language.
namespace GuideSheets {

// The text sheet of a language code (Chinese in either script, Russian, Vietnamese, Thai,
// Portuguese, Indonesian; English for every other code).
const char* textSheetFor(int languageCode);
const char* textTextureFor(int languageCode);

void load();
// Drops the frames and textures of both sheets, so the next tutorial loads them afresh.
void unload();

} // namespace GuideSheets
