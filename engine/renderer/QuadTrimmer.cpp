/*
 * Works out which window tiles a textured quad can actually show pixels on. trim fits one affine
 * map from texel space to window space using the four corners. It then marks every window tile
 * that a visible alpha block could reach, widened by a margin. If few enough tiles are marked, it
 * joins the marked tiles into rectangles. markBlock and collectRects read the map, _tileColumns
 * and _marked that trim has just set, so they are only valid during a trim call.
 */
#include "renderer/QuadTrimmer.h"

#include <algorithm>
#include <cmath>

#include "renderer/AlphaMap.h"
#include "renderer/CCRenderer.h"

NS_CC_BEGIN

namespace {

// A quad under fewer tiles than this (256 pixels square) is not worth a draw call per part.
constexpr int kMinTiles = 64;
// Trimmed only when at most this share of its tiles would still be drawn.
constexpr float kMaxDrawnShare = 0.75f;
// A corner counts as matching if it is off by less than half a pixel or half a texel.
constexpr float kCornerTolerance = 0.5f;

// Turns normalised texture coordinates into texel positions.
Vec2 texel(const WindowVertex& v, int width, int height) {
    return {v.u * static_cast<float>(width), v.v * static_cast<float>(height)};
}

bool near(const Vec2& a, const Vec2& b) {
    return std::fabs(a.x - b.x) < kCornerTolerance && std::fabs(a.y - b.y) < kCornerTolerance;
}

// For example, x 40 lies in tile 1 (floor of 1.25) and x -10 in tile -1; ceilTile of 40 is 2.
int floorTile(float x) {
    return static_cast<int>(std::floor(x / QuadTrimmer::kTile));
}

int ceilTile(float x) {
    return static_cast<int>(std::ceil(x / QuadTrimmer::kTile));
}

} // namespace

// The result lives in a buffer that is reused, so it is replaced by the next trim.
const std::vector<Rect>& QuadTrimmer::trim(const WindowVertex* c, const AlphaMap& alpha, int textureWidth,
                                           int textureHeight, const Rect& area) {
    _rects.clear();
    // An empty alpha map gives no answer, so the quad is drawn whole.
    if (alpha.isEmpty()) return _rects;
    const WindowVertex &tl = c[0], &bl = c[1], &tr = c[2], &br = c[3];
    const Vec2 pTL(tl.x, tl.y), pTR(tr.x, tr.y), pBL(bl.x, bl.y), pBR(br.x, br.y);
    const Vec2 tTL = texel(tl, textureWidth, textureHeight), tTR = texel(tr, textureWidth, textureHeight),
               tBL = texel(bl, textureWidth, textureHeight), tBR = texel(br, textureWidth, textureHeight);
    // Only a parallelogram in both spaces has one affine map from texels to the window.
    if (!near(pBR, pTR + pBL - pTL) || !near(tBR, tTR + tBL - tTL)) return _rects;
    // The determinant of the two texel edges; near zero, the texels span no area and the map
    // cannot be inverted.
    const Vec2 dT1 = tTR - tTL, dT2 = tBL - tTL, dP1 = pTR - pTL, dP2 = pBL - pTL;
    const float det = dT1.x * dT2.y - dT2.x * dT1.y;
    if (std::fabs(det) < 1e-6f) return _rects;
    // A = [dP1 dP2] * inverse([dT1 dT2]); its columns are the window steps of one texel in u and v.
    _alongU = (dP1 * dT2.y - dP2 * dT1.y) / det;
    _alongV = (dP2 * dT1.x - dP1 * dT2.x) / det;
    // The window position of texel (0,0). For example, a 512-pixel quad showing texels 0 to 256
    // gives alongU (2,0) and alongV (0,2), so the margin is 2 + 2 + 2 = 6.
    _origin = pTL - _alongU * tTL.x - _alongV * tTL.y;
    // Sampling may reach a texel beyond the exact map, and rounding a pixel beyond that.
    _margin = _alongU.length() + _alongV.length() + 2.0f;

    // The quad's window bounding box, cut down to the area where drawing may land.
    const float minX = std::max(area.getMinX(), std::min({pTL.x, pTR.x, pBL.x, pBR.x}));
    const float maxX = std::min(area.getMaxX(), std::max({pTL.x, pTR.x, pBL.x, pBR.x}));
    const float minY = std::max(area.getMinY(), std::min({pTL.y, pTR.y, pBL.y, pBR.y}));
    const float maxY = std::min(area.getMaxY(), std::max({pTL.y, pTR.y, pBL.y, pBR.y}));
    if (minX >= maxX || minY >= maxY) return _rects;
    // A grid in tile units whose origin is the first tile index. For example, minX 40 and maxX 600
    // give tiles 1 to 19, which is 18 columns.
    const Rect tiles(static_cast<float>(floorTile(minX)), static_cast<float>(floorTile(minY)),
                     static_cast<float>(ceilTile(maxX) - floorTile(minX)),
                     static_cast<float>(ceilTile(maxY) - floorTile(minY)));
    const int tileCount = static_cast<int>(tiles.size.width * tiles.size.height);
    // Fewer than 64 tiles, such as an 8 × 8 grid, gives no trim.
    if (tileCount < kMinTiles) return _rects;
    _tileColumns = static_cast<int>(tiles.size.width);
    _marked.assign(static_cast<size_t>(tileCount), false);

    // The texel box the quad samples; only alpha blocks inside it, and inside the map, are
    // checked.
    const int x0 = static_cast<int>(std::floor(std::min({tTL.x, tTR.x, tBL.x, tBR.x})));
    const int x1 = static_cast<int>(std::ceil(std::max({tTL.x, tTR.x, tBL.x, tBR.x})));
    const int y0 = static_cast<int>(std::floor(std::min({tTL.y, tTR.y, tBL.y, tBR.y})));
    const int y1 = static_cast<int>(std::ceil(std::max({tTL.y, tTR.y, tBL.y, tBR.y})));
    const int lastColumn = std::min(alpha.getColumns(), (x1 + AlphaMap::kBlock - 1) / AlphaMap::kBlock);
    const int lastRow = std::min(alpha.getRows(), (y1 + AlphaMap::kBlock - 1) / AlphaMap::kBlock);
    // Integer division would round a negative start toward zero, so the start is clamped to 0.
    for (int row = std::max(0, y0 / AlphaMap::kBlock); row < lastRow; ++row) {
        for (int column = std::max(0, x0 / AlphaMap::kBlock); column < lastColumn; ++column) {
            if (alpha.isBlockVisible(column, row)) markBlock(column, row, tiles);
        }
    }
    const auto drawn = static_cast<float>(std::count(_marked.begin(), _marked.end(), true));
    // Too many tiles still drawn, for example 76 of 100 above the 75 limit, gives an empty result.
    if (drawn > kMaxDrawnShare * static_cast<float>(tileCount)) return _rects;
    collectRects(tiles);
    return _rects;
}

// Maps the block's four texel corners into the window and takes their box. It widens the box by
// the margin, turns it into tiles relative to the grid origin, clamps them to the grid and marks
// them. The box may cover more tiles than the block itself, never fewer.
void QuadTrimmer::markBlock(int column, int row, const Rect& tiles) {
    const float u0 = static_cast<float>(column * AlphaMap::kBlock),
                v0 = static_cast<float>(row * AlphaMap::kBlock);
    const float u1 = u0 + AlphaMap::kBlock, v1 = v0 + AlphaMap::kBlock;
    WindowVertex corners[4];
    const Vec2 points[4] = {_origin + _alongU * u0 + _alongV * v0, _origin + _alongU * u1 + _alongV * v0,
                            _origin + _alongU * u0 + _alongV * v1, _origin + _alongU * u1 + _alongV * v1};
    for (size_t i = 0; i < 4; ++i) {
        corners[i].x = points[i].x;
        corners[i].y = points[i].y;
    }
    const Rect bounds = boundsOf(corners, 4);
    const float minX = bounds.getMinX(), maxX = bounds.getMaxX(), minY = bounds.getMinY(),
                maxY = bounds.getMaxY();
    const int rows = static_cast<int>(tiles.size.height);
    const int firstColumn = std::max(0, floorTile(minX - _margin) - static_cast<int>(tiles.origin.x));
    const int endColumn = std::min(_tileColumns, ceilTile(maxX + _margin) - static_cast<int>(tiles.origin.x));
    const int firstRow = std::max(0, floorTile(minY - _margin) - static_cast<int>(tiles.origin.y));
    const int endRow = std::min(rows, ceilTile(maxY + _margin) - static_cast<int>(tiles.origin.y));
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = firstColumn; x < endColumn; ++x)
            _marked[static_cast<size_t>(y) * _tileColumns + x] = true;
    }
}

void QuadTrimmer::collectRects(const Rect& tiles) {
    // Runs of marked tiles per row; a run that repeats the one right above it extends that rectangle.
    struct Open {
        int first, end;
        size_t rect;
    };
    std::vector<Open> above, current;
    const int rows = static_cast<int>(tiles.size.height);
    const auto tileX = static_cast<int>(tiles.origin.x), tileY = static_cast<int>(tiles.origin.y);
    for (int y = 0; y < rows; ++y) {
        current.clear();
        for (int x = 0; x < _tileColumns;) {
            if (!_marked[static_cast<size_t>(y) * _tileColumns + x]) {
                ++x;
                continue;
            }
            // Each marked tile belongs to exactly one run, and each run to exactly one rectangle,
            // so the rectangles never overlap.
            const int first = x;
            while (x < _tileColumns && _marked[static_cast<size_t>(y) * _tileColumns + x])
                ++x;
            // Only a run with exactly the same start and end as a run in the row above extends it.
            // For example, columns 2 to 5 in two rows give one rectangle 64 pixels tall, while
            // columns 2 to 4 below them start a new one.
            auto same = std::find_if(above.begin(), above.end(),
                                     [&](const Open& o) { return o.first == first && o.end == x; });
            if (same != above.end()) {
                _rects[same->rect].size.height += kTile;
                current.push_back(*same);
            } else {
                // Tile indices are turned back into window pixels, 32 per tile.
                _rects.emplace_back(static_cast<float>((tileX + first) * kTile),
                                    static_cast<float>((tileY + y) * kTile),
                                    static_cast<float>((x - first) * kTile), static_cast<float>(kTile));
                current.push_back({first, x, _rects.size() - 1});
            }
        }
        // Runs of the row above that were not repeated drop out here, so a rectangle only grows
        // down rows that follow one another.
        std::swap(above, current);
    }
}

NS_CC_END
