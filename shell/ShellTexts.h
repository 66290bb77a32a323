#pragma once

// The shell's own texts (alerts, page titles, progress) come as Chinese and English pairs: the
// Chinese one while the game is in simplified or traditional Chinese.
namespace ShellTexts {

bool chinese();
const char* text(const char* zh, const char* en);

} // namespace ShellTexts
