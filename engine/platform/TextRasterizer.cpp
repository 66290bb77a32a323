/*
 * Turns UTF-8 text into an 8-bit coverage bitmap. rasterize picks a script from the text, gets a
 * face from FontTable, and opens it through a cache of SDL_ttf fonts that stays open until
 * purgeFonts. layOutLines splits paragraphs at line feeds and wraps each with LineBreaker, using
 * break opportunities from spaces, CJK characters and libthai's dictionary and never before a
 * combining mark. Each line is then rendered white, aligned within the box and blended into the
 * alpha buffer.
 */
#include "platform/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "base/ccMacros.h"
#include "platform/FontTable.h"

NS_CC_BEGIN

namespace {

// Caps the bitmap's width and height, whether they come from the style or the measured text.
constexpr int kMaxSide = 8192;
// Requested pixel sizes are clamped to the range 1 to this value before the font opens.
constexpr int kMaxPixelSize = 1024;

struct CodePoint {
    char32_t c;
    size_t offset; // in bytes
};

// "ก" (E0 B8 81) has length 3. E0 & 0x0F = 0, then 0x38, then (0x38 << 6) | 0x01 = 0xE01 at offset
// 0. A bad or truncated sequence yields its single byte.
std::vector<CodePoint> decodeUTF8(const std::string& text) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xE  ? 3
                           : (c >> 3) == 0x1E ? 4
                                              : 1;
        char32_t code = c;
        if (length > 1 && i + length <= text.size()) {
            code = c & (0x7F >> length);
            for (int k = 1; k < length; ++k)
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back({code, i});
        i += (length > 1 && i + length <= text.size()) ? length : 1;
    }
    return out;
}

bool isThai(char32_t c) {
    return c >= 0x0E00 && c <= 0x0E7F;
}

bool isSpace(char32_t c) {
    // Includes the ideographic space U+3000. Trailing-space trimming removes only ASCII space and
    // tab.
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Marks drawn on the letter before them: a line never starts with one.
bool isCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// ---- fonts ----

class FontCache {
public:
    ~FontCache() { purge(); }

    // SDL_ttf is started on first use. The key covers file, face index, size and the Thai flag, so
    // one file at one size can be held twice, once tagged with the Thai script.
    TTF_Font* open(const FontFace& face, int pixelSize, bool thai) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            report("SDL_ttf", std::string("cannot start SDL_ttf: ") + TTF_GetError());
            return nullptr;
        }
        const std::string key = face.file + "|" + std::to_string(face.index) + "|" +
                                std::to_string(pixelSize) + (thai ? "|thai" : "");
        auto it = _fonts.find(key);
        if (it != _fonts.end()) return it->second;
        // A failed open is reported once per file and not cached, so every later call tries the
        // file again.
        TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
        if (!font) {
            report(face.file, "cannot open the font \"" + face.file + "\": " + TTF_GetError());
            return nullptr;
        }
        // Without the script HarfBuzz places Thai marks wrongly.
        if (thai) TTF_SetFontScriptName(font, "Thai");
        _fonts.emplace(key, font);
        return font;
    }

    // Closes every cached font. The next open reopens on demand. The destructor does the same at
    // static destruction.
    void purge() {
        for (auto& [key, font] : _fonts)
            TTF_CloseFont(font);
        _fonts.clear();
    }

private:
    void report(const std::string& key, const std::string& message) {
        if (_reported.insert(key).second) CCLOGERROR("fonts: %s", message.c_str());
    }

    std::unordered_map<std::string, TTF_Font*> _fonts;
    std::unordered_set<std::string> _reported;
};

FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

// ---- line breaking ----

// libthai's dictionary breaker, made once.
ThBrk* thaiBreaker() {
    // th_brk_new is given no dictionary path. If it fails, the null pointer is kept, and Thai text
    // gets only the non-Thai breaks.
    static std::unique_ptr<ThBrk, void (*)(ThBrk*)> breaker(th_brk_new(nullptr), th_brk_delete);
    return breaker.get();
}

// Word boundaries inside each Thai run, as byte offsets.
void addThaiBreaks(const std::vector<CodePoint>& text, std::vector<size_t>& breaks) {
    ThBrk* breaker = thaiBreaker();
    if (!breaker) return;
    // Each maximal run of Thai code points is handed to libthai as a zero-terminated wide string.
    // The positions it returns are code-point indices within that run.
    for (size_t start = 0; start < text.size();) {
        if (!isThai(text[start].c)) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < text.size() && isThai(text[end].c))
            ++end;
        std::vector<thwchar_t> run;
        for (size_t i = start; i < end; ++i)
            run.push_back(static_cast<thwchar_t>(text[i].c));
        run.push_back(0);
        std::vector<int> positions(run.size());
        const int found = th_brk_wc_find_breaks(breaker, run.data(), positions.data(), positions.size());
        for (int k = 0; k < found; ++k) {
            const size_t at = start + static_cast<size_t>(positions[k]);
            // Breaks at a run's edges are dropped because the run start is not a break inside the
            // run. Indices are mapped back to byte offsets.
            if (at > start && at < end) breaks.push_back(text[at].offset);
        }
        start = end;
    }
}

// Byte offsets where a line may start, in order.
std::vector<size_t> lineBreakOpportunities(const std::vector<CodePoint>& text) {
    std::vector<size_t> breaks;
    for (size_t i = 1; i < text.size(); ++i) {
        const char32_t before = text[i - 1].c, here = text[i].c;
        if (isCombining(here)) continue;
        // A line may start after white space, after any CJK character, or at a CJK character not
        // preceded by space. "a中b" gives offsets 1 and 4.
        if ((isSpace(before) && !isSpace(here)) || isCJK(before) || (isCJK(here) && !isSpace(before)))
            breaks.push_back(text[i].offset);
    }
    addThaiBreaks(text, breaks);
    // Thai breaks are appended after the others, so sorting and removing duplicates restores a
    // single ordered list.
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    // Empty text, or a failed measurement, counts as width 0.
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::string withoutTrailingSpaces(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

class LineBreaker {
public:
    LineBreaker(TTF_Font* font, int maxWidth) : _font(font), _maxWidth(maxWidth) {}

    void addParagraph(const std::string& paragraph) {
        // A width of zero or less turns wrapping off, so each paragraph becomes one line.
        if (_maxWidth <= 0) {
            _lines.push_back(paragraph);
            return;
        }
        const std::vector<CodePoint> text = decodeUTF8(paragraph);
        std::vector<size_t> bounds = lineBreakOpportunities(text);
        // The paragraph end is added as a final bound so the last piece is taken. Each piece keeps
        // its trailing spaces.
        bounds.push_back(paragraph.size());
        std::string line;
        size_t start = 0;
        for (size_t end : bounds) {
            const std::string word = paragraph.substr(start, end - start);
            start = end;
            // fits ignores trailing spaces, so a line may end in spaces past the width, and they
            // are trimmed when the line is stored.
            if (fits(line + word)) {
                line += word;
                continue;
            }
            if (!line.empty()) _lines.push_back(withoutTrailingSpaces(line));
            line = word;
            // A piece wider than a whole line is cut between letters. Only its leftover starts the
            // next line.
            if (!fits(line)) line = cutLongWord(line);
        }
        // An empty paragraph still produces one empty line, so blank lines keep their height.
        _lines.push_back(withoutTrailingSpaces(line));
    }

    const std::vector<std::string>& lines() const { return _lines; }

private:
    bool fits(const std::string& text) const {
        return textWidth(_font, withoutTrailingSpaces(text)) <= _maxWidth;
    }

    // Emits whole lines of the word cut between letters and returns what is left.
    std::string cutLongWord(const std::string& word) {
        const std::vector<CodePoint> text = decodeUTF8(word);
        size_t lineStart = 0;
        // With letters 10 px wide and a width of 25, "ab" fits at i = 1, while "abc" at i = 2 does
        // not, so "ab" is emitted and "c" is returned.
        for (size_t i = 1; i < text.size(); ++i) {
            if (isCombining(text[i].c)) continue;
            const size_t cut = text[i].offset;
            // Still fits up to the next letter: keep going.
            size_t next = i + 1;
            while (next < text.size() && isCombining(text[next].c))
                ++next;
            const size_t nextCut = next < text.size() ? text[next].offset : word.size();
            if (fits(word.substr(lineStart, nextCut - lineStart))) continue;
            // A single letter wider than the line is never emitted as an empty line and stays on a
            // line of its own.
            if (cut > lineStart) {
                _lines.push_back(word.substr(lineStart, cut - lineStart));
                lineStart = cut;
            }
        }
        return word.substr(lineStart);
    }

    TTF_Font* _font;
    int _maxWidth;
    std::vector<std::string> _lines;
};

std::vector<std::string> layOutLines(TTF_Font* font, const std::string& text, int maxWidth) {
    LineBreaker breaker(font, maxWidth);
    size_t start = 0;
    while (true) {
        const size_t newline = text.find('\n', start);
        std::string paragraph =
            text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        // The carriage return is dropped so CRLF text wraps like LF text. A text ending in '\n'
        // gives a final empty line.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        breaker.addParagraph(paragraph);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return breaker.lines();
}

// ---- drawing ----

int alignedOffset(int space, int used, int alignment) {
    // alignment 0: start, 1: centre, 2: end.
    return alignment == 0 ? 0 : alignment == 1 ? (space - used) / 2 : space - used;
}

// Adds the coverage of one rendered line at (x, y), clipped to the text's box.
void addCoverage(SDL_Surface* line, int x, int y, RasterizedText& out) {
    // Lines are rendered white, so the ARGB alpha byte alone carries coverage. Other formats are
    // converted first, and the copy is freed below.
    SDL_Surface* argb = line->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? line
                            : SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    for (int row = 0; row < argb->h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= out.height) continue;
        const auto* pixels =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + row * argb->pitch);
        for (int col = 0; col < argb->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= out.width) continue;
            const unsigned ink = pixels[col] >> 24;
            unsigned char& a = out.alpha[static_cast<size_t>(ty) * out.width + tx];
            // The "over" rule lets overlapping lines build up instead of overwriting each other.
            // With ink 128 over 128, the result is 128 + 128·127/255 = 191.
            a = static_cast<unsigned char>(ink + a * (255 - ink) / 255);
        }
    }
    if (argb != line) SDL_FreeSurface(argb);
}

} // namespace

RasterizedText TextRasterizer::rasterize(const std::string& utf8, const TextStyle& style) {
    RasterizedText out;
    const TextScript script = scriptOfText(utf8);
    const std::optional<FontFace> face = FontTable::getInstance()->faceFor(style.fontName, script);
    // If no face or font is found, the result returns before layout, with no lines and no pixels.
    TTF_Font* font = face ? fontCache().open(*face, std::clamp(style.pixelSize, 1, kMaxPixelSize),
                                             script == TextScript::THAI)
                          : nullptr;
    if (!font) return out;

    out.lines = layOutLines(font, utf8, style.width);
    const std::vector<std::string>& lines = out.lines;
    std::vector<int> widths;
    for (const std::string& line : lines)
        widths.push_back(textWidth(font, line));
    const int lineSkip = TTF_FontLineSkip(font);
    const int textWidthMax = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    const int textHeight = static_cast<int>(lines.size()) * lineSkip;
    // A texture no device could take is cut to the largest side one can.
    out.width = std::min(style.width > 0 ? style.width : textWidthMax, kMaxSide);
    out.height = std::min(style.height > 0 ? style.height : textHeight, kMaxSide);
    if (out.width <= 0 || out.height <= 0) return out;
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);

    // Centre alignment splits the leftover space evenly, so 100 with 60 used gives 20, and end
    // alignment gives 40. Text taller than the box gets a negative offset and is clipped.
    const int top = alignedOffset(out.height, textHeight, static_cast<int>(style.vAlignment));
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        // Empty lines are not drawn, but their line skip still moves later lines down.
        if (widths[i] == 0) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (!rendered) continue;
        const int left = alignedOffset(out.width, widths[i], static_cast<int>(style.hAlignment));
        addCoverage(rendered, left, top + static_cast<int>(i) * lineSkip, out);
        SDL_FreeSurface(rendered);
    }
    return out;
}

// Closes all cached fonts. The next rasterize reopens the ones it needs.
void TextRasterizer::purgeFonts() {
    fontCache().purge();
}

NS_CC_END
