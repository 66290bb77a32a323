/*
 * Resolves a font name and a text script to a font file path and face index, through a table
 * loaded from a resource property list the first time it is needed. scriptOfText decodes UTF-8 to
 * choose a script, and faceFor looks up "name/script", then the fallback name, then resolves the
 * file through FileUtils. Names that are themselves font files bypass the table. Each missing
 * table, face or file is logged once, keyed by what was missing.
 */
#include "platform/FontTable.h"

#include <algorithm>
#include <cctype>

#include "base/ccMacros.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {

constexpr const char* kTablePath = "Font/FontTable.plist";
constexpr const char* kFallbackName = "FZCuYuan-M03S";
FontTable* s_sharedFontTable = nullptr;

const char* scriptKey(TextScript script) {
    switch (script) {
    case TextScript::THAI:
        return "thai";
    case TextScript::CJK:
        return "cjk";
    case TextScript::LATIN:
        break;
    }
    return "latin";
}

// The name needs at least one character before a four-character extension, and the comparison
// ignores case, so "A.TTF" passes but ".ttf" does not.
bool isFontFileName(const std::string& name) {
    if (name.size() < 5) return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ttf" || extension == ".ttc" || extension == ".otf";
}

// The next code point of UTF-8 text; malformed bytes read as themselves.
char32_t nextCodePoint(const std::string& text, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte sets the sequence length, so "é" (C3 A9) has length 2, and C3 & 0x1F = 3 gives
    // (3 << 6) | 0x29 = 0xE9. A sequence cut off by the end of the string reads as its lead byte
    // alone.
    const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (length == 1 || i + length > text.size()) {
        ++i;
        return c;
    }
    char32_t code = c & (0x7F >> length);
    for (int k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return code;
}

} // namespace

bool isCJK(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// A Thai code point ends the scan at once, while CJK needs the whole text scanned first. So "中ไ"
// is Thai and "ab中" is CJK.
TextScript scriptOfText(const std::string& utf8) {
    bool cjk = false;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, i);
        if (c >= 0x0E00 && c <= 0x0E7F) return TextScript::THAI;
        cjk = cjk || isCJK(c);
    }
    return cjk ? TextScript::CJK : TextScript::LATIN;
}

FontTable* FontTable::getInstance() {
    // Created on first use and kept until destroyInstance. After that, the next call makes a fresh
    // table that loads the file again.
    if (!s_sharedFontTable) s_sharedFontTable = new FontTable();
    return s_sharedFontTable;
}

void FontTable::destroyInstance() {
    delete s_sharedFontTable;
    s_sharedFontTable = nullptr;
}

void FontTable::reportOnce(const std::string& key, const std::string& message) {
    // The message is logged only the first time its key is seen, so a repeated lookup for the same
    // missing face stays quiet.
    if (_reported.insert(key).second) CCLOGERROR("fonts: %s", message.c_str());
}

void FontTable::load() {
    // The flag is set before any check, so a missing or empty table is tried once and not on every
    // lookup.
    _loaded = true;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(kTablePath)) {
        reportOnce(kTablePath, std::string("no font table \"") + kTablePath + "\" in the resources");
        return;
    }
    const ValueMap table = files->getValueMapFromFile(kTablePath);
    // Non-map entries and faces without a string "file" are skipped. For {"Title": {"thai": {file:
    // "a.ttf", index: 1}}} this stores "Title/thai" as ("a.ttf", 1), with the index 0 when absent.
    for (const auto& [name, scripts] : table) {
        if (scripts.getType() != Value::Type::MAP) continue;
        for (const auto& [script, face] : scripts.asValueMap()) {
            if (face.getType() != Value::Type::MAP) continue;
            const ValueMap& entry = face.asValueMap();
            auto file = entry.find("file");
            auto index = entry.find("index");
            if (file == entry.end() || file->second.getType() != Value::Type::STRING) continue;
            _faces[name + "/" + script] = {file->second.asString(),
                                           index == entry.end() ? 0 : index->second.asInt()};
        }
    }
    if (_faces.empty())
        reportOnce(kTablePath, std::string("the font table \"") + kTablePath + "\" names no fonts");
}

std::optional<FontFace> FontTable::faceFor(const std::string& fontName, TextScript script) {
    FileUtils* files = FileUtils::getInstance();
    // A font file name is used for every script with face index 0, and its path is resolved each
    // call.
    if (isFontFileName(fontName)) {
        const std::string path = files->fullPathForFilename(fontName);
        if (!path.empty()) return FontFace{path, 0};
        reportOnce(fontName, "no font file \"" + fontName + "\" in the resources");
        return std::nullopt;
    }
    if (!_loaded) load();
    auto face = _faces.find(fontName + "/" + scriptKey(script));
    // A name with no face for this script falls back to the fallback name's face for the same
    // script, never to another script's face.
    if (face == _faces.end()) face = _faces.find(std::string(kFallbackName) + "/" + scriptKey(script));
    if (face == _faces.end()) {
        reportOnce(fontName + "/" + scriptKey(script),
                   "no " + std::string(scriptKey(script)) + " face for the font \"" + fontName + "\"");
        return std::nullopt;
    }
    // The table's file name is resolved only now, so a file missing from the resources is reported
    // at lookup and not at load time.
    const std::string path = files->fullPathForFilename(face->second.first);
    if (path.empty()) {
        reportOnce(face->second.first, "no font file \"" + face->second.first + "\" in the resources");
        return std::nullopt;
    }
    return FontFace{path, face->second.second};
}

NS_CC_END
