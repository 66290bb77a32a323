/*
 * Builds the block flags from the pixels in one pass, then answers rectangle queries by clamping
 * pixel edges to the picture and widening them to whole blocks. Both queries share clampToBlocks,
 * so a rectangle wholly outside the picture gives false from isOpaque and 1 from visibleShare, the
 * same answers as an empty map.
 */
#include "renderer/AlphaMap.h"

#include <algorithm>

NS_CC_BEGIN

AlphaMap::AlphaMap(const uint32_t* argb, int width, int height)
    : _width(width), _height(height), _columns((width + kBlock - 1) / kBlock),
      _rows((height + kBlock - 1) / kBlock) {
    // Each block starts opaque and invisible; a pixel can only clear the one flag or set the
    // other, so the single pass below settles both.
    _opaque.assign(static_cast<size_t>(_columns) * _rows, true);
    _visible.assign(static_cast<size_t>(_columns) * _rows, false);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = argb + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // Alpha is the top byte of the ARGB word.
            const uint32_t alpha = row[x] >> 24;
            const size_t block = index(x / kBlock, y / kBlock);
            if (alpha != 255) _opaque[block] = false;
            if (alpha != 0) _visible[block] = true;
        }
    }
}

bool AlphaMap::clampToBlocks(int& x0, int& y0, int& x1, int& y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, _width);
    y1 = std::min(y1, _height);
    if (x0 >= x1 || y0 >= y1) return false;
    x0 /= kBlock;
    y0 /= kBlock;
    // Rounds the exclusive end up to a whole block: pixels [5, 17) become blocks [0, 3), since
    // pixel 16 lies in block 2.
    x1 = (x1 - 1) / kBlock + 1;
    y1 = (y1 - 1) / kBlock + 1;
    return true;
}

bool AlphaMap::isOpaque(int x0, int y0, int x1, int y1) const {
    if (isEmpty() || !clampToBlocks(x0, y0, x1, y1)) return false;
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column) {
            if (!_opaque[index(column, row)]) return false;
        }
    }
    return true;
}

float AlphaMap::visibleShare(int x0, int y0, int x1, int y1) const {
    if (isEmpty() || !clampToBlocks(x0, y0, x1, y1)) return 1.0f;
    int visible = 0;
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column)
            visible += _visible[index(column, row)] ? 1 : 0;
    }
    return static_cast<float>(visible) / static_cast<float>((x1 - x0) * (y1 - y0));
}

NS_CC_END
