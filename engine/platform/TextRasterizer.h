#pragma once

#include <string>
#include <vector>

#include "base/ccTypes.h"

NS_CC_BEGIN

// How a text is to be laid out, in pixels.
struct TextStyle {
    std::string fontName; // a name of the font table, or a font file
    int pixelSize = 12;
    int width = 0;  // wrap to this width and align within it; 0: as wide as the longest line
    int height = 0; // align within this height, cutting what does not fit; 0: as high as the lines
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
};

// A text laid out and drawn: its lines, and coverage per pixel (255 = ink), rows top to bottom.
struct RasterizedText {
    int width = 0;
    int height = 0;
    std::vector<std::string> lines;
    std::vector<unsigned char> alpha;
};

// Lays out and draws text with SDL_ttf and HarfBuzz. The face is chosen by the text's script from
// the font table (SDL_ttf has no fallback between fonts); Thai is shaped as Thai and wrapped at word
// boundaries found by libthai, Chinese between any two characters, other scripts after spaces; a
// word wider than the line is cut between characters. Lines are separated by '\n'.
//
// Fonts stay open, by file, face and size, until purgeFonts. A font that cannot be opened gives an
// empty result and is reported once.
class TextRasterizer {
public:
    static RasterizedText rasterize(const std::string& utf8, const TextStyle& style);
    static void purgeFonts();
};

NS_CC_END
