#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// Where a picture is opaque and where it shows at all, by blocks of kBlock x kBlock pixels. The
// renderer asks it which quads may be drawn without blending, which cover what lies under them,
// and which parts of a large quad can be left out because nothing of the picture lands there.
// Answers are conservative: a block counts as opaque only when every pixel in it is, and as
// visible when any pixel in it has some alpha.
class AlphaMap {
public:
    static constexpr int kBlock = 8;

    AlphaMap() = default;
    // Straight-alpha ARGB8888 words, width per row.
    AlphaMap(const uint32_t* argb, int width, int height);

    int getColumns() const { return _columns; }
    int getRows() const { return _rows; }
    bool isEmpty() const { return _columns == 0; }

    // Every pixel of [x0, x1) x [y0, y1) (clamped to the picture) is opaque.
    bool isOpaque(int x0, int y0, int x1, int y1) const;
    // Whether block (column, row) has a pixel that is not fully transparent.
    bool isBlockVisible(int column, int row) const { return _visible[index(column, row)]; }
    // The share of the blocks overlapping [x0, x1) x [y0, y1) that show something (1 when empty).
    float visibleShare(int x0, int y0, int x1, int y1) const;

private:
    size_t index(int column, int row) const { return static_cast<size_t>(row) * _columns + column; }
    bool clampToBlocks(int& x0, int& y0, int& x1, int& y1) const;

    int _width = 0;
    int _height = 0;
    int _columns = 0;
    int _rows = 0;
    std::vector<bool> _opaque;
    std::vector<bool> _visible;
};

NS_CC_END
