#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// The scripts that need different font files.
enum class TextScript { LATIN, THAI, CJK };

// Any Thai letter makes a text Thai; otherwise any Chinese (CJK) character makes it CJK; otherwise
// it is Latin (Cyrillic and Vietnamese included).
TextScript scriptOfText(const std::string& utf8);
// Chinese, Japanese and Korean characters and their full-width forms.
bool isCJK(char32_t c);

struct FontFace {
    std::string file; // full path
    int index = 0;    // face inside a collection
};

// Maps the font names the game uses to a face per script, from "Font/FontTable.plist" in the
// resources; a name missing from the table falls back to "FZCuYuan-M03S". A name that is itself a
// font file (.ttf, .ttc, .otf) is used for every script. Problems are reported once each.
class FontTable {
public:
    static FontTable* getInstance();
    static void destroyInstance();

    std::optional<FontFace> faceFor(const std::string& fontName, TextScript script);

private:
    void load();
    void reportOnce(const std::string& key, const std::string& message);

    bool _loaded = false;
    // "name/script" to the face's file (from the resource root) and index.
    std::unordered_map<std::string, std::pair<std::string, int>> _faces;
    std::unordered_set<std::string> _reported;
};

NS_CC_END
